/*
 * Maps each look to its stored name and to its fixed effect values, and finds a look from a stored
 * name by trying every look in turn.
 */
#include "engine/MoodPreset.h"

namespace dp {

QString rawValue(MoodPreset mood)
{
    // The empty string after the switch is returned only for a value outside the enum.
    switch (mood) {
    case MoodPreset::original: return QStringLiteral("Original");
    case MoodPreset::cinematic: return QStringLiteral("Cinematic");
    case MoodPreset::dreamy: return QStringLiteral("Dreamy");
    case MoodPreset::vibrant: return QStringLiteral("Vibrant");
    case MoodPreset::noir: return QStringLiteral("Noir");
    case MoodPreset::sunset: return QStringLiteral("Sunset");
    case MoodPreset::neon: return QStringLiteral("Neon");
    case MoodPreset::minimal: return QStringLiteral("Minimal");
    }
    return {};
}

std::optional<MoodPreset> moodFromRawValue(const QString& raw)
{
    // The search follows the order of allMoods and matches names exactly, so an unknown or
    // differently cased name gives nothing.
    for (MoodPreset mood : allMoods)
        if (rawValue(mood) == raw)
            return mood;
    return std::nullopt;
}

MoodValues values(MoodPreset mood)
{
    switch (mood) {
    // The values are given in the order MoodValues declares its fields: brightness, blur,
    // saturation, grain, vignette, tint and tint intensity.
    case MoodPreset::original: return {1.0, 0, 1.0, 0, 0, QStringLiteral("#000000"), 0};
    case MoodPreset::cinematic: return {0.85, 0, 0.85, 0.18, 0.45, QStringLiteral("#0A0A14"), 0.25};
    case MoodPreset::dreamy: return {0.95, 6, 0.8, 0.05, 0.2, QStringLiteral("#101030"), 0.25};
    case MoodPreset::vibrant: return {1.1, 0, 1.25, 0, 0.1, QStringLiteral("#000000"), 0};
    case MoodPreset::noir: return {0.85, 0, 0, 0.25, 0.55, QStringLiteral("#000000"), 0};
    case MoodPreset::sunset: return {1.05, 0, 1.1, 0, 0.3, QStringLiteral("#3A1500"), 0.25};
    case MoodPreset::neon: return {1.15, 0, 1.35, 0.05, 0.15, QStringLiteral("#08001F"), 0.25};
    case MoodPreset::minimal: return {0.75, 14, 0.5, 0, 0.1, QStringLiteral("#000000"), 0};
    }
    // Reached only for a value outside the enum, which gets the default MoodValues.
    return {};
}

} // namespace dp
