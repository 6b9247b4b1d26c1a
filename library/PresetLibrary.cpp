/*
 * Holds a fixed table of presets built in the constructor and answers queries by linear scans that
 * keep table order, returning copies. It also maps a video path to a display title and deletes a
 * presets folder under the application support directory.
 */
#include "library/PresetLibrary.h"

#include "platform/foundation/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dp {

// Table order is the order featured() and presetsInCategory() give; four of the five entries are
// featured.
PresetLibrary::PresetLibrary()
    : presets_{
          {QStringLiteral("Car 4k wallpaper.mp4"), QStringLiteral("Racing at Dusk"),
           QStringLiteral("Cinematic 4K car chase through golden hour streets"), PresetCategory::cars,
           QStringLiteral("3840×2160"), QStringLiteral("7s"), QStringLiteral("9MB"), true},
          {QStringLiteral("Anime Red Eye👁️ 4K Wallpaper | Intense Gaze For PC #eye #animeeyes #redeye.mp4"),
           QStringLiteral("Anime Gaze"), QStringLiteral("Intense red eye anime art in stunning 4K"),
           PresetCategory::anime, QStringLiteral("3840×2160"), QStringLiteral("11s"), QStringLiteral("4MB"), true},
          {QStringLiteral("Nissan Skyline Pink Petals 4K Live Wallpaper.mp4"), QStringLiteral("Skyline in Bloom"),
           QStringLiteral("Nissan Skyline surrounded by cherry blossom petals"), PresetCategory::cars,
           QStringLiteral("3840×2160"), QStringLiteral("11s"), QStringLiteral("6MB"), true},
          {QStringLiteral("Ilsa Ferromond Kissing Screen Wallpaper 4K HD.mp4"), QStringLiteral("Ilsa Ferromond"),
           QStringLiteral("Fan-made 4K HD wallpaper — aesthetic and dreamy"), PresetCategory::celebrity,
           QStringLiteral("3840×2160"), QStringLiteral("23s"), QStringLiteral("13MB"), false},
          {QStringLiteral("Wallpaper F1 4K TEST EDIT AMD.mp4"), QStringLiteral("Formula 1 Speed"),
           QStringLiteral("High-octane F1 edit — pure adrenaline in 4K"), PresetCategory::motorsport,
           QStringLiteral("3840×2160"), QStringLiteral("26s"), QStringLiteral("44MB"), true},
      }
{
}

QList<LivePreset> PresetLibrary::featured() const
{
    QList<LivePreset> result;
    for (const LivePreset& preset : presets_) {
        if (preset.isFeatured)
            result.append(preset);
    }
    return result;
}

QList<LivePreset> PresetLibrary::presetsInCategory(PresetCategory category) const
{
    // `all` short-circuits to the whole table, since no preset carries it.
    if (category == PresetCategory::all)
        return presets_;
    QList<LivePreset> result;
    for (const LivePreset& preset : presets_) {
        if (preset.category == category)
            result.append(preset);
    }
    return result;
}

std::optional<LivePreset> PresetLibrary::presetForFilename(const QString& filename) const
{
    // Matching is exact and case-sensitive; if names repeated, the first would win.
    for (const LivePreset& preset : presets_) {
        if (preset.filename == filename)
            return preset;
    }
    return std::nullopt;
}

QString PresetLibrary::titleForVideo(const QString& path, const QString& bundleDirectory) const
{
    const QString fileName = QFileInfo(path).fileName();
    // Only a path inside the bundle directory is looked up, so a user file sharing a preset's name
    // keeps its own name.
    if (isPathInside(path, bundleDirectory))
        if (const std::optional<LivePreset> preset = presetForFilename(fileName))
            return preset->title;
    // For example, ".../clip.v2.mp4" gives "clip.v2".
    return splitExtension(fileName).name;
}

void PresetLibrary::removeLegacyPresetsFolder(const Locations& locations)
{
    const std::optional<QString> support = locations.applicationSupportDirectory();
    // Without a support directory there is nothing to remove.
    if (!support)
        return;
    const QString path = *support + QStringLiteral("/Driftpane/Presets");
    // isDir also holds for a link to a directory, so the link test below has to come first.
    const QFileInfo info(path);
    // A link is removed itself; what it points to is not the program's to delete.
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

} // namespace dp
