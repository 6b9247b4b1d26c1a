#pragma once

#include "platform/media/QueuePlayer.h"
#include "ui/gallery/PreviewRenditions.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace dp {

// One gallery preview: plays a video file from its start in an endless, seamless loop, muted (no sound stream is
// ever opened), until `stop`. Main thread only; decoding runs on the player's own thread.
//
// The preview decodes for the view that shows it: the view's pixel size chooses the file (the smallest preview
// copy of the video that fills it, see PreviewRenditions.h) and the size the frames are made at. Playing starts
// at construction; the first picture is decoded as soon as a view gives its size, which it does when it is handed
// the preview. A preview no view shows decodes nothing.
class LoopingPreviewPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Previews are made by the gallery's views for one preset video each.")
public:
    LoopingPreviewPlayer(media::MediaEngine& engine, QString path, QObject* parent = nullptr);
    ~LoopingPreviewPlayer() override;

    // Ends looping and playback and empties the player's queue: decoding ends and its buffers are freed. A
    // stopped preview stays stopped; a second call changes nothing.
    Q_INVOKABLE void stop();
    bool isStopped() const { return stopped_; }

    // Holds the picture (the gallery's window is hidden, the screen locked) or plays on from it.
    Q_INVOKABLE void setPaused(bool paused);

    const std::shared_ptr<media::QueuePlayer>& player() const { return player_; }
    bool isLooping() const { return looper_ != nullptr; }
    // The file being decoded: the video or one of its preview copies; empty until a view gave its size.
    const QString& decodedPath() const { return decodedPath_; }

    // For the view that shows the preview: the pixel size it fills and how. A size that a smaller or larger copy
    // suits better moves decoding to that copy, at the same place in the loop.
    void setVideoOutput(QSize pixelSize, media::VideoGravity gravity);
    // The picture due now, made at the view's pixel size; null before the first and after `stop`.
    std::shared_ptr<const media::VideoFrame> currentFrame() const;

signals:
    // currentFrame() changed.
    void frameChanged();

private:
    void decode(const QString& path);

    media::MediaEngine& engine_;
    const QString path_;
    const QList<PreviewRendition> renditions_;
    std::shared_ptr<media::QueuePlayer> player_;
    std::unique_ptr<media::PlayerLooper> looper_;
    QString decodedPath_;
    bool paused_ = false;
    bool stopped_ = false;
};

} // namespace dp
