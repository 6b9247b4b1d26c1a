// The Settings page's frame: the title, the tab bar and its looks, the tab page's width, what a still page draws,
// and that opening the tabs writes no setting.
#include "tests/ui/settings/screen/SettingsPage.h"

#include <QJsonObject>

using namespace dp;
using namespace dp::test;
using namespace dp::test::settingsLayout;

namespace {

// The left end of each tab's capsule, and a point of its fill above its symbol and title.
constexpr int capsuleLeft[] = {30, 129, 236, 315, 440};
// A point 14 px into a capsule at y 96, above its symbol and title, where only the capsule's fill
// shows.
QPoint fillPoint(int tab)
{
    return QPoint(capsuleLeft[tab] + 14, 96);
}
// The capsule's symbol and title.
QRect labelArea(int tab)
{
    // A label ends 6 px before the next capsule; the last ends at 521. For tab 1 this gives a rect
    // from x 139, 230 − 129 − 20 = 81 wide.
    const int right = tab + 1 < 5 ? capsuleLeft[tab + 1] - 6 : 521;
    return QRect(capsuleLeft[tab] + 10, 99, right - capsuleLeft[tab] - 20, 13);
}

// Opens on the default tab 0, since it leaves `openingTab` unchanged.
struct Frame : SettingsPage {
    // The page's background beside the tab bar.
    QColor barBackground() { return pixel(QPoint(10, 96)); }
    // A selected tab has a white fill within 2 and dark label ink, with its darkest grey under 40.
    bool tabLooksSelected(int tab)
    {
        int darkest = 255;
        const QImage label = scene->grab(labelArea(tab));
        for (int y = 0; y < label.height(); ++y)
            for (int x = 0; x < label.width(); ++x)
                darkest = std::min(darkest, qGray(label.pixel(x, y)));
        return isCloseTo(pixel(fillPoint(tab)), Qt::white, 2) && darkest < 40;
    }
    // An unselected tab's fill is white at 0.08 over the bar's background, and its brightest label
    // pixel is white at 0.8 over that fill, within 12.
    bool tabLooksUnselected(int tab)
    {
        const QColor fill = whiteOver(0.08, barBackground());
        QColor brightest = fill;
        const QImage label = scene->grab(labelArea(tab));
        for (int y = 0; y < label.height(); ++y)
            for (int x = 0; x < label.width(); ++x)
                if (qGray(label.pixel(x, y)) > qGray(brightest.rgb()))
                    brightest = label.pixelColor(x, y);
        return isCloseTo(pixel(fillPoint(tab)), fill, 2) && isCloseTo(brightest, whiteOver(0.8, fill), 12);
    }
    // Returns −1 when no tab looks selected, −2 when more than one does, and −3 at once when any
    // tab looks neither selected nor unselected.
    int selectedTab()
    {
        int selected = -1;
        for (int tab = 0; tab < 5; ++tab) {
            if (tabLooksSelected(tab))
                selected = selected == -1 ? tab : -2;
            else if (!tabLooksUnselected(tab))
                return -3;
        }
        return selected;
    }
};

} // namespace

TEST_F(Frame, TheTitleAndFiveTabsWithGeneralSelectedBlackOnWhite)
{
    EXPECT_TRUE(showsText(scene->grab(QRect(26, 40, 150, 44)), QStringLiteral("Settings"), 28, QFont::Bold));
    EXPECT_EQ(selectedTab(), 0);
    const QStringList titles{"General", "Playback", "Look", "Automation", "About"};
    for (int tab = 0; tab < 5; ++tab) {
        // The first 16 px of the label area are skipped so only the title is compared, not the
        // symbol.
        const QRect title = labelArea(tab).adjusted(16, 0, 0, 0);
        EXPECT_TRUE(showsText(scene->grab(title), titles[tab], 12, QFont::DemiBold)) << tab;
    }
    EXPECT_TRUE(showsNoInk(scene->grab(QRect(530, 92, 310, 28)))) << "nothing after the five tabs";
}

TEST_F(Frame, ATabIsChosenByAClickAnywhereOnItsCapsule)
{
    // Clicking 4 px inside the capsule's left edge shows that the rounded end is also clickable.
    scene->click(QPoint(capsuleLeft[2] + 4, 105)); // Look, at the capsule's rounded end
    EXPECT_TRUE(scene->waitFor([&](const QImage&) { return selectedTab() == 2; }));
    // The Look tab's "Mood" heading confirms the page below switched, not just the capsule.
    EXPECT_TRUE(showsText(scene->grab(QRect(70, 143, 60, 20)), QStringLiteral("Mood"), 13, QFont::DemiBold));

    // The About tab is checked by its large bold title text.
    selectTab(4);
    EXPECT_EQ(selectedTab(), 4);
    EXPECT_TRUE(showsText(scene->grab(QRect(300, 322, 250, 44)), QStringLiteral("Driftpane"), 30, QFont::Bold));
    selectTab(0);
    EXPECT_EQ(selectedTab(), 0);
}

