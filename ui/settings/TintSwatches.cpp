/*
 * Supplies the Look tab's tint swatches: a name and hex list built once, a lightened fill for each
 * circle, a test for whether a swatch shows as chosen, and what choosing one writes. The None
 * swatch is recognised only by its hex text matching noTint, both when testing selection and when
 * choosing. choose() turns a TintChoice into a map for QML, leaving out the intensity when it
 * stays.
 */
#include "ui/settings/TintSwatches.h"

#include "engine/ColorFromHex.h"

namespace dp {

namespace {

// Swatches are compared with this text exactly, so None's entry must use this same string.
const QString noTint = QStringLiteral("#000000");

} // namespace

const std::vector<TintSwatch>& tintSwatches()
{
    static const std::vector<TintSwatch> swatches{
        {QStringLiteral("None"), noTint},
        {QStringLiteral("Cinema"), QStringLiteral("#0A0A14")},
        {QStringLiteral("Dream"), QStringLiteral("#101030")},
        {QStringLiteral("Sunset"), QStringLiteral("#3A1500")},
        {QStringLiteral("Neon"), QStringLiteral("#08001F")},
        {QStringLiteral("Forest"), QStringLiteral("#001A0C")},
        {QStringLiteral("Rose"), QStringLiteral("#1F0010")},
    };
    return swatches;
}

QColor tintSwatchFill(const QString& hex)
{
    const QColor colour = colorFromHex(hex).value_or(QColor(Qt::black));
    // Each channel moves 35% toward 1. Black's 0 becomes 0.35, and Sunset's red of about 0.227
    // becomes about 0.498.
    const auto lighten = [](float c) { return c + 0.35f * (1 - c); };
    return QColor::fromRgbF(lighten(colour.redF()), lighten(colour.greenF()), lighten(colour.blueF()));
}

bool isTintSwatchSelected(const QString& swatchHex, const QString& hex, double intensity)
{
    // None is decided by the intensity alone, whatever the stored colour.
    if (swatchHex == noTint)
        return intensity == 0;
    // Only the stored hex is uppercased, so "#3a1500" matches Sunset; swatch hexes must be written
    // in capitals.
    return intensity > 0 && hex.toUpper() == swatchHex;
}

TintChoice tintSwatchChoice(const QString& swatchHex, double intensity)
{
    if (swatchHex == noTint)
        return {swatchHex, 0.0};
    // Choosing a colour while the tint is off also turns it on at 0.3.
    if (intensity == 0)
        return {swatchHex, 0.3};
    return {swatchHex, std::nullopt};
}

QStringList TintSwatches::names()
{
    QStringList names;
    for (const TintSwatch& swatch : tintSwatches())
        names << swatch.name;
    return names;
}

QStringList TintSwatches::hexes()
{
    QStringList hexes;
    for (const TintSwatch& swatch : tintSwatches())
        hexes << swatch.hex;
    return hexes;
}

QVariantMap TintSwatches::choose(const QString& swatchHex, double intensity) const
{
    const TintChoice choice = tintSwatchChoice(swatchHex, intensity);
    QVariantMap result{{QStringLiteral("hex"), choice.hex}};
    // A missing intensity leaves out the key, so QML keeps the current intensity.
    if (choice.intensity)
        result.insert(QStringLiteral("intensity"), *choice.intensity);
    return result;
}

} // namespace dp
