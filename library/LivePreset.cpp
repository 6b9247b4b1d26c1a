/*
 * Splits file names at their extension, finds a preset's video in the bundle and hashes presets
 * field by field.
 */
#include "library/LivePreset.h"

#include "platform/foundation/Locations.h"

#include <QHashFunctions>

namespace dp {

SplitFileName splitExtension(const QString& fileName)
{
    // Only dots after the last slash count: for "dir.v/file", lastComponent is 6 and dot is 3, so
    // there is no extension.
    const qsizetype lastComponent = fileName.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < lastComponent)
        return {fileName, QString()};
    return {fileName.left(dot), fileName.mid(dot + 1)};
}

std::optional<QString> LivePreset::url(const Locations& locations) const
{
    const SplitFileName parts = splitExtension(filename);
    if (auto atRoot = locations.bundleResource(parts.name, parts.extension))
        return atRoot;
    return locations.bundleResource(parts.name, parts.extension, QStringLiteral("LivePresets"));
}

// Hashes every field the defaulted == compares, so equal presets hash equally.
size_t qHash(const LivePreset& preset, size_t seed) noexcept
{
    return qHashMulti(seed, preset.filename, preset.title, preset.subtitle, preset.category, preset.resolution,
                      preset.duration, preset.fileSize, preset.isFeatured);
}

} // namespace dp
