#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

namespace dp::test {

// What a screenshot of the onboarding view shows, found from its pixels: the rows of bright content from top to
// bottom (symbol, title, two subtitle lines, dots, buttons) and what lies in them.
struct Dot {
    QRect box;      // pixels brighter than the glow
    int brightest;  // the highest of the smallest channel over the dot
};

struct PageReading {
    // Bright content, top to bottom, each row band with the box of its bright pixels.
    std::vector<QRect> bands;
    bool hasSymbol = false;
    QRect symbol;
    QRect title;
    QRect subtitleLines[2];
    std::vector<Dot> dots;
    QRect mainButton;     // the coloured capsule
    QRect backLabel;      // the "Back" text, empty when there is none
    QColor symbolLeft;    // the average colour of the symbol's left and right thirds
    QColor symbolRight;
    QString problem;      // why the shot could not be read, empty when it could
};

PageReading readPage(const QImage& shot);

// The index of the one dot drawn 8 × 8 and bright while the others are 6 × 6 and faint; -1 when the dots are not
// like that (for instance while they move).
int currentDot(const PageReading& page);

// The colour of the glow over black at `at` for a page's two colours (the view is 520 × 560).
QColor expectedGlow(QPoint at, const QColor& first, const QColor& second);

} // namespace dp::test
