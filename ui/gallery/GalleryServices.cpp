/*
 * Holds references to the program's shared parts and forwards preset and path lookups to them. Its
 * only state of its own is systemResting, which is read from the monitor at construction and again
 * on each screen-state change, and is announced only when it actually changes.
 */
#include "ui/gallery/GalleryServices.h"

#include "engine/SystemMonitor.h"
#include "library/PresetLibrary.h"
#include "ui/gallery/LoopingPreviewPlayer.h"

namespace dp {

GalleryServices::GalleryServices(Parts parts, QObject* parent) : QObject(parent), parts_(parts)
{
    // Connected before the first read, so a change right after construction is not missed.
    connect(&parts_.monitor, &SystemMonitor::screenStateChanged, this, &GalleryServices::readSystemState);
    readSystemState();
}

GalleryServices::~GalleryServices() = default;

std::optional<LivePreset> GalleryServices::preset(const QString& filename) const
{
    return parts_.presets.presetForFilename(filename);
}

std::optional<QString> GalleryServices::videoPath(const LivePreset& preset) const
{
    return preset.url(parts_.locations);
}

std::optional<QString> GalleryServices::videoPath(const QString& filename) const
{
    const std::optional<LivePreset> found = preset(filename);
    // A filename the catalogue does not know gives nothing, without asking the bundle.
    return found ? videoPath(*found) : std::nullopt;
}

std::unique_ptr<LoopingPreviewPlayer> GalleryServices::makePreview(const QString& path) const
{
    // Each call makes a separate player, owned by the caller.
    return std::make_unique<LoopingPreviewPlayer>(parts_.media, path);
}

void GalleryServices::readSystemState()
{
    // A locked screen or a sleeping display is enough to count as resting.
    const bool resting = parts_.monitor.isScreenLocked() || parts_.monitor.isDisplayAsleep();
    if (resting == systemResting_)
        return;
    systemResting_ = resting;
    emit systemRestingChanged();
}

} // namespace dp