TEST_F(Frame, OnAWideDashboardTheTabPageStays760WideAndCentredWhileTitleAndTabsStayLeft)
{
    scene->view().resize(1270, 1050);
    // The tab page: (1270 - 20 - 760) / 2 + 10 = 255 from the left; its groups 20 further in, 720 wide.
    const QPoint groupTopLeft(275, 168);
    // The group's edge columns at x 275 and 275 + 719 are white at 0.07 over the outside colour,
    // its inside is white at 0.05, and x 997 matches the outside, so the group is 720 wide and
    // starts at 275.
    EXPECT_TRUE(scene->waitFor([&](const QImage&) {
        const QColor outside = pixel(groupTopLeft + QPoint(-3, 20));
        return isCloseTo(pixel(groupTopLeft + QPoint(0, 20)), whiteOver(0.07, outside), 2) &&
               isCloseTo(pixel(groupTopLeft + QPoint(3, 20)), whiteOver(0.05, outside), 2) &&
               isCloseTo(pixel(groupTopLeft + QPoint(719, 20)), whiteOver(0.07, outside), 2) &&
               isCloseTo(pixel(groupTopLeft + QPoint(722, 20)), outside, 2);
    }));
    // Only the tab page moves to the centre; the title and the tab bar keep their places at the
    // left.
    EXPECT_TRUE(showsText(scene->grab(QRect(26, 40, 150, 44)), QStringLiteral("Settings"), 28, QFont::Bold));
    EXPECT_EQ(selectedTab(), 0);
}

TEST_F(Frame, AStillPageDrawsNothing)
{
    // A page that kept moving would never rest for a second; one at rest draws no further frame.
    for (int tab = 0; tab < 5; ++tab) {
        selectTab(tab);
        // Each tab must first come to rest within a second; then a further second must pass
        // without drawing a single frame.
        EXPECT_TRUE(scene->waitUntilStill(1000)) << tab;
        EXPECT_EQ(scene->framesDrawnWithin(1000), 0) << tab;
    }
}

TEST_F(Frame, OpeningEveryTabWithStoredValuesOutOfRangeWritesNothing)
{
    // At least one out-of-range or unmatched value is stored for each tab, so every page meets
    // values it must clamp or leave without a choice.
    reopenWith({{"wallpaperVolume", 7},           {"isMuted", false},        {"wallpaperBrightness", -3},
                {"fpsLimit", 25},                 {"videoFitMode", "Zoom"},  {"playbackSpeedRaw", 3},
                {"scheduleEnabled", true},        {"scheduleStartHour", 30}, {"scheduleEndHour", -2},
                {"idleDim", true},                {"idleDimDelay", 65},      {"playlistIntervalMinutes", 0.5},
                {"tintColorHex", "#0a0a14"},      {"tintIntensity", 0.25},   {"blurAmount", 1e300}});
    const int writes = defaults().writeCount();
    const QJsonObject stored = defaults().values();
    // Two rounds, so each page is also opened again after the others have been shown.
    for (int round = 0; round < 2; ++round)
        for (int tab = 0; tab < 5; ++tab)
            selectTab(tab);
    EXPECT_EQ(defaults().writeCount(), writes);
    // Both the write count and the stored values must stay the same, so a write that puts back the
    // same value still fails the test.
    EXPECT_EQ(defaults().values(), stored);
}

// Uses the whole dashboard, not the page alone, to test how the section behaves as it is left and
// shown again.
TEST(SettingsInTheDashboard, LeavingTheSectionAndComingBackShowsGeneralAgain)
{
    DashboardFakes fakes;
    // The scene is 1080 wide, so the settings page sits 1080 − 850 = 230 px to the right, as given
    // by `sidebar`.
    QuickScene scene(QSize(1080, 1050));
    ASSERT_TRUE(scene.loadType("Driftpane.Dashboard", "DashboardRoot", fakes.properties())) << scene.errors().toStdString();
    fakes.router.setSection(SidebarSection::settings);
    const QPoint sidebar(230, 0);
    // Look's capsule, then General's, filled white when chosen.
    const QPoint look = sidebar + QPoint(capsuleLeft[2] + 14, 96);
    const QPoint general = sidebar + QPoint(capsuleLeft[0] + 14, 96);
    // General is selected when the section first opens.
    ASSERT_TRUE(scene.waitForColour(general, Qt::white, 2));
    scene.click(look);
    ASSERT_TRUE(scene.waitForColour(look, Qt::white, 2));

    // The test switches to another section and waits for it to settle before coming back.
    fakes.router.setSection(SidebarSection::library);
    ASSERT_TRUE(scene.waitUntilStill());
    fakes.router.setSection(SidebarSection::settings);
    EXPECT_TRUE(scene.waitUntilStill());
    EXPECT_TRUE(isCloseTo(scene.pixel(general), Qt::white, 2));
    // The tolerance of 40 requires Look's fill to be clearly not white, not just slightly off
    // white.
    EXPECT_FALSE(isCloseTo(scene.pixel(look), Qt::white, 40));
}
