#pragma once

#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/support/DashboardFakes.h"
#include "tests/ui/settings/SettingsGeometry.h"
#include "tests/ui/support/QuickScene.h"

#include <QFont>
#include <gtest/gtest.h>
#include <memory>

namespace dp::test {

// Where the page's pieces are, in a window 850 wide (the dashboard's page beside its sidebar): the tab page is
// 760 wide from x 45, its form's groups from x 65 to 785; a row is 40 tall, its control ending at x 773.
namespace settingsLayout {
// A point on a switch's track left of its knob's place when it is on: the accent when on, the white knob when off.
inline QPoint switchAt(int rowCentre)
{
    return QPoint(745, rowCentre);
}
// Sliders of a page run from x 189 to 711; the thumb's centre is 197 + position × 506.
inline int thumbX(double position)
{
    return 197 + qRound(position * 506);
}
// The value text beside a slider, 52 wide at the row's trailing edge (a longer text reaches out to its left).
inline QRect valueText(int rowCentre)
{
    return QRect(714, rowCentre - 9, 59, 18);
}
// The text of a pop-up menu at a row's trailing edge (the menu is 120 wide, its chevron left out).
inline QRect pickerText(int rowCentre)
{
    return QRect(658, rowCentre - 9, 90, 18);
}
// Option `index` of the menu a picker pops up below itself: 2 below it, inside a margin of 4, 24 a row.
inline QPoint pickerOption(int rowCentre, int index)
{
    return QPoint(700, rowCentre + 12 + 2 + 4 + 12 + 24 * index);
}
} // namespace settingsLayout

// Whether a picture shows `text` in the interface font at `pixelSize` (and `weight`): the shapes its inked pixels
// make are compared with the text drawn anew, so colours and backgrounds don't matter.
bool showsText(const QImage& picture, const QString& text, int pixelSize, int weight = QFont::Normal);
// Whether a picture holds no inked pixels at all (no text, no symbol).
bool showsNoInk(const QImage& picture);

// The shell's switches as a fake: a login item that may refuse (with `refusal`) or stay unapproved, and the
// shortcuts' switch.
struct FakeShellSwitches final : ShellSwitches {
    bool loginRegistered = false;
    bool approvalPending = false;
    std::optional<QString> refusal;
    int loginChanges = 0;
    bool hotkeys = true;

    bool launchAtLogin() const override { return loginRegistered && !approvalPending; }
    std::optional<QString> setLaunchAtLogin(bool on) override
    {
        ++loginChanges;
        if (refusal)
            return refusal;
        loginRegistered = on;
        return std::nullopt;
    }
    bool globalHotkeysEnabled() const override { return hotkeys; }
    void setGlobalHotkeysEnabled(bool on) override { hotkeys = on; }
};

// The Settings page over the engine on fakes (stored values given before it opens), in a real window.
class SettingsPage : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the controller again from the stored defaults, as the program does at start, then opens the page (on
    // `openingTab`).
    void reopenWith(const QJsonObject& stored);
    void open();
    void selectTab(int index);
    // Lets the page take every change and stop moving, with the pointer out of the way.
    void settle();
    QColor pixel(QPoint at) { return scene->pixel(at); }
    bool switchIsOn(int rowCentre);
    bool switchIsOff(int rowCentre);
    // Whether the value text beside the slider of a row reads `text`.
    bool valueReads(int rowCentre, const QString& text);
    // Whether the slider of a row has its thumb at `position` (0 … 1 of its track).
    bool thumbAt(int rowCentre, double position);
    // Whether the pop-up menu of a row shows `text` (an empty text: no option at all).
    bool pickerReads(int rowCentre, const QString& text);
    // Real clicks: the switch of a row; a slider's track at `position`; option `index` of a row's pop-up menu.
    void clickSwitch(int rowCentre);
    void clickSlider(int rowCentre, double position);
    void choose(int rowCentre, int index);
    double stored(const QString& key) { return defaults().value(key).toDouble(); }
    MemoryUserDefaults& defaults() { return fakes.fixture.fakes.defaults; }

    // The tab the page is shown on once it opens (0 General … 4 About); a fixture of one tab sets it.
    int openingTab = 0;
    DashboardFakes fakes;
    FakeShellSwitches switches;
    std::unique_ptr<QuickScene> scene;
};

} // namespace dp::test
