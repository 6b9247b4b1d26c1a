#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace dp {

// The category of a preset, and the gallery's filter. `all` is only a filter; no preset has it.
enum class PresetCategory { all, nature, cars, anime, celebrity, motorsport };

// Every category in the gallery's chip order.
const QList<PresetCategory>& allPresetCategories();

// The display label, which is also the category's identity.
QString rawValue(PresetCategory category);

// The category whose label is exactly `text` (case-sensitive), or nothing.
std::optional<PresetCategory> presetCategoryFromRawValue(const QString& text);

size_t qHash(PresetCategory category, size_t seed = 0) noexcept;

} // namespace dp
