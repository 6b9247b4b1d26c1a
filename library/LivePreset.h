#pragma once

#include "library/PresetCategory.h"

#include <QString>
#include <optional>

namespace dp {

class Locations;

// One preset video shipped with the program. Its file name is its identity.
struct LivePreset {
    QString filename;
    QString title;
    QString subtitle;
    PresetCategory category = PresetCategory::all;
    QString resolution;
    QString duration;
    QString fileSize;
    bool isFeatured = false;

    const QString& id() const { return filename; }

    // The preset's video in the program's bundle: at the resource root first, then in "LivePresets";
    // nothing when it is in neither.
    std::optional<QString> url(const Locations& locations) const;

    friend bool operator==(const LivePreset&, const LivePreset&) = default;
};

size_t qHash(const LivePreset& preset, size_t seed = 0) noexcept;

// A file name split at the last dot of its last component: ("a.b", "mp4") for "a.b.mp4", ("name", "") without a dot.
struct SplitFileName {
    QString name;
    QString extension;
};
SplitFileName splitExtension(const QString& fileName);

} // namespace dp
