/*
 * Holds the introduction's pages in one function-local static array, which is built on first call
 * and returned by reference for the rest of the program. Each page names a symbol, a title, a
 * two-line text and a pair of colours from the palette above.
 */
#include "ui/onboarding/OnboardingPages.h"

namespace dp {

namespace {

// The desktop's standard named colours, as they look in the dark appearance.
const QColor blue(10, 132, 255);
const QColor purple(191, 90, 242);
const QColor pink(255, 55, 95);
const QColor cyan(100, 210, 255);
const QColor orange(255, 159, 10);
const QColor green(50, 215, 75);
const QColor mint(102, 212, 207);

} // namespace

const std::array<OnboardingPage, onboardingPageCount>& onboardingPages()
{
    // A function-local static is built once, on first use, and C++11 makes its initialisation
    // thread-safe. The array's length is onboardingPageCount, so a sixth entry would not compile
    // until that count is raised.
    static const std::array<OnboardingPage, onboardingPageCount> pages{{
        {QStringLiteral("sparkles.tv.fill"), QStringLiteral("Welcome to Driftpane"),
         QStringLiteral("Set any video as your live desktop wallpaper.\nBeautiful, smooth, and built for Linux."), blue,
         purple},
        {QStringLiteral("film.stack.fill"), QStringLiteral("Your Videos, Your Desktop"),
         QStringLiteral("Drop in any MP4, MOV or M4V \u2014 up to 4K and beyond \u2014\nand watch your desktop come alive."),
         purple, pink},
        {QStringLiteral("leaf.fill"), QStringLiteral("Easy on Your Battery"),
         QStringLiteral("Driftpane pauses by itself when the screen is locked,\nasleep, or when a window covers the desktop."),
         cyan, blue},
        {QStringLiteral("wand.and.stars"), QStringLiteral("Effects & Controls"),
         QStringLiteral("Moods, blur, tint, playlists and schedules.\nIt lives in your system tray, out of the way."),
         orange, pink},
        {QStringLiteral("sparkle"), QStringLiteral("Ready to Go"),
         QStringLiteral("Pick a wallpaper from the gallery or open your own.\nYour desktop will never be the same."), green,
         mint},
    }};
    return pages;
}

} // namespace dp
