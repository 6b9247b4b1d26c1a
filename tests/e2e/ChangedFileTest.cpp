// The program playing a file that the user changes while it plays: written over or cut to nothing, the video is
// reported as stopped, in the log with its name, and a playlist goes on with its next video; replaced by a rename or
// deleted, it plays on as it was.
#include "tests/e2e/ProgramFixture.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace dp::test {
namespace {

const QColor red(200, 40, 40);

class ChangedFileTest : public ProgramFixture {
protected:
    // A copy of the moving clip, named live.mp4, in the home.
    static QString liveCopy(const ProgramHome& home)
    {
        const QString path = home.home() + QStringLiteral("/live.mp4");
        EXPECT_TRUE(QFile::copy(movingClip(), path));
        return path;
    }

    static bool waitForLogLine(DriftpaneProcess& program, const QString& line)
    {
        return waitUntil([&] { return program.errorOutput().contains(line); }, changeTimeoutMs);
    }
};

struct UnreadableCase {
    const char* name;
    std::function<QByteArray(qint64 size)> newContents;
    const char* logLine;
};

class UnreadableFileTest : public ChangedFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, aPlayingFileThatCanNoLongerBeReadIsReportedAndItsPictureStands)
{
    ProgramHome home;
    const QString live = liveCopy(home);
    auto program = launchPlaying(home, {live});
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(overwriteInPlace(live, GetParam().newContents(QFileInfo(live).size())));
    EXPECT_TRUE(waitForLogLine(*program, QString::fromUtf8(GetParam().logLine)))
        << program->errorOutput().toStdString();
    EXPECT_TRUE(screen.waitUntilStill(changeTimeoutMs));
    EXPECT_FALSE(looksEmpty(screen.picture())) << "the last picture stays";
    quit(*program);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UnreadableFileTest,
    ::testing::Values(
        UnreadableCase{"overwrittenWithNoise", noise,
                       "Driftpane: \xe2\x80\x9clive\xe2\x80\x9d stopped playing: The video could not be decoded."},
        UnreadableCase{"truncatedToNothing", [](qint64) { return QByteArray(); },
                       "Driftpane: \xe2\x80\x9clive\xe2\x80\x9d stopped playing: The file could not be read."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangedFileTest, aPlaylistGoesOnWithItsNextVideoWhenThePlayingOneIsWrittenOver)
{
    ProgramHome home;
    const QString live = liveCopy(home);
    ClipSpec blueSpec;
    blueSpec.colour = QColor(40, 60, 210);
    auto program = launchPlaying(home, {live, solidClip(red), clipPath(blueSpec)});
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(overwriteInPlace(live, noise(QFileInfo(live).size())));
    EXPECT_TRUE(screen.waitForColour(red, changeTimeoutMs)) << program->errorOutput().toStdString();
    EXPECT_TRUE(program->errorOutput().contains(QStringLiteral("Driftpane: \u201Clive\u201D stopped playing: ")))
        << program->errorOutput().toStdString();
    quit(*program);
}

TEST_F(ChangedFileTest, aPlayingFileReplacedByARenameOrDeletedPlaysOnAsItWas)
{
    ProgramHome home;
    const QString live = liveCopy(home);
    auto program = launchPlaying(home, {live});
    ASSERT_FALSE(HasFailure());

    // Each step lasts longer than the clip, so that it goes round its loop at least once.
    const QString replacement = live + QStringLiteral(".part");
    ASSERT_TRUE(QFile::copy(solidClip(red), replacement));
    ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(live).constData()), 0);
    EXPECT_TRUE(screen.keepsMoving(6000)) << "stopped once its file was replaced";
    EXPECT_FALSE(showsColour(screen.picture(), red)) << "shows the file that took its name";

    ASSERT_TRUE(QFile::remove(live));
    EXPECT_TRUE(screen.keepsMoving(6000)) << "stopped once its file was deleted";
    EXPECT_FALSE(program->errorOutput().contains(QStringLiteral("stopped playing")))
        << program->errorOutput().toStdString();
    quit(*program);
}

} // namespace
} // namespace dp::test
