#pragma once

#include "library/LivePreset.h"

#include <QList>

namespace dp {

class Locations;

// The fixed catalogue of the preset videos shipped with the program. Nothing in it changes at run time.
class PresetLibrary {
public:
    PresetLibrary();

    const QList<LivePreset>& presets() const { return presets_; }
    // The presets shown in the gallery's hero, in table order.
    QList<LivePreset> featured() const;
    // `all` gives the whole table; any other category its presets, in table order.
    QList<LivePreset> presetsInCategory(PresetCategory category) const;
    // The first preset whose file name equals `filename` exactly.
    std::optional<LivePreset> presetForFilename(const QString& filename) const;
    // The title a video file goes by: the preset's title for a file inside the bundle (whole path components)
    // whose name is a preset's, otherwise the file name without its extension.
    QString titleForVideo(const QString& path, const QString& bundleDirectory) const;

    // Deletes the presets folder older versions kept in Application Support (Driftpane/Presets), with its
    // contents. Creates nothing and reports nothing.
    static void removeLegacyPresetsFolder(const Locations& locations);

private:
    QList<LivePreset> presets_;
};

} // namespace dp
