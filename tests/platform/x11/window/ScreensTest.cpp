/*
 * Checks X11Screens against the test display's single 1280 by 800 screen, that its list is kept
 * until Qt reports a screen change, and that uuidFromEdid is a stable, upper-case, 36-character
 * function of the EDID bytes.
 */
#include "platform/x11/X11Screens.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace dp {
namespace {

TEST(X11ScreensTest, TheVirtualScreenIsListedWithItsRandROutput)
{
    X11Screens screens;
    const auto list = screens.screens();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].frame, QRect(0, 0, 1280, 800));
    EXPECT_EQ(list[0].backingScale, 1.0);
    EXPECT_NE(list[0].displayID, 0u);
    EXPECT_FALSE(list[0].localizedName.isEmpty());
}

TEST(X11ScreensTest, TheListIsMadeOnceAndAgainOnlyAfterTheScreensChange)
{
    X11Screens screens;
    const auto first = screens.screens();
    // The second call gives the kept list, so listsMade stays at 1.
    EXPECT_EQ(screens.screens(), first);
    EXPECT_EQ(screens.listsMade(), 1);

    // Whoever is told of the change gets a list made anew.
    int listsWhenTold = 0;
    QObject::connect(&screens, &Screens::parametersChanged, [&] {
        screens.screens();
        listsWhenTold = screens.listsMade();
    });
    // Emitting Qt's signal directly makes X11Screens report a change; the direct connection runs
    // the handler before emit returns, so listsWhenTold is set by the next line.
    emit qGuiApp->primaryScreenChanged(QGuiApplication::primaryScreen());
    EXPECT_EQ(listsWhenTold, 2);
    EXPECT_EQ(screens.screens(), first);
    EXPECT_EQ(screens.listsMade(), 2);
}

TEST(X11ScreensTest, TheSameEdidAlwaysGivesTheSameUpperCaseUuid)
{
    const QByteArray edid("\x00\xff\xff\xff\xff\xff\xff\x00\x10\xac", 10);
    const QString uuid = uuidFromEdid(edid);
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_EQ(uuid, uuid.toUpper());
    EXPECT_EQ(uuidFromEdid(edid), uuid);
    // One extra byte must give a different UUID.
    EXPECT_NE(uuidFromEdid(edid + "x"), uuid);
}

} // namespace
} // namespace dp
