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

} // namespace
} // namespace dp
