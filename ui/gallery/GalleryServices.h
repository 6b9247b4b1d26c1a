#pragma once

#include "library/LivePreset.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace dp {

class LoopingPreviewPlayer;
class Locations;
class PresetLibrary;
class Scheduler;
class SystemMonitor;
class VideoThumbnails;
namespace media {
class MediaEngine;
}

// What the gallery's views work with besides the controller and the router: the preset catalogue and the
// bundle its videos lie in, the media engine the previews play on, the thumbnail maker for the posters, the
// scheduler of the hero's timer and the cards' delayed previews, and whether the screen is locked or asleep
// (previews and the hero's timer rest then). The program makes one and hands it to the dashboard's root view.
class GalleryServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the program makes the gallery's services")
    Q_PROPERTY(bool systemResting READ isSystemResting NOTIFY systemRestingChanged)
public:
    struct Parts {
        const PresetLibrary& presets;
        const Locations& locations;
        media::MediaEngine& media;
        VideoThumbnails& thumbnails;
        Scheduler& scheduler;
        SystemMonitor& monitor;
    };

    explicit GalleryServices(Parts parts, QObject* parent = nullptr);
    ~GalleryServices() override;

    const PresetLibrary& presets() const { return parts_.presets; }
    std::optional<LivePreset> preset(const QString& filename) const;
    // The preset's video in the bundle; nothing when it isn't there (now).
    std::optional<QString> videoPath(const LivePreset& preset) const;
    std::optional<QString> videoPath(const QString& filename) const;

    // A new preview of a video, playing at once.
    std::unique_ptr<LoopingPreviewPlayer> makePreview(const QString& path) const;
    VideoThumbnails& thumbnails() const { return parts_.thumbnails; }
    Scheduler& scheduler() const { return parts_.scheduler; }

    // The screen is locked or the display sleeps.
    bool isSystemResting() const { return systemResting_; }

signals:
    void systemRestingChanged();

private:
    void readSystemState();

    Parts parts_;
    bool systemResting_ = false;
};

} // namespace dp
