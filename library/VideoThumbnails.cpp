/*
 * Makes cached thumbnails in three hops: the asset loads its duration asynchronously, the
 * background executor copies the frame, and the scheduler posts the result back, where the cache
 * and the callback are touched. Each hop checks the cancellation flag again, and a QPointer drops
 * the work if this object has been destroyed in between. Only frames that were made are cached; a
 * failure reaches `done` as nullopt and is tried again on the next request.
 */
#include "library/VideoThumbnails.h"

#include <QPointer>
#include <cmath>

namespace dp {

namespace {

// Every frame time is built with this timescale.
constexpr std::int32_t kTimescale = 600;
constexpr double kTolerance = 1.0; // seconds before and after the frame time

} // namespace

VideoThumbnails::VideoThumbnails(media::MediaEngine& engine, Scheduler& scheduler, Executor& background,
                                 QObject* parent)
    : QObject(parent), engine_(engine), scheduler_(scheduler), background_(background)
{
}

media::MediaTime VideoThumbnails::frameTime(const std::optional<media::MediaTime>& duration)
{
    // A missing or non-numeric duration falls back to 1 s.
    if (!duration || !duration->isNumeric())
        return media::MediaTime::fromSeconds(1, kTimescale);
    // For example, a 2.4 s clip gives 0.8 s, and a 60 s clip gives min(20, 1) = 1 s.
    return media::MediaTime::fromSeconds(std::min(duration->seconds() / 3, 1.0), kTimescale);
}

void VideoThumbnails::generateThumbnail(const QUrl& url, double maxSize,
                                        std::function<void(std::optional<QImage>)> done,
                                        std::shared_ptr<const std::atomic<bool>> cancelled)
{
    // A cache hit answers synchronously, inside this call and before the cancellation check.
    if (const QImage* cached = cache_.object(url)) {
        done(*cached);
        return;
    }
    // A null flag means the request can't be called off.
    const auto calledOff = [cancelled] { return cancelled && cancelled->load(); };
    if (calledOff())
        return;

    // Only local files get a path; any other URL is handed an empty one.
    std::shared_ptr<media::Asset> asset = engine_.makeAsset(url.isLocalFile() ? url.toLocalFile() : QString());
    media::ImageRequest request;
    request.appliesPreferredTransform = true;
    request.toleranceBefore = kTolerance;
    request.toleranceAfter = kTolerance;
    // A maxSize that is zero, negative, NaN or infinite leaves maximumSize unset; 179.6 rounds to
    // a 180×180 bound, and 0.3 is raised to 1.
    if (maxSize > 0 && std::isfinite(maxSize)) {
        const int bound = static_cast<int>(std::lround(std::max(1.0, maxSize)));
        request.maximumSize = QSize(bound, bound);
    }

    // Becomes null if this object is destroyed before a callback runs; the hops check it before
    // touching members.
    QPointer<VideoThumbnails> self(this);
    asset->loadPlayableAndDuration([self, asset, request, url, calledOff, done = std::move(done)](
                                       media::Result<media::PlayableAndDuration> loaded) mutable {
        if (!self || calledOff())
            return;
        // A failed load still goes on, with the 1 s fallback time.
        request.time = frameTime(loaded.ok() ? std::optional(loaded->duration) : std::nullopt);
        // The scheduler is taken out here, so the background task never reads through self.
        Scheduler* scheduler = &self->scheduler_;
        self->background_.run([self, scheduler, asset, request, url, calledOff, done = std::move(done)]() mutable {
            if (calledOff())
                return;
            media::Result<QImage> image = asset->copyImage(request);
            scheduler->post([self, url, calledOff, image = std::move(image), done = std::move(done)] {
                if (!self)
                    return;
                // The failure isn't cached, and done hears of it only when the request wasn't
                // called off.
                if (!image.ok() || image.value().isNull()) {
                    if (!calledOff())
                        done(std::nullopt);
                    return;
                }
                QImage thumbnail = image.value();
                // Resets the ratio so that the image's size is in plain pixels.
                thumbnail.setDevicePixelRatio(1);
                // Made all the same: kept for whoever asks next.
                self->cache_.insert(url, new QImage(thumbnail));
                if (!calledOff())
                    done(thumbnail);
            });
        });
    });
}

} // namespace dp
