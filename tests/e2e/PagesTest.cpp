// The dashboard's video pages used with the mouse on the program's screen, judged by the wallpaper around the
// dashboard: a click on a Library card plays that video, and a drag of Now Playing's scrubber moves the wallpaper
// to where it was let go.
#include "tests/e2e/ShellFixture.h"
#include "tests/ui/pages/PagesGeometry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>
#include <cstdio>

namespace dp::test {
namespace {

// A point of the wallpaper left of the dashboard, which the screen centres.
const QPoint wallpaperPoint(100, 540);

const QColor red(200, 40, 40);
const QColor blue(40, 80, 200);

using namespace pages;

// A clip of `first` for `halfSeconds`, then of `second` for as long; made once in the fixture folder.
QString twoHalvesClip(QColor first, QColor second, int halfSeconds)
{
    const QString path = QDir(fixtureDirectory())
                             .filePath(QStringLiteral("halves-%1-%2-%3.mp4")
                                           .arg(first.name().mid(1), second.name().mid(1))
                                           .arg(halfSeconds));
    if (QFileInfo::exists(path))
        return path;
    const QString temporary = QDir(fixtureDirectory())
                                  .filePath(QStringLiteral(".tmp-%1-halves.mp4")
                                                .arg(QUuid::createUuid().toString(QUuid::Id128)));
    const QString source = QStringLiteral("color=c=0x%1:s=320x180:r=15:d=%2,"
                                          "drawbox=x=0:y=0:w=iw:h=ih:c=0x%3:t=fill:enable='gte(t,%4)'")
                               .arg(first.name().mid(1))
                               .arg(2 * halfSeconds)
                               .arg(second.name().mid(1))
                               .arg(halfSeconds);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // A key frame each second, so that a seek shows the picture of its own second.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source, QStringLiteral("-c:v"),
                  QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("fast"),
                  QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("15"),
                  QStringLiteral("-f"), QStringLiteral("mp4"), temporary});
    const bool made = ffmpeg.waitForFinished(300'000) && ffmpeg.exitStatus() == QProcess::NormalExit
                      && ffmpeg.exitCode() == 0;
    EXPECT_TRUE(made) << "ffmpeg failed: " << ffmpeg.readAll().toStdString();
    if (!made || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(temporary);
    return path;
}

class PagesTest : public ShellTest {
protected:
    QRect content;

    // Starts the program as the user does, with `files`, and waits for its dashboard.
    std::unique_ptr<DriftpaneProcess> start(const ProgramHome& home, const QStringList& files)
    {
        auto program = ShellTest::start(home, DriftpaneProcess::Launch::user, files);
        content = waitForDashboard(*program);
        EXPECT_FALSE(content.isEmpty()) << program->errorOutput().toStdString();
        return program;
    }
    QPoint onScreen(QPoint inView) const { return content.topLeft() + inView; }
    bool wallpaperShows(QColor colour) const { return isCloseTo(bigProbe.pixelColor(wallpaperPoint), colour, 24); }
    bool waitForWallpaper(QColor colour, int timeoutMs = changeTimeoutMs)
    {
        return waitUntil([&] { return wallpaperShows(colour); }, timeoutMs);
    }
    // Clicks sidebar row `row`; what the page then shows is waited for by the test.
    void openSection(int row) { ASSERT_TRUE(click(bigDisplay.name(), onScreen(dashboard::rowPoint(row)))); }
    // The first row of column `x` of the root view below the header that shows `colour`; -1 if none.
    int rowShowing(const QImage& view, int x, QColor colour) const
    {
        for (int y = 90; y < view.height(); ++y)
            if (isCloseTo(view.pixelColor(x, y), colour, 12))
                return y;
        return -1;
    }
};

TEST_F(PagesTest, clickingALibraryCardPlaysThatVideoAsTheWallpaper)
{
    ProgramHome home;
    auto program = start(home, {solidClip(red)});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitForWallpaper(red, startTimeoutMs)) << program->errorOutput().toStdString();

    // Launched again with another video: the running program plays it and keeps both in its library.
    DriftpaneProcess second(home, where());
    ASSERT_TRUE(second.start({solidClip(blue)}, DriftpaneProcess::Launch::user));
    EXPECT_TRUE(second.waitForExit(startTimeoutMs));
    ASSERT_TRUE(waitForWallpaper(blue)) << program->errorOutput().toStdString();

    openSection(2);
    // The first video's card, with its still, in one of the first two columns.
    QPoint card;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage view = bigProbe.grab(content);
            for (int column : {0, 1})
                if (const int y = rowShowing(view, cardMiddle(column), red); y >= 0) {
                    card = QPoint(cardMiddle(column), y + 30);
                    return true;
                }
            return false;
        },
        changeTimeoutMs))
        << "no card shows the red video's still";
    EXPECT_TRUE(wallpaperShows(blue));

    ASSERT_TRUE(click(bigDisplay.name(), onScreen(card)));
    EXPECT_TRUE(waitForWallpaper(red)) << "the wallpaper shows "
                                       << qPrintable(bigProbe.pixelColor(wallpaperPoint).name());
    quit(*program);
}

TEST_F(PagesTest, draggingTheScrubberMovesTheWallpaperToWhereItIsLetGo)
{
    // A minute of red, then a minute of blue: playing from the start, the wallpaper stays red long past the drag.
    const QString clip = twoHalvesClip(red, blue, 60);
    ProgramHome home;
    auto program = start(home, {clip});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitForWallpaper(red, startTimeoutMs)) << program->errorOutput().toStdString();

    openSection(0);
    // The hero (the first thing below the header), then the transport card below it, its scrubber 23 down.
    int scrubberY = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage view = bigProbe.grab(content);
            const int heroTop = firstRowOffBackground(view, contentMiddle, 100, 3);
            const int cardTop = heroTop > 0 ? firstRowOffBackground(view, contentMiddle, heroTop + 262, 3) : -1;
            scrubberY = cardTop > 0 ? cardTop + 16 + 7 : -1;
            return scrubberY > 0 && scrubberY < view.height()
                   && isCloseTo(view.pixelColor(contentLeft + 16 + 1, scrubberY), QColor(255, 255, 255), 40);
        },
        changeTimeoutMs))
        << "no transport card with its scrubber";

    const int x0 = contentLeft + 16;
    const int width = contentRight - contentLeft - 32;
    ASSERT_TRUE(wallpaperShows(red)) << "the clip reached its second half before the drag";
    ASSERT_TRUE(moveMouse(bigDisplay.name(), onScreen(QPoint(x0 + 1, scrubberY))));
    ASSERT_TRUE(pressButton(bigDisplay.name()));
    ASSERT_TRUE(moveMouse(bigDisplay.name(), onScreen(QPoint(x0 + width / 2, scrubberY))));
    ASSERT_TRUE(moveMouse(bigDisplay.name(), onScreen(QPoint(x0 + width * 3 / 4, scrubberY))));
    ASSERT_TRUE(releaseButton(bigDisplay.name()));
    EXPECT_TRUE(waitForWallpaper(blue)) << "the wallpaper shows "
                                        << qPrintable(bigProbe.pixelColor(wallpaperPoint).name());
    quit(*program);
}

} // namespace
} // namespace dp::test
