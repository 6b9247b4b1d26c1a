// The Automation tab by real clicks: the hour pickers shown only while the schedule is on, hours stored outside
// the day, the idle delay's steps, and Reset All Settings with its warning answered by the mouse.
#include "tests/ui/settings/screen/SettingsPage.h"
#include "ui/settings/ResetConfirmation.h"
#include "ui/settings/SettingsFormatters.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QWindow>
#include <cmath>

using namespace dp;
using namespace dp::test;

namespace {

// Vertical centres of the rows in the page's coordinates, 40 apart.
constexpr int scheduleRow = 370;
constexpr int fromRow = 410;
constexpr int untilRow = 450;
// The idle rows while the schedule's pickers are hidden, and shown.
constexpr int idleRow = 453;
constexpr int afterRow = 493;
// "Reset All Settings…" with the pickers and the After row shown.
const QPoint resetAll(150, 633);

struct AutomationTab : SettingsPage {
    // Opens on tab index 3, Automation.
    AutomationTab() { openingTab = 3; }
    // Looks for the word "From" in a 50 by 18 strip at the From row's label, which shows only
    // while the schedule's pickers are visible.
    bool showsFrom() { return showsText(scene->grab(QRect(72, fromRow - 9, 50, 18)), QStringLiteral("From"), 13); }
    // The warning's button titled `title`, once the warning is on the screen.
    QPushButton* warningButton(const QString& title)
    {
        QPushButton* found = nullptr;
        // Each poll scans every top-level widget for a visible message box with a visible button
        // of exactly this title; nullptr comes back if none appears in time.
        waitUntil([&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
                    for (QPushButton* button : box->findChildren<QPushButton*>())
                        if (button->text() == title && button->isVisible())
                            found = button;
            return found != nullptr;
        });
        return found;
    }
    // Answers the warning with a real click on its button.
    void answer(const QString& title)
    {
        QPushButton* button = warningButton(title);
        ASSERT_NE(button, nullptr);
        QWidget* box = button->window();
        // Waits until the box's window is on screen before clicking, so the click lands on a drawn
        // button.
        ASSERT_TRUE(waitUntil([&] { return box->windowHandle() && box->windowHandle()->isExposed(); }));
        // A real click at the button's centre, mapped to screen coordinates.
        scene->click(button->mapToGlobal(button->rect().center()));
        // The box must close before the test reads the stored settings.
        ASSERT_TRUE(waitUntil([&] { return !box->isVisible(); }));
        settle();
    }
};

} // namespace

TEST_F(AutomationTab, FromAndUntilShowOnlyWhileTheScheduleIsOnWithTheStoredHours)
{
    EXPECT_FALSE(showsFrom());
    clickSwitch(scheduleRow);
    // The switch's click is stored at once as scheduleEnabled.
    EXPECT_TRUE(defaults().value("scheduleEnabled").toBool());
    EXPECT_TRUE(scene->waitFor([&](const QImage&) { return showsFrom(); }));
    // With nothing stored the pickers read 9 and 22.
    EXPECT_TRUE(pickerReads(fromRow, hourLabel(9)));
    EXPECT_TRUE(pickerReads(untilRow, hourLabel(22)));

    // Index 6 stores hour 6, since each hour's index is the hour itself.
    choose(untilRow, 6);
    EXPECT_EQ(stored("scheduleEndHour"), 6);
    // Turning the schedule off and on again hides and reshows the pickers; they come back with the
    // stored 9 and 6.
    clickSwitch(scheduleRow);
    EXPECT_TRUE(scene->waitFor([&](const QImage&) { return !showsFrom(); }));
    clickSwitch(scheduleRow);
    EXPECT_TRUE(pickerReads(fromRow, hourLabel(9)));
    EXPECT_TRUE(pickerReads(untilRow, hourLabel(6)));
}

TEST_F(AutomationTab, AStoredHourOutsideTheDaySelectsNoHourUntilOneIsChosen)
{
    // 30 and -2 are no hours of the day, so both pickers show no selection while the stored values
    // stay as they were.
    reopenWith({{"scheduleEnabled", true}, {"scheduleStartHour", 30}, {"scheduleEndHour", -2}});
    EXPECT_TRUE(pickerReads(fromRow, QString()));
    EXPECT_TRUE(pickerReads(untilRow, QString()));
    EXPECT_EQ(stored("scheduleStartHour"), 30);

    // Choosing an hour replaces the out-of-day value.
    choose(fromRow, 7);
    EXPECT_EQ(stored("scheduleStartHour"), 7);
    EXPECT_TRUE(pickerReads(fromRow, hourLabel(7)));
}

