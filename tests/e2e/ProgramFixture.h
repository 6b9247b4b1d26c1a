#pragma once

#include "tests/e2e/DriftpaneProcess.h"
#include "tests/e2e/ProgramHome.h"
#include "tests/e2e/ScreenWatch.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/VideoClips.h"
#include "tests/support/WaitUntil.h"

#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace dp::test {

const QString selectionKey = QStringLiteral("driftpane_current_selection_v3");

// Generous limits: the program under test is the sanitizer build, on a machine that may be busy.
constexpr int startTimeoutMs = 30000;
constexpr int changeTimeoutMs = 15000;

// A clip of one colour; the screen shows that colour all over while it plays.
inline QString solidClip(QColor colour)
{
    ClipSpec spec;
    spec.colour = colour;
    spec.size = QSize(320, 180);
    spec.seconds = 2;
    return clipPath(spec);
}

// A clip whose picture changes with every frame.
inline QString movingClip()
{
    ClipSpec spec;
    spec.picture = ClipSpec::Picture::moving;
    spec.size = QSize(320, 180);
    spec.seconds = 4;
    return clipPath(spec);
}

// SIGTERM (or another signal); the program must end by itself with status 0. (How long quitting takes is measured
// by bench/wallpaper_bench.)
inline void quitProgram(DriftpaneProcess& program, int signal = SIGTERM)
{
    program.sendSignal(signal);
    EXPECT_TRUE(program.waitForExit(20000)) << "the program did not quit";
    EXPECT_TRUE(program.exitedCleanly())
        << program.exitDescription().toStdString() << "\n" << program.errorOutput().toStdString();
}

// A screen of the test's own (16:9, like the clips) with a probe reading it back, and a private bus standing in
// for both the session and the system bus. The program is started by each test.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isRunning()) << "Xvfb could not be started";
        ASSERT_TRUE(probe.isConnected()) << "could not connect to the virtual screen";
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon could not be started";
        ASSERT_TRUE(QFileInfo::exists(DriftpaneProcess::programPath()))
            << "no program at " << DriftpaneProcess::programPath().toStdString()
            << " (ctest sets DRIFTPANE_BIN_DIR and DRIFTPANE_BUNDLE_DIR)";
    }

    ProgramSurroundings surroundings() const { return {display.name(), bus.address(), bus.address()}; }

    std::unique_ptr<DriftpaneProcess> launch(const ProgramHome& home, const QStringList& files = QStringList())
    {
        return launch(home, files, surroundings());
    }
    static std::unique_ptr<DriftpaneProcess> launch(const ProgramHome& home, const QStringList& files,
                                                    const ProgramSurroundings& where)
    {
        auto program = std::make_unique<DriftpaneProcess>(home, where);
        EXPECT_TRUE(program->start(files)) << "could not start " << DriftpaneProcess::programPath().toStdString();
        return program;
    }

    // Starts the program on a moving clip (or the files given, the first one moving) and waits until the screen
    // moves.
    std::unique_ptr<DriftpaneProcess> launchPlaying(const ProgramHome& home,
                                                    const QStringList& files = QStringList{movingClip()})
    {
        auto program = launch(home, files);
        EXPECT_TRUE(screen.waitUntilNotEmpty(startTimeoutMs) && screen.waitUntilMoving(changeTimeoutMs))
            << program->errorOutput().toStdString();
        return program;
    }

    static void quit(DriftpaneProcess& program, int signal = SIGTERM) { quitProgram(program, signal); }

    PrivateDisplay display{QSize(640, 360)};
    ScreenProbe probe{display.name()};
    ScreenWatch screen{probe};
    PrivateBus bus;
};

} // namespace dp::test
