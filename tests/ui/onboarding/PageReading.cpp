/*
 * Turns a screenshot of the onboarding view into a PageReading. Rows holding bright ink are
 * grouped into bands: six when the symbol shows, five when it does not. The bands become, in
 * order, the symbol, title, two subtitle lines, dots row and button row. The symbol's left and
 * right thirds are averaged for colour. The dots are found again with a lower threshold, and the
 * button row is split into one or two runs. currentDot and expectedGlow help the view tests
 * compare readings with what a page should show.
 */
#include "tests/ui/onboarding/PageReading.h"

#include <algorithm>
#include <cmath>

namespace dp::test {

namespace {

bool isInk(QRgb pixel)
{
    // The brightest channel must exceed 90; the glow never comes close, since at most 0.15 of a
    // colour gives 38 for a channel of 255.
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 90;
}

int smallestChannel(QRgb pixel)
{
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

// The box of the pixels in `area` that pass `test`.
template <typename Test>
QRect boxOf(const QImage& shot, QRect area, Test test)
{
    // Starts as a null rect and grows by union, so it stays null when no pixel passes.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(shot.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Runs of columns of `area` that hold a pixel passing `test`.
template <typename Test>
std::vector<QRect> columnRuns(const QImage& shot, QRect area, Test test, int gap = 1)
{
    std::vector<QRect> runs;
    int start = -1;
    int last = -1;
    // Scanning runs `gap` columns past the right edge, so a run touching that edge is still
    // closed. A run ends after `gap` empty columns. With gap 4, hits at 20 and 24 join, but empty
    // columns 21 to 24 split them.
    for (int x = area.left(); x <= area.right() + gap; ++x) {
        bool hit = false;
        if (x <= area.right())
            for (int y = area.top(); y <= area.bottom() && !hit; ++y)
                hit = test(shot.pixel(x, y));
        if (hit) {
            if (start < 0)
                start = x;
            last = x;
        } else if (start >= 0 && x - last >= gap) {
            // The box is tightened to the run's ink, so its height is the ink's, not the area's.
            runs.push_back(boxOf(shot, QRect(start, area.top(), last - start + 1, area.height()), test));
            start = -1;
        }
    }
    return runs;
}

QColor averageInk(const QImage& shot, QRect area)
{
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            // Only pixels with a channel of at least 150 count, so faded edges do not pull the
            // average toward black. The result is an invalid QColor when none qualify.
            if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 150)
                continue;
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
            ++count;
        }
    if (count == 0)
        return QColor();
    return QColor(qRound(r / count), qRound(g / count), qRound(b / count));
}

} // namespace

PageReading readPage(const QImage& shot)
{
    PageReading page;
    if (shot.isNull()) {
        page.problem = QStringLiteral("no screenshot");
        return page;
    }
    const QRect all = shot.rect();
    int start = -1;
    // Goes one row past the bottom; that row never hits, so a band reaching the bottom edge is
    // still closed.
    for (int y = 0; y <= all.height(); ++y) {
        bool hit = false;
        for (int x = 0; y < all.height() && x < all.width() && !hit; ++x)
            hit = isInk(shot.pixel(x, y));
        if (hit && start < 0)
            start = y;
        if (!hit && start >= 0) {
            page.bands.push_back(boxOf(shot, QRect(0, start, all.width(), y - start), isInk));
            start = -1;
        }
    }
    // Any other count means the layout cannot be matched, for instance mid-transition.
    if (page.bands.size() != 5 && page.bands.size() != 6) {
        page.problem = QStringLiteral("%1 rows of content").arg(page.bands.size());
        return page;
    }
    page.hasSymbol = page.bands.size() == 6;
    const size_t first = page.hasSymbol ? 1 : 0;
    if (page.hasSymbol) {
        page.symbol = page.bands[0];
        // For a symbol 90 px wide, each sampled strip is 30 px at either end.
        const int third = page.symbol.width() / 3;
        page.symbolLeft = averageInk(shot, QRect(page.symbol.left(), page.symbol.top(), third, page.symbol.height()));
        page.symbolRight = averageInk(
            shot, QRect(page.symbol.right() - third + 1, page.symbol.top(), third, page.symbol.height()));
    }
    page.title = page.bands[first];
    page.subtitleLines[0] = page.bands[first + 1];
    page.subtitleLines[1] = page.bands[first + 2];

    // Faint dots are darker than the ink threshold: look again around the dots' row with a lower one.
    const QRect dotsRow = page.bands[first + 3].adjusted(0, -3, 0, 3);
    // Dots are grey, so every channel rises together; the glow's darkest channel stays near zero,
    // e.g. 0.15 × 10 ≈ 2.
    const auto isDot = [](QRgb pixel) { return smallestChannel(pixel) > 25; };
    for (const QRect& run : columnRuns(shot, QRect(0, dotsRow.top(), all.width(), dotsRow.height()), isDot)) {
        // The largest darkest-channel value is how white the dot gets; currentDot uses it.
        int brightest = 0;
        for (int y = run.top(); y <= run.bottom(); ++y)
            for (int x = run.left(); x <= run.right(); ++x)
                brightest = std::max(brightest, smallestChannel(shot.pixel(x, y)));
        page.dots.push_back({run, brightest});
    }

    const QRect buttons = page.bands[first + 4];
    const std::vector<QRect> runs = columnRuns(shot, buttons, isInk, 4);
    if (runs.empty() || runs.size() > 2) {
        page.problem = QStringLiteral("%1 buttons").arg(runs.size());
        return page;
    }
    // The main button is the rightmost run; when there are two, the left one is Back.
    page.mainButton = runs.back();
    if (runs.size() == 2)
        page.backLabel = runs.front();
    return page;
}

int currentDot(const PageReading& page)
{
    int current = -1;
    for (size_t i = 0; i < page.dots.size(); ++i) {
        const Dot& dot = page.dots[i];
        // The current dot is 8×8 and at least 230 bright. The others must be 6×6 and at most 140.
        // Anything else, a second current dot, or no current dot at all gives −1.
        if (dot.box.size() == QSize(8, 8) && dot.brightest >= 230) {
            if (current >= 0)
                return -1;
            current = static_cast<int>(i);
        } else if (dot.box.size() != QSize(6, 6) || dot.brightest > 140) {
            return -1;
        }
    }
    return current;
}

QColor expectedGlow(QPoint at, const QColor& first, const QColor& second)
{
    // From radius 50 to 400 about the centre: the first colour at 0.15, the second at 0.08, then nothing; the
    // stops are mixed with their opacities applied.
    const double radius = std::hypot(at.x() + 0.5 - 260.0, at.y() + 0.5 - 280.0);
    // For example, the point (40,40) lies about 325 px from (260,280), so t ≈ 0.785. Only the
    // second colour counts there, at 0.08 × 0.43 ≈ 0.034; on page 0 that gives about (7,3,8).
    // Inside radius 50 the result is pure 0.15 of the first colour; beyond 400 it is black.
    const double t = std::clamp((radius - 50.0) / 350.0, 0.0, 1.0);
    double weightFirst = 0, weightSecond = 0;
    if (t < 0.5) {
        weightFirst = 0.15 * (1 - t / 0.5);
        weightSecond = 0.08 * (t / 0.5);
    } else {
        weightSecond = 0.08 * (1 - (t - 0.5) / 0.5);
    }
    const auto channel = [&](double a, double b) { return qRound(a * weightFirst + b * weightSecond); };
    return QColor(channel(first.red(), second.red()), channel(first.green(), second.green()),
                  channel(first.blue(), second.blue()));
}

} // namespace dp::test
