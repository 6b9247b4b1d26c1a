/*
 * Declares the eight looks, the settings each one stands for and the conversions between a look
 * and its stored name.
 */
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace dp {

// The eight looks, in the order they are listed, shown and matched.
enum class MoodPreset { original, cinematic, dreamy, vibrant, noir, sunset, neon, minimal };

// The settings of one look; equality compares all seven fields, the tint text included, so
// "#000000" and "000000" count as different.
struct MoodValues {
    double brightness = 1;
    double blur = 0;
    double saturation = 1;
    double grain = 0;
    double vignette = 0;
    QString tint;
    double tintIntensity = 0;

    friend bool operator==(const MoodValues&, const MoodValues&) = default;
};

// Every look in declaration order, the order in which moodFromRawValue searches.
inline constexpr std::array<MoodPreset, 8> allMoods = {MoodPreset::original, MoodPreset::cinematic,
                                                      MoodPreset::dreamy,   MoodPreset::vibrant,
                                                      MoodPreset::noir,     MoodPreset::sunset,
                                                      MoodPreset::neon,     MoodPreset::minimal};

QString rawValue(MoodPreset mood);
std::optional<MoodPreset> moodFromRawValue(const QString& raw);
MoodValues values(MoodPreset mood);

} // namespace dp
