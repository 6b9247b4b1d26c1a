/*
 * Checks how placeWindow picks the dashboard's frame from a remembered frame, the screens, the
 * default size and the minimum, and that a frame is stored as four space-separated integers that
 * parse back only when well formed.
 */
#include "app/WindowFrame.h"

#include <gtest/gtest.h>

using namespace dp;

TEST(WindowFrame, ARememberedFrameStaysWhileItLiesOnAScreen)
{
    // The same default size and minimum go to every case; on the 1920 × 1080 primary screen a
    // centred 1080 × 700 frame lands at ((1920 − 1080) / 2, (1080 − 700) / 2) = (420, 190).
    const QSize size(1080, 700);
    const QSize minimum(860, 560);
    const QRect primary(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    const struct {
        std::optional<QRect> remembered;
        QList<QRect> screens;
        QRect placed;
    } cases[] = {
        {std::nullopt, {primary}, QRect(420, 190, 1080, 700)},                       // centred
        {QRect(100, 50, 900, 600), {primary}, QRect(100, 50, 900, 600)},
        {QRect(2000, 100, 900, 600), {primary, right}, QRect(2000, 100, 900, 600)},  // on the second screen
        {QRect(2000, 100, 900, 600), {primary}, QRect(510, 240, 900, 600)},          // that screen is gone
        {QRect(-3000, -3000, 900, 600), {primary}, QRect(510, 240, 900, 600)},
        {QRect(1800, 1000, 900, 600), {primary}, QRect(1800, 1000, 900, 600)},       // partly on it
        {QRect(5000, 0, 3000, 2000), {primary}, QRect(0, 0, 1920, 1080)},            // no larger than the screen
        {std::nullopt, {QRect(0, 0, 800, 500)}, QRect(-30, -30, 860, 560)},          // no smaller than the minimum
    };
    // The remembered x, or -1 when there is none, tells a failing case apart; a frame off every
    // screen is centred at its own size, so 900 × 600 goes to (510, 240).
    for (const auto& c : cases)
        EXPECT_EQ(placeWindow(c.remembered, c.screens, size, minimum), c.placed)
            << (c.remembered ? c.remembered->x() : -1);
}

TEST(WindowFrame, FramesAreKeptAsText)
{
    EXPECT_EQ(frameText(QRect(-10, 20, 1080, 700)), QString("-10 20 1080 700"));
    EXPECT_EQ(frameFromText("-10 20 1080 700"), QRect(-10, 20, 1080, 700));
    // Rejected are empty text, three or five numbers, words, a zero width, a negative height and
    // commas as separators.
    for (const char* bad : {"", "1 2 3", "1 2 3 4 5", "a b c d", "0 0 0 700", "0 0 1080 -1", "1,2,3,4"})
        EXPECT_EQ(frameFromText(bad), std::nullopt) << bad;
}
