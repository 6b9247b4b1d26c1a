// The introduction from the outside: shown on a first launch (even a login launch), closing it or "Get Started"
// finishing it, and quitting while it is open not finishing it.
#include "tests/e2e/DesktopSession.h"
#include "tests/e2e/ShellFixture.h"

namespace dp::test {
namespace {

using IntroductionTest = ShellTest;

TEST_F(IntroductionTest, theFirstLaunchOpensTheIntroductionAndClosingItCountsAsFinished)
{
    ProgramHome home;
    forgetIntroduction(home);
    {
        // Even a login launch shows the introduction before it has been done.
        auto program = start(home, DriftpaneProcess::Launch::login);
        const ProgramWindow introduction = waitForIntroduction(*program);
        ASSERT_NE(introduction.id, 0u) << program->errorOutput().toStdString();
        EXPECT_TRUE(introduction.title.trimmed().isEmpty()) << "no title text: " << introduction.title.toStdString();
        EXPECT_FALSE(home.readDefaults().contains(onboardedKey));

        windows.close(introduction.id);
        EXPECT_TRUE(waitUntil([&] { return windows.find(program->pid(), introductionSize).id == 0; }, changeTimeoutMs));
        EXPECT_TRUE(waitUntil([&] { return home.readDefaults().value(onboardedKey) == QJsonValue(true); }, changeTimeoutMs));
        letEventsRun(1000);
        EXPECT_FALSE(dashboardShown(*program)) << "closing it opens nothing";
        EXPECT_TRUE(program->isRunning()) << "the program stays without windows";
        quit(*program);
    }
    {
        auto program = start(home, DriftpaneProcess::Launch::user);
        EXPECT_FALSE(waitForDashboard(*program).isEmpty()) << "later launches open the dashboard";
        EXPECT_EQ(windows.find(program->pid(), introductionSize).id, 0u);
        quit(*program);
    }
}

TEST_F(IntroductionTest, quittingWhileTheIntroductionIsOpenDoesNotFinishIt)
{
    ProgramHome home;
    forgetIntroduction(home);
    auto program = start(home, DriftpaneProcess::Launch::user);
    ASSERT_NE(waitForIntroduction(*program).id, 0u) << program->errorOutput().toStdString();
    quit(*program);
    EXPECT_FALSE(home.readDefaults().contains(onboardedKey));
}

TEST_F(IntroductionTest, getStartedLeadsToTheDashboardOnLiveWallpapers)
{
    ProgramHome home;
    forgetIntroduction(home);
    auto program = start(home, DriftpaneProcess::Launch::user);
    const ProgramWindow introduction = waitForIntroduction(*program);
    ASSERT_NE(introduction.id, 0u) << program->errorOutput().toStdString();
    const QRect area = introduction.geometry;
    QRect button;
    ASSERT_TRUE(waitUntil([&] { return !(button = mainButton(bigProbe.grab(area))).isEmpty(); }, changeTimeoutMs));

    // Continue four times, then Get Started.
    for (int page = 0; page < 5; ++page) {
        const QImage before = bigProbe.grab(area);
        ASSERT_TRUE(click(bigDisplay.name(), area.topLeft() + button.center())) << page;
        if (page == 4)
            break;
        ASSERT_TRUE(waitUntil([&] { return bigProbe.grab(area) != before; }, changeTimeoutMs)) << page;
        // The page settles (the wallpaper around the window may well be moving).
        ASSERT_TRUE(waitUntil([&] {
            const QImage a = bigProbe.grab(area);
            letEventsRun(ScreenWatch::gapMs);
            return bigProbe.grab(area) == a;
        }, changeTimeoutMs)) << page;
        ASSERT_TRUE(waitUntil([&] { return !(button = mainButton(bigProbe.grab(area))).isEmpty(); }, changeTimeoutMs));
    }
    const QRect content = waitForDashboard(*program);
    ASSERT_FALSE(content.isEmpty()) << program->errorOutput().toStdString();
    EXPECT_TRUE(waitForSelectedRow(content, 1)) << "Live Wallpapers";
    EXPECT_EQ(windows.find(program->pid(), introductionSize).id, 0u);
    EXPECT_EQ(home.readDefaults().value(onboardedKey), QJsonValue(true));
    quit(*program);
}

namespace motif {
constexpr quint32 functionsGiven = 0x1, decorationsGiven = 0x2;
// Bit 0 of either field: every one but those the other bits name.
constexpr quint32 all = 0x1;
constexpr quint32 minimizeFunction = 0x8, maximizeFunction = 0x10, closeFunction = 0x20, everyFunction = 0x3e;
constexpr quint32 minimizeButton = 0x20, maximizeButton = 0x40, everyDecoration = 0x7e;
} // namespace motif

// The functions and decorations a window asks for with its Motif hints, as a window manager makes them out: a field
// the flags leave out asks for every one, and a field with the "all" bit for every one but those it names.
struct MotifRequest {
    quint32 functions;
    quint32 decorations;
};
MotifRequest motifRequest(quint32 flags, quint32 functions, quint32 decorations)
{
    const auto asked = [](bool given, quint32 field, quint32 every) {
        if (!given)
            return every;
        return (field & motif::all) ? every & ~field : field & every;
    };
    return {asked(flags & motif::functionsGiven, functions, motif::everyFunction),
            asked(flags & motif::decorationsGiven, decorations, motif::everyDecoration)};
}

// Whether the title bar of a frame (the strip above the window inside it) shows no text: every row of its middle
// is one colour.
bool titleBarIsBlank(const QImage& titleBar)
{
    for (int y = 0; y < titleBar.height(); ++y)
        for (int x = titleBar.width() / 5; x < titleBar.width() * 4 / 5; ++x)
            if (titleBar.pixel(x, y) != titleBar.pixel(titleBar.width() / 5, y))
                return false;
    return true;
}

TEST_F(IntroductionTest, underOpenboxItsTitleBarShowsNoTitleAndItAsksForACloseButtonOnly)
{
    WindowManager manager(bigDisplay.name(), bus.address());
    ASSERT_TRUE(manager.start()) << "could not start openbox (scripts/setup installs it)";
    ASSERT_TRUE(manager.waitUntilManaging(startTimeoutMs));
    ProgramHome home;
    forgetIntroduction(home);
    auto program = start(home, DriftpaneProcess::Launch::user);
    const ProgramWindow introduction = waitForIntroduction(*program);
    ASSERT_NE(introduction.id, 0u) << program->errorOutput().toStdString();

    QRect titleBar;
    ASSERT_TRUE(waitUntil([&] {
        const QRect frame = windows.frame(introduction.id);
        titleBar = QRect(frame.left(), frame.top(), frame.width(), introduction.geometry.top() - frame.top());
        return titleBar.height() > 8;
    }, changeTimeoutMs)) << "openbox gives it a title bar";
    letEventsRun(500);
    EXPECT_TRUE(titleBarIsBlank(bigProbe.grab(titleBar.adjusted(0, 3, 0, -3))));

    // Motif hints, read as a window manager reads them: it may be closed, but neither minimised nor maximised.
    const std::vector<quint32> hints = windows.motifHints(introduction.id);
    ASSERT_EQ(hints.size(), 3u);
    const MotifRequest asked = motifRequest(hints[0], hints[1], hints[2]);
    EXPECT_EQ(asked.functions & (motif::minimizeFunction | motif::maximizeFunction), 0u) << hints[1];
    EXPECT_NE(asked.functions & motif::closeFunction, 0u) << "it can be closed: " << hints[1];
    EXPECT_EQ(asked.decorations & (motif::minimizeButton | motif::maximizeButton), 0u) << hints[2];
    quit(*program);
}

} // namespace
} // namespace dp::test
