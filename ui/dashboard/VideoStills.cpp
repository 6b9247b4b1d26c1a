/*
 * Puts a main-thread queue in front of the thumbnail maker. Cached stills skip the queue; others
 * wait in a first-in, first-out deque, and at most maxRunning run at once. Each completion or
 * cancelled running request frees a slot, and pump starts the next waiting one. Cancellation goes
 * through each request's shared atomic flag, which pump checks and which the maker also receives.
 */
#include "ui/dashboard/VideoStills.h"

#include "library/VideoThumbnails.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace dp {

QUrl videoFileUrl(const QString& videoPath)
{
    const QUrl asUrl(videoPath);
    return asUrl.isLocalFile() ? asUrl : QUrl::fromLocalFile(videoPath);
}

QImage shapedStill(const QImage& still, QSize size, double radius)
{
    // A null still or an empty size gives the still back unshaped.
    if (still.isNull() || size.isEmpty())
        return still;
    QImage shaped(size, QImage::Format_ARGB32_Premultiplied);
    shaped.fill(Qt::transparent);
    QPainter painter(&shaped);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A zero, negative or non-finite radius leaves square corners.
    if (radius > 0 && std::isfinite(radius)) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
        painter.setClipPath(corners);
    }
    // Cover: the larger of the two scales, centred.
    const double scale = std::max(double(size.width()) / still.width(), double(size.height()) / still.height());
    // A 1920x1080 still for 320x320: scales 0.167 and 0.296, the larger is taken, drawn 568.9x320
    // at x = -124.4, so each side loses the same width.
    const QSizeF drawn(still.width() * scale, still.height() * scale);
    const QRectF target(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);
    painter.drawImage(target, still);
    painter.end();
    return shaped;
}

// A maxRunning below 1 is raised to 1, so waiting requests can always start.
StillRequests::StillRequests(VideoThumbnails& thumbnails, int maxRunning)
    : thumbnails_(thumbnails), maxRunning_(std::max(1, maxRunning))
{
}

void StillRequests::ask(const std::shared_ptr<StillRequest>& request)
{
    // A request called off before it was asked does no work.
    if (request->cancelled->load())
        return;
    // Cached stills go straight to the maker without taking a running slot.
    if (thumbnails_.isCached(request->url)) {
        thumbnails_.generateThumbnail(request->url, VideoStillProvider::thumbnailSize, request->deliver);
        return;
    }
    waiting_.push_back(request);
    pump();
}

void StillRequests::callOff(const std::shared_ptr<StillRequest>& request)
{
    request->cancelled->store(true);
    // A request still waiting just leaves the queue.
    std::erase(waiting_, request);
    // Its work stops at the next step; its turn goes to the next one now.
    if (std::erase(running_, request) > 0)
        pump();
}

void StillRequests::pump()
{
    while (int(running_.size()) < maxRunning_ && !waiting_.empty()) {
        std::shared_ptr<StillRequest> request = std::move(waiting_.front());
        waiting_.pop_front();
        // A request flagged while it waited is dropped here without work.
        if (request->cancelled->load())
            continue;
        running_.push_back(request);
        // The callback can come after the queue is deleted; then the slot bookkeeping is skipped
        // but the still is still delivered.
        QPointer<StillRequests> self(this);
        thumbnails_.generateThumbnail(
            request->url, VideoStillProvider::thumbnailSize,
            [self, request](std::optional<QImage> still) {
                // The slot is freed and the next request started before the view gets its still.
                if (self)
                    self->finished(request);
                request->deliver(std::move(still));
            },
            request->cancelled);
    }
}

void StillRequests::finished(const std::shared_ptr<StillRequest>& request)
{
    // A request already removed by callOff finds nothing here, so its slot is never freed twice.
    if (std::erase(running_, request) > 0)
        pump();
}

VideoStillProvider::VideoStillProvider(VideoThumbnails& thumbnails, int maxRunning)
    : QQuickImageProvider(QQuickImageProvider::Image), requests_(new StillRequests(thumbnails, maxRunning))
{
}

// deleteLater defers the deletion to the event loop of the thread the queue lives on.
VideoStillProvider::~VideoStillProvider()
{
    // The engine may drop its providers on any thread; the requests go on theirs.
    if (QThread::currentThread() == requests_->thread())
        delete requests_;
    else
        requests_->deleteLater();
}

// With 12 ideal threads this gives 6; with 2 it gives 1, raised to 2; with 32 it gives 16, capped
// at 8.
int VideoStillProvider::defaultMaxRunning()
{
    // Half the processors: the stills share the worker pool with decoding and loading.
    return std::clamp(QThread::idealThreadCount() / 2, 2, 8);
}

} // namespace dp
