/*
 * Checks two occlusion queries on a window stack listed bottom to top, with window 1 at the given
 * rect. The first asks whether any pixel of window 1 is still visible. The second asks which
 * desktop window, if any, is drawn over all of it. Each entry is an id, a rect, whether it is
 * drawn and, in the second test, whether it is a desktop.
 */
#include "platform/x11/Occlusion.h"

#include <gtest/gtest.h>

namespace dp {
namespace {

TEST(OcclusionTest, OnlyCoveringWindowsAboveCount)
{
    const QRect screen(0, 0, 100, 100);
    struct Case {
        const char* name;
        std::vector<StackedWindow> stack;
        bool visible;
    };
    const StackedWindow own{1, screen, true};
    // One uncovered pixel keeps the window visible. A 100x99 window above leaves the bottom row
    // showing. Two 50-wide halves together cover all 100 columns, and windows that are not drawn
    // never cover.
    const Case cases[] = {
        {"alone", {own}, true},
        {"covered by one", {own, {2, screen, true}}, false},
        {"covered by two halves", {own, {2, QRect(0, 0, 50, 100), true}, {3, QRect(50, 0, 50, 100), true}}, false},
        {"one pixel left", {own, {2, QRect(0, 0, 100, 99), true}}, true},
        {"bigger window above", {own, {2, QRect(-10, -10, 200, 200), true}}, false},
        {"covering window below", {{2, screen, true}, own}, true},
        {"unmapped or other workspace above", {own, {2, screen, false}}, true},
        {"missing from the stack counts as the bottom", {{2, screen, true}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isUncovered(1, screen, c.stack), c.visible) << c.name;
}

TEST(OcclusionTest, ADesktopDrawnOverTheWholeWindowIsFoundAndOtherWindowsDoNotCount)
{
    const QRect screen(0, 0, 100, 100);
    struct Case {
        const char* name;
        std::vector<StackedWindow> stack;
        std::optional<quint32> hiding;
    };
    const StackedWindow own{1, screen, true};
    // The fourth field marks a desktop, and the third (drawn) must also be true for it to count,
    // as the unmapped case shows.
    const auto desktop = [](quint32 id, QRect rect) { return StackedWindow{id, rect, true, true}; };
    // Only desktops above window 1 count, and they count together. Rows 0–30 and 20–100 overlap to
    // cover all 100 rows, and the larger rect, desktop 3, is the one named. An ordinary window
    // that fills a desktop's gap leaves the answer empty.
    const Case cases[] = {
        {"alone", {own}, std::nullopt},
        {"a desktop over it", {own, desktop(2, screen)}, 2u},
        {"a desktop below it", {desktop(2, screen), own}, std::nullopt},
        {"a desktop over part of it", {own, desktop(2, QRect(0, 0, 100, 60))}, std::nullopt},
        {"two desktops over it, the larger named", {own, desktop(2, QRect(0, 0, 100, 30)),
                                                    desktop(3, QRect(0, 20, 100, 80))}, 3u},
        {"an ordinary window over it", {own, {2, screen, true}}, std::nullopt},
        {"a desktop and an ordinary window over it", {own, desktop(2, QRect(0, 0, 100, 60)),
                                                      {3, QRect(0, 60, 100, 40), true}}, std::nullopt},
        {"a desktop not drawn (unmapped, another workspace)", {own, {2, screen, false, true}}, std::nullopt},
        {"missing from the stack counts as the bottom", {desktop(2, screen)}, 2u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hidingDesktopWindow(1, screen, c.stack), c.hiding) << c.name;
        // A desktop found over the window is also a covering window above it, so isUncovered must
        // agree.
        if (c.hiding) {
            EXPECT_FALSE(isUncovered(1, screen, c.stack)) << c.name << ": a desktop drawn over it covers it too";
        }
    }
}

} // namespace
} // namespace dp
