#include "ui/dashboard/VideoStills.h"

#include "library/VideoThumbnails.h"

#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace dp {

QUrl VideoStills::videoUrl(const QString& videoPath)
{
    const QUrl asUrl(videoPath);
    return asUrl.isLocalFile() ? asUrl : QUrl::fromLocalFile(videoPath);
}

QImage shapedStill(const QImage& still, QSize size, double radius)
{
    if (still.isNull() || size.isEmpty())
        return still;
    QImage shaped(size, QImage::Format_ARGB32_Premultiplied);
    shaped.fill(Qt::transparent);
    QPainter painter(&shaped);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (radius > 0 && std::isfinite(radius)) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
        painter.setClipPath(corners);
    }
    // Cover: the larger of the two scales, centred.
    const double scale = std::max(double(size.width()) / still.width(), double(size.height()) / still.height());
    const QSizeF drawn(still.width() * scale, still.height() * scale);
    const QRectF target(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);
    painter.drawImage(target, still);
    painter.end();
    return shaped;
}

// --- the main-thread side

StillRequests::StillRequests(VideoThumbnails& thumbnails, int maxRunning)
    : thumbnails_(thumbnails), maxRunning_(std::max(1, maxRunning))
{
}

void StillRequests::ask(const std::shared_ptr<StillRequest>& request)
{
    if (request->cancelled->load())
        return;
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
        if (request->cancelled->load())
            continue;
        running_.push_back(request);
        QPointer<StillRequests> self(this);
        thumbnails_.generateThumbnail(
            request->url, VideoStillProvider::thumbnailSize,
            [self, request](std::optional<QImage> still) {
                if (self)
                    self->finished(request);
                request->deliver(std::move(still));
            },
            request->cancelled);
    }
}

void StillRequests::finished(const std::shared_ptr<StillRequest>& request)
{
    if (std::erase(running_, request) > 0)
        pump();
}

// --- the reader-thread side

namespace {

// What a response and the main thread share: the response may go (the engine deletes it once it has said it is
// finished) while the main thread still holds the request.
struct ResponseLink {
    QMutex mutex;
    QQuickImageResponse* response = nullptr; // null once the response is gone
    std::optional<QImage> still;
    bool cancelled = false;
};

class StillResponse final : public QQuickImageResponse {
public:
    StillResponse(QSize size, double radius, QPointer<StillRequests> requests, std::shared_ptr<StillRequest> request)
        : size_(size), radius_(radius), requests_(std::move(requests)), request_(std::move(request)),
          link_(std::make_shared<ResponseLink>())
    {
        link_->response = this;
        std::weak_ptr<ResponseLink> link = link_;
        // On the main thread. The response says it is finished on its own thread, once the engine listens.
        request_->deliver = [link](std::optional<QImage> still) {
            const std::shared_ptr<ResponseLink> shared = link.lock();
            if (!shared)
                return;
            QMutexLocker lock(&shared->mutex);
            if (!shared->response || shared->cancelled)
                return;
            shared->still = std::move(still);
            QQuickImageResponse* response = shared->response;
            QMetaObject::invokeMethod(response, [response] { emit response->finished(); }, Qt::QueuedConnection);
        };
    }

    ~StillResponse() override
    {
        QMutexLocker lock(&link_->mutex);
        link_->response = nullptr;
    }

    void start()
    {
        QMetaObject::invokeMethod(requests_.data(), [requests = requests_, request = request_] {
            if (requests)
                requests->ask(request);
        }, Qt::QueuedConnection);
    }

    // The view no longer wants it (it went, or shows another video): the request is called off and the response
    // says at once that it is done, with nothing.
    void cancel() override
    {
        request_->cancelled->store(true);
        {
            QMutexLocker lock(&link_->mutex);
            if (link_->cancelled)
                return;
            link_->cancelled = true;
        }
        QMetaObject::invokeMethod(requests_.data(), [requests = requests_, request = request_] {
            if (requests)
                requests->callOff(request);
        }, Qt::QueuedConnection);
        emit finished();
    }

    QString errorString() const override
    {
        QMutexLocker lock(&link_->mutex);
        if (link_->cancelled)
            return QStringLiteral("The still is no longer wanted.");
        if (!link_->still || link_->still->isNull())
            return QStringLiteral("No still can be made of this video.");
        return QString();
    }

    // Called on the pixmap reader's thread once finished: the shaping happens there, off the main thread.
    QQuickTextureFactory* textureFactory() const override
    {
        QImage still;
        {
            QMutexLocker lock(&link_->mutex);
            if (link_->still)
                still = *link_->still;
        }
        if (still.isNull())
            return nullptr;
        return QQuickTextureFactory::textureFactoryForImage(shapedStill(still, size_, radius_));
    }

private:
    const QSize size_;
    const double radius_;
    QPointer<StillRequests> requests_;
    std::shared_ptr<StillRequest> request_;
    std::shared_ptr<ResponseLink> link_;
};

class FailedResponse final : public QQuickImageResponse {
public:
    FailedResponse() { emit finished(); }
    QString errorString() const override { return QStringLiteral("Not a video still."); }
    QQuickTextureFactory* textureFactory() const override { return nullptr; }
};

} // namespace

VideoStillProvider::VideoStillProvider(VideoThumbnails& thumbnails, int maxRunning)
    : requests_(new StillRequests(thumbnails, maxRunning))
{
}

VideoStillProvider::~VideoStillProvider()
{
    // The engine may drop its providers on any thread; the requests go on theirs.
    if (QThread::currentThread() == requests_->thread())
        delete requests_;
    else
        requests_->deleteLater();
}

int VideoStillProvider::defaultMaxRunning()
{
    // Half the processors: the stills share the worker pool with decoding and loading.
    return std::clamp(QThread::idealThreadCount() / 2, 2, 8);
}

QString VideoStillProvider::stillId(const QString& videoPath, double radius)
{
    const double pixels = std::isfinite(radius) ? std::max(radius, 0.0) : 0.0;
    return QString::number(pixels, 'g', 6) + QLatin1Char('/') +
           QString::fromLatin1(videoPath.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QQuickImageResponse* VideoStillProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    bool numeric = false;
    const double radius = slash > 0 ? id.left(slash).toDouble(&numeric) : 0;
    const QByteArray path = QByteArray::fromBase64(id.mid(slash + 1).toLatin1(), QByteArray::Base64UrlEncoding);
    if (!numeric || path.isEmpty())
        return new FailedResponse;
    auto request = std::make_shared<StillRequest>();
    request->url = VideoStills::videoUrl(QString::fromUtf8(path));
    auto* response = new StillResponse(requestedSize, radius, requests_, request);
    response->start();
    return response;
}

// --- QML

VideoStills::VideoStills(VideoThumbnails* thumbnails, QObject* parent) : QObject(parent), thumbnails_(thumbnails) {}

VideoStills* VideoStills::create(QQmlEngine* qml, QJSEngine*)
{
    auto* provider = dynamic_cast<VideoStillProvider*>(qml ? qml->imageProvider(QString(VideoStillProvider::name)) : nullptr);
    return new VideoStills(provider ? &provider->requests().thumbnails() : nullptr);
}

QString VideoStills::source(const QString& videoPath, double radius) const
{
    if (videoPath.isEmpty())
        return QString();
    return QStringLiteral("image://") + VideoStillProvider::name + QLatin1Char('/') +
           VideoStillProvider::stillId(videoPath, radius);
}

bool VideoStills::isCached(const QString& videoPath) const
{
    return thumbnails_ && !videoPath.isEmpty() && thumbnails_->isCached(VideoStills::videoUrl(videoPath));
}

} // namespace dp
