#pragma once

#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace dp {

class VideoThumbnails;

// The still of a video as a card shows it: scaled to cover `size` (keeping its aspect ratio, the overflow cut off
// evenly at both sides), with its corners rounded to `radius`, transparent outside them. An empty `size` gives
// the still as it is.
QImage shapedStill(const QImage& still, QSize size, double radius);

// One still asked for by a view, on the main thread; the thumbnail maker's work on the worker pool reads
// `cancelled`.
struct StillRequest {
    QUrl url;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    // Called on the main thread with the thumbnail, or none when it can't be made; never once cancelled.
    std::function<void(std::optional<QImage>)> deliver;
};

// The main-thread side of the stills: asks the thumbnail maker, at most `maxRunning` at a time, in the order
// asked; a request called off before its turn is dropped without any work. Stills the maker has cached are
// given at once.
class StillRequests : public QObject {
    Q_OBJECT
public:
    StillRequests(VideoThumbnails& thumbnails, int maxRunning);

    VideoThumbnails& thumbnails() const { return thumbnails_; }
    // Main thread.
    void ask(const std::shared_ptr<StillRequest>& request);
    void callOff(const std::shared_ptr<StillRequest>& request);
    int runningCount() const { return int(running_.size()); }
    int waitingCount() const { return int(waiting_.size()); }

private:
    void pump();
    void finished(const std::shared_ptr<StillRequest>& request);

    VideoThumbnails& thumbnails_;
    const int maxRunning_;
    std::deque<std::shared_ptr<StillRequest>> waiting_;
    std::vector<std::shared_ptr<StillRequest>> running_;
};

// The stills' queue as the QML engine holds it: added to the engine under `name`, where each VideoStill finds
// it. The thumbnails are made by the thumbnail maker (its cache of 120, at most 640 pixels, made on the worker
// pool). It serves no images of its own.
class VideoStillProvider final : public QQuickImageProvider {
public:
    static constexpr QLatin1StringView name{"videostill"};
    static constexpr double thumbnailSize = 640;

    // `thumbnails` must outlive the engine the provider is added to. Made on the main thread.
    explicit VideoStillProvider(VideoThumbnails& thumbnails, int maxRunning = defaultMaxRunning());
    ~VideoStillProvider() override;

    StillRequests& requests() const { return *requests_; }

    static int defaultMaxRunning();

private:
    // Lives on the main thread; deleted there.
    StillRequests* requests_;
};

// The file URL of a video given as a path (or already as a file URL).
QUrl videoFileUrl(const QString& videoPath);

} // namespace dp
