#pragma once

#include <QColor>
#include <QString>
#include <array>

namespace dp {

// One page of the first-run introduction: a symbol, a title, a two-line text and the two colours of its glow,
// symbol and main button.
struct OnboardingPage {
    QString icon; // a name of the symbol table
    QString title;
    QString subtitle; // two lines, split by "\n"
    QColor first;
    QColor second;
};

inline constexpr int onboardingPageCount = 5;

// The pages in the order they are shown.
const std::array<OnboardingPage, onboardingPageCount>& onboardingPages();

} // namespace dp
