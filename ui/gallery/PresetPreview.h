#pragma once

#include "ui/gallery/GalleryServices.h"
#include "ui/gallery/LoopingPreviewPlayer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace dp {

class DelayedWork;

// The live preview a gallery view owns for one preset: the hero's backdrop and the detail sheet make it when they
// appear (`start`), a card a quarter of a second after the pointer came to rest on it (`hovered`). It is stopped
// and dropped when the owner calls `stop`, when the pointer leaves a card, and when this object goes with its
// view. A preset whose video is missing never gets a preview. While `paused` (the page can't be seen) the
// preview holds its picture and decodes nothing.
class PresetPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dp::GalleryServices* gallery READ gallery WRITE setGallery NOTIFY galleryChanged)
    Q_PROPERTY(QString filename READ filename WRITE setFilename NOTIFY filenameChanged)
    Q_PROPERTY(bool hovered READ isHovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool paused READ isPaused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(dp::LoopingPreviewPlayer* player READ player NOTIFY playerChanged)
public:
    // How long the pointer rests on a card before its preview starts.
    static constexpr double hoverDelay = 0.25;

    explicit PresetPreview(QObject* parent = nullptr);
    ~PresetPreview() override;

    GalleryServices* gallery() const { return gallery_; }
    void setGallery(GalleryServices* gallery);
    const QString& filename() const { return filename_; }
    void setFilename(const QString& filename);

    // Makes the preview now, unless there is one.
    Q_INVOKABLE void start();
    // Cancels a delayed start and stops and drops the preview.
    Q_INVOKABLE void stop();

    bool isHovered() const { return hovered_; }
    // The pointer came onto the card (a preview follows after hoverDelay, unless it leaves first) or left it.
    void setHovered(bool hovered);
    // A start is waiting for its delay.
    bool isStartPending() const { return pendingStart_ != nullptr; }

    bool isPaused() const { return paused_; }
    void setPaused(bool paused);

    LoopingPreviewPlayer* player() const { return player_.get(); }

signals:
    void galleryChanged();
    void filenameChanged();
    void hoveredChanged();
    void pausedChanged();
    void playerChanged();

private:
    void schedulePreview();
    void cancelPendingStart();

    QPointer<GalleryServices> gallery_;
    QString filename_;
    bool hovered_ = false;
    bool paused_ = false;
    std::shared_ptr<DelayedWork> pendingStart_;
    std::unique_ptr<LoopingPreviewPlayer> player_;
};

} // namespace dp
