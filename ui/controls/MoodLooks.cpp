/*
 * Maps each mood preset to the symbol name its tile shows, and gives QML the moods' raw values and
 * the symbol for each one.
 */
#include "ui/controls/MoodLooks.h"

#include "engine/MoodPreset.h"

namespace dp {

QString moodSymbolName(MoodPreset mood)
{
    switch (mood) {
    case MoodPreset::original: return QStringLiteral("sparkles");
    case MoodPreset::cinematic: return QStringLiteral("film");
    case MoodPreset::dreamy: return QStringLiteral("cloud.moon.fill");
    case MoodPreset::vibrant: return QStringLiteral("paintpalette.fill");
    case MoodPreset::noir: return QStringLiteral("circle.lefthalf.filled");
    case MoodPreset::sunset: return QStringLiteral("sun.haze.fill");
    case MoodPreset::neon: return QStringLiteral("bolt.fill");
    case MoodPreset::minimal: return QStringLiteral("square.dashed");
    }
    // Reached only for a value outside the listed cases; the empty name it returns matches no
    // entry of the symbol table.
    return QString();
}

QStringList Moods::names()
{
    QStringList list;
    for (MoodPreset mood : allMoods)
        list << rawValue(mood);
    return list;
}

QString Moods::symbol(const QString& name) const
{
    const std::optional<MoodPreset> mood = moodFromRawValue(name);
    // Text that is no mood's raw value maps to no preset, and so to an empty symbol.
    return mood ? moodSymbolName(*mood) : QString();
}

} // namespace dp