TEST_F(AutomationTab, AnIdleDelayOffTheStepsShowsWholeMinutesAndAClickPutsItOnThem)
{
    // 65 seconds is off the 10 second steps: the text truncates to 1 min while the stored 65 stays
    // until the slider is touched.
    reopenWith({{"idleDim", true}, {"idleDimDelay", 65}});
    EXPECT_TRUE(valueReads(afterRow, QStringLiteral("1 min")));
    EXPECT_EQ(stored("idleDimDelay"), 65);

    // A click at 0.45 of the slider's width stores a value between 250 and 300 that is a whole
    // multiple of 10.
    clickSlider(afterRow, 0.45);
    const double seconds = stored("idleDimDelay");
    EXPECT_GT(seconds, 250);
    EXPECT_LT(seconds, 300);
    EXPECT_EQ(std::fmod(seconds, 10), 0);
    EXPECT_TRUE(valueReads(afterRow, idleDelayDisplay(seconds)));

    // Turning idle dimming off leaves no text in the After row's value area.
    clickSwitch(idleRow);
    EXPECT_TRUE(scene->waitFor([&](const QImage&) { return showsNoInk(scene->grab(settingsLayout::valueText(afterRow))); }));
}

TEST_F(AutomationTab, ResetAllAsksFirstCancelChangesNothingResetPutsEverySettingBack)
{
    reopenWith({{"scheduleEnabled", true}, {"idleDim", true}, {"wallpaperOpacity", 0.5}, {"fpsLimit", 30},
                 {"restoreOnLaunch", false}});
    // A snapshot of every stored setting, compared after Cancel.
    const QJsonObject before = defaults().values();

    scene->click(resetAll);
    answer(QStringLiteral("Cancel"));
    EXPECT_EQ(defaults().values(), before);
    EXPECT_TRUE(showsFrom());

    scene->click(resetAll);
    answer(QStringLiteral("Reset"));
    // A new controller over the same environment reads the settings Reset left stored.
    const WallpaperController fresh(fakes.fixture.environment());
    EXPECT_FALSE(fresh.scheduleEnabled());
    EXPECT_FALSE(fresh.idleDim());
    EXPECT_EQ(fresh.wallpaperOpacity(), 1.0);
    EXPECT_EQ(fresh.fpsLimit(), 0.0);
    EXPECT_TRUE(fresh.restoreOnLaunch());
    EXPECT_TRUE(scene->waitFor([&](const QImage&) { return !showsFrom(); })) << "the schedule's hours are hidden again";
}

TEST_F(AutomationTab, TheWarningTakesEveryClickUntilAnsweredAndOutlivesItsPage)
{
    // Same settings as the test above, minus opacity and restore on launch.
    reopenWith({{"scheduleEnabled", true}, {"idleDim", true}, {"fpsLimit", 30}});
    const QJsonObject before = defaults().values();
    scene->click(resetAll);
    QPushButton* resetButton = warningButton(QStringLiteral("Reset"));
    ASSERT_NE(resetButton, nullptr);
    QPointer<QWidget> box = resetButton->window();
    ASSERT_TRUE(waitUntil([&] { return box->windowHandle() && box->windowHandle()->isExposed(); }));
    // The box's window is transient for the page's view, which keeps it above that window.
    EXPECT_EQ(box->windowHandle()->transientParent(), &scene->view()) << "kept above the page's window";

    // Clicks on the page's window reach nothing: not a tab, not a switch.
    scene->click(settingsLayout::tab(0));
    // The schedule switch's spot on its row, which would turn the schedule off if the click got
    // through.
    scene->click(QPoint(757, scheduleRow));
    settle();
    EXPECT_TRUE(showsFrom()) << "still the Automation tab with the schedule on";
    EXPECT_EQ(defaults().values(), before);
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(box->isVisible());

    // The page is replaced while the warning is up (as the tray's items do) and goes: the warning stays and is still
    // heard.
    const auto* confirmation = scene->root()->findChild<ResetConfirmation*>();
    ASSERT_NE(confirmation, nullptr);
    // The page is the confirmation's parent; the QPointer turns null once the page is deleted.
    QPointer<QObject> page = confirmation->parent();
    ASSERT_FALSE(page.isNull());
    // Switching to the General tab replaces the Automation page.
    scene->root()->setProperty("tab", QStringLiteral("General"));
    settle();
    // Runs deletions queued with deleteLater now, so the page is gone before the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull()) << "the Automation tab is gone";
    // The box must outlive its page, stay visible and still carry out Reset.
    ASSERT_FALSE(box.isNull()) << "the warning went with its page";
    EXPECT_TRUE(box->isVisible());
    answer(QStringLiteral("Reset"));
    const WallpaperController fresh(fakes.fixture.environment());
    EXPECT_FALSE(fresh.scheduleEnabled());
    EXPECT_FALSE(fresh.idleDim());
    EXPECT_EQ(fresh.fpsLimit(), 0.0);
}
