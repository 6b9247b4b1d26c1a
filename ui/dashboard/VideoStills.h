#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace dp {

class VideoThumbnails;

// The still of a video as a card shows it: scaled to cover `size` (keeping its aspect ratio, the overflow cut off
// evenly at both sides), with its corners rounded to `radius`, transparent outside them. An empty `size` gives
// the still as it is.
QImage shapedStill(const QImage& still, QSize size, double radius);

// One still asked for by a view, handed between the pixmap reader's thread and the main thread.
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

// The image provider "videostill": image://videostill/<radius>/<the video's path, base64url> gives the video's
// still shaped to the Image's sourceSize with that corner radius (see VideoStills.source). The thumbnails are
// made by the thumbnail maker (its cache of 120, at most 640 pixels, made on the worker pool); a request the view
// no longer wants (it went, or its source changed) is called off and its still, should it come, is dropped.
class VideoStillProvider final : public QQuickAsyncImageProvider {
public:
    static constexpr QLatin1StringView name{"videostill"};
    static constexpr double thumbnailSize = 640;

    // `thumbnails` must outlive the engine the provider is added to. Made on the main thread.
    explicit VideoStillProvider(VideoThumbnails& thumbnails, int maxRunning = defaultMaxRunning());
    ~VideoStillProvider() override;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    StillRequests& requests() const { return *requests_; }

    static int defaultMaxRunning();
    // The id of a video's still with its corners rounded to `radius` pixels.
    static QString stillId(const QString& videoPath, double radius);

private:
    // Lives on the main thread; deleted there.
    StillRequests* requests_;
};

// The stills as QML sees them: VideoStills.source(path, radius) for an Image's source, and whether a still is
// ready at once (so a view shows it without fading it in).
class VideoStills : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit VideoStills(VideoThumbnails* thumbnails = nullptr, QObject* parent = nullptr);
    static VideoStills* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE QString source(const QString& videoPath, double radius) const;
    Q_INVOKABLE bool isCached(const QString& videoPath) const;

    // The file URL of a video given as a path (or already as a file URL).
    static QUrl videoUrl(const QString& videoPath);

private:
    QPointer<VideoThumbnails> thumbnails_;
};

} // namespace dp
