#pragma once

#include "library/PresetCategory.h"

#include <QColor>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <array>

namespace dp {

// The gallery's own colour rule, which never fails: characters that are neither letters nor digits are trimmed
// from both ends; then, when exactly six characters are left, the hex number they start with gives red, green and
// blue (bits 16–23, 8–15, 0–7), else the colour is black. Opaque sRGB either way.
// "1a1a2e" gives (26, 26, 46) / 255, "#0d1117" the same as "0d1117", "abc" black.
QColor galleryColorFromHex(QStringView text);

// The gallery's colours: four runs of six, each in the categories' order (all, nature, cars, anime, celebrity,
// motorsport): the hero pair of category c is entries c and c + 6, its placeholder pair 12 + c and 18 + c.
extern const std::array<QLatin1StringView, 24> categoryGradientHex;

// Two colours of a gradient drawn from the top-leading corner (first) to the bottom-trailing one (second).
struct GradientPair {
    QColor first;
    QColor second;

    friend bool operator==(const GradientPair&, const GradientPair&) = default;
};

// The hero backdrop's gradient of a category.
GradientPair heroGradient(PresetCategory category);
// The gradient a preset's picture shows until its poster is ready.
GradientPair placeholderGradient(PresetCategory category);

// The symbol (a name of the symbol table) of a category, on its chip, its presets' cards and placeholders.
QString categorySymbol(PresetCategory category);

} // namespace dp
