/*
 * Maps categories to their labels and back. Both the reverse lookup and the hash go through
 * rawValue, so the label is a category's single key.
 */
#include "library/PresetCategory.h"

#include <QHash>

namespace dp {

const QList<PresetCategory>& allPresetCategories()
{
    static const QList<PresetCategory> categories = {PresetCategory::all,   PresetCategory::nature,
                                                     PresetCategory::cars,  PresetCategory::anime,
                                                     PresetCategory::celebrity, PresetCategory::motorsport};
    return categories;
}

QString rawValue(PresetCategory category)
{
    switch (category) {
    case PresetCategory::all:
        return QStringLiteral("All");
    case PresetCategory::nature:
        return QStringLiteral("Nature");
    case PresetCategory::cars:
        return QStringLiteral("Cars");
    case PresetCategory::anime:
        return QStringLiteral("Anime");
    case PresetCategory::celebrity:
        return QStringLiteral("Celebrity");
    case PresetCategory::motorsport:
        return QStringLiteral("Motorsport");
    }
    // Reached only for a value outside the enumerators, which gets an empty label.
    return QString();
}

std::optional<PresetCategory> presetCategoryFromRawValue(const QString& text)
{
    // A linear scan over the six categories; text matching no label, including a label in other
    // case, gives nothing.
    for (PresetCategory category : allPresetCategories()) {
        if (rawValue(category) == text)
            return category;
    }
    return std::nullopt;
}

size_t qHash(PresetCategory category, size_t seed) noexcept
{
    // Hashing the label agrees with == on the enum, since each enumerator has its own label.
    return ::qHash(rawValue(category), seed);
}

} // namespace dp
