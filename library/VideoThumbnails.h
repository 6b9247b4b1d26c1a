#pragma once

#include "platform/foundation/Executor.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/QueuePlayer.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace dp {

// Still pictures of videos for the dashboard's and the gallery's cards: a frame near the start, scaled to fit a
// square bound, kept in a memory cache for the life of the program (one instance, shared). Main thread only.
class VideoThumbnails final : public QObject {
    Q_OBJECT
public:
    static constexpr int cacheLimit = 120;

    VideoThumbnails(media::MediaEngine& engine, Scheduler& scheduler, Executor& background, QObject* parent = nullptr);

    // Gives the video's thumbnail, at most `maxSize` pixels wide and high, to `done` on the main thread: at once
    // when the cache has it (the cache is keyed by the URL exactly as given), else once the frame is made, or
    // none when it can't be made (nothing is remembered of a failure). Nothing is given once this object is gone.
    // With `cancelled`, the asker can call the request off: once the flag is set, the work not yet begun for it
    // (opening the video, making the frame) is skipped and `done` is not called.
    void generateThumbnail(const QUrl& url, double maxSize, std::function<void(std::optional<QImage>)> done,
                           std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);

    int cachedCount() const { return cache_.count(); }
    // Whether the cache holds the thumbnail of `url` now (a request would give it at once).
    bool isCached(const QUrl& url) const { return cache_.contains(url); }

    // When the frame is taken: a third of the duration, at most 1 s; 1 s when the duration is unknown.
    static media::MediaTime frameTime(const std::optional<media::MediaTime>& duration);

private:
    media::MediaEngine& engine_;
    Scheduler& scheduler_;
    Executor& background_;
    QCache<QUrl, QImage> cache_{cacheLimit};
};

} // namespace dp
