// The program as a whole: it plays what it is given, quits in order on SIGTERM keeping its selection, shows the
// same video at the next launch, hands a later launch's files to the running one, and reports files that are not
// videos.
#include "tests/e2e/ProgramFixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace dp::test {
namespace {

// The defaults key under which the library is kept as a data value whose bytes hold a JSON array
// of entries.
const QString libraryKey = QStringLiteral("driftpane_library_v3");
// Two solid colours far apart in every channel, so a wallpaper showing one clip is told from one
// showing the other.
const QColor red(200, 40, 40);
const QColor blue(40, 60, 210);

// Seconds since 2001-01-01 00:00:00 UTC, the stored dates' origin.
double referenceSecondsNow()
{
    // Milliseconds since the Unix epoch over 1000 give seconds, and the subtraction moves them to
    // the stored origin, so the result compares directly with an entry's addedDate.
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0;
}

QJsonArray storedLibrary(const ProgramHome& home)
{
    // dataValue gives empty bytes when the key is missing; fromJson of those yields a document
    // whose array() is empty, so a missing library reads as size 0 instead of failing here.
    return QJsonDocument::fromJson(home.dataValue(libraryKey)).array();
}

QJsonObject storedSelection(const ProgramHome& home)
{
    // As with the library, a missing selection reads as an empty object, so the equality checks
    // below fail with a visible value.
    return QJsonDocument::fromJson(home.dataValue(selectionKey)).object();
}

QString firstPresetFile()
{
    // When the bundle variable is unset the folder becomes "/LivePresets" and no preset is found.
    QDir presets(qEnvironmentVariable("DRIFTPANE_BUNDLE_DIR") + QStringLiteral("/LivePresets"));
    // Only .mp4 files, sorted by name, so every run picks the same preset.
    const QStringList files = presets.entryList({QStringLiteral("*.mp4")}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QString() : presets.filePath(files.first());
}

using ProgramTest = ProgramFixture;

// The first launch sits in its own scope, so that program has quit and its object is gone before
// the relaunch reads the same home.
TEST_F(ProgramTest, playsAClipQuitsOnSigtermAndShowsItAgainAtTheNextLaunch)
{
    ProgramHome home;
    const QString clip = solidClip(red);
    {
        auto program = launch(home, {clip});
        // An assertion, since every check on the library below needs the clip to have been taken;
        // on failure the program's error output is printed.
        ASSERT_TRUE(screen.waitForColour(red, startTimeoutMs)) << program->errorOutput().toStdString();

        const QJsonArray library = storedLibrary(home);
        ASSERT_EQ(library.size(), 1) << home.readDefaults().value(libraryKey).toString().toStdString();
        const QJsonObject entry = library.first().toObject();
        // The id must be an uppercase UUID in 8-4-4-4-12 hex groups.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-([0-9A-F]{4}-){3}[0-9A-F]{12}$"))
                        .match(entry.value(QStringLiteral("id")).toString())
                        .hasMatch());
        EXPECT_EQ(entry.value(QStringLiteral("name")).toString(), QFileInfo(clip).completeBaseName());
        const double added = entry.value(QStringLiteral("addedDate")).toDouble();
        // Ten minutes of slack between the program's clock reading and this one.
        EXPECT_NEAR(added, referenceSecondsNow(), 600);
        // Playing follows adding, so lastPlayed is never earlier than addedDate.
        EXPECT_GE(entry.value(QStringLiteral("lastPlayed")).toDouble(), added);
        EXPECT_EQ(entry.value(QStringLiteral("isFavorite")), QJsonValue(false));
        // A user's file is named by a bookmark and has no preset name; the preset test checks the
        // opposite.
        EXPECT_FALSE(entry.contains(QStringLiteral("presetFilename")));
        const QString bookmark = entry.value(QStringLiteral("bookmark")).toString();
        // Only that the bookmark decodes from base64 to some bytes; what they hold is not checked.
        EXPECT_FALSE(QByteArray::fromBase64(bookmark.toLatin1()).isEmpty());
        // The selection names the same file through the library's bookmark.
        EXPECT_EQ(storedSelection(home), (QJsonObject{{QStringLiteral("bookmark"), bookmark}}));

        // The selection must come through the quit unchanged, and the wallpaper window must leave
        // the screen.
        quit(*program);
        EXPECT_EQ(storedSelection(home), (QJsonObject{{QStringLiteral("bookmark"), bookmark}}));
        EXPECT_TRUE(screen.waitUntilEmpty(changeTimeoutMs)) << "the wallpaper window outlived the program";
    }

    // No files are given, so whatever shows can only come from the stored selection.
    auto relaunched = launch(home);
    EXPECT_TRUE(screen.waitForColour(red, startTimeoutMs)) << relaunched->errorOutput().toStdString();
    quit(*relaunched);
}

TEST_F(ProgramTest, interruptAndHangUpQuitInOrderToo)
{
    // Each signal gets a fresh home and program, so one run's stored selection cannot satisfy the
    // next.
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGHUP");
        ProgramHome home;
        auto program = launch(home, {solidClip(red)});
        ASSERT_TRUE(screen.waitForColour(red, startTimeoutMs)) << program->errorOutput().toStdString();
        // Kept as raw bytes so the check after the quit compares the exact stored value.
        const QByteArray selection = home.dataValue(selectionKey);
        EXPECT_FALSE(selection.isEmpty());
        quit(*program, signal);
        EXPECT_EQ(home.dataValue(selectionKey), selection);
        EXPECT_TRUE(screen.waitUntilEmpty(changeTimeoutMs));
    }
}

TEST_F(ProgramTest, aPresetIsSelectedByItsFileNameAndComesBackAtTheNextLaunch)
{
    const QString preset = firstPresetFile();
    ASSERT_FALSE(preset.isEmpty()) << "no preset videos in the bundle";
    const QString fileName = QFileInfo(preset).fileName();
    ProgramHome home;
    {
        auto program = launch(home, {preset});
        // A preset's colours are not known, so this waits for any picture that is not black.
        ASSERT_TRUE(screen.waitUntilNotEmpty(startTimeoutMs)) << program->errorOutput().toStdString();
        EXPECT_EQ(storedSelection(home), (QJsonObject{{QStringLiteral("presetFilename"), fileName}}));
        const QJsonArray library = storedLibrary(home);
        ASSERT_EQ(library.size(), 1);
        EXPECT_EQ(library.first().toObject().value(QStringLiteral("presetFilename")).toString(), fileName);
        // A preset entry is named by its file name alone and carries no bookmark.
        EXPECT_FALSE(library.first().toObject().contains(QStringLiteral("bookmark")));
        quit(*program);
        ASSERT_TRUE(screen.waitUntilEmpty(changeTimeoutMs));
    }
    auto relaunched = launch(home);
    EXPECT_TRUE(screen.waitUntilNotEmpty(startTimeoutMs)) << relaunched->errorOutput().toStdString();
    EXPECT_EQ(storedSelection(home), (QJsonObject{{QStringLiteral("presetFilename"), fileName}}));
    quit(*relaunched);
}

TEST_F(ProgramTest, aSecondLaunchHandsItsFilesToTheRunningProgram)
{
    ProgramHome home;
    auto program = launch(home, {solidClip(red)});
    ASSERT_TRUE(screen.waitForColour(red, startTimeoutMs)) << program->errorOutput().toStdString();

    auto second = launch(home, {solidClip(blue)});
    // The second launch must end by itself, having handed its file to the running program instead
    // of playing it.
    ASSERT_TRUE(second->waitForExit(changeTimeoutMs)) << "the second launch kept running";
    EXPECT_TRUE(second->exitedCleanly()) << second->exitDescription().toStdString();
    // The running program, not the second launch, now shows blue.
    EXPECT_TRUE(screen.waitForColour(blue, changeTimeoutMs)) << program->errorOutput().toStdString();

    // A file that is not a video: reported, and the wallpaper plays on.
    const QString notes = home.writeFile(QStringLiteral("notes.txt"), "Not a video at all.\n");
    auto third = launch(home, {notes});
    ASSERT_TRUE(third->waitForExit(changeTimeoutMs)) << "the third launch kept running";
    EXPECT_TRUE(third->exitedCleanly()) << third->exitDescription().toStdString();
    const QString logLine =
        QStringLiteral("Driftpane: That file isn't a video Driftpane can play. Supported: MP4, MOV, M4V.");
    // The refusal is reported by the running program, so its error output is watched, not the
    // third launch's.
    EXPECT_TRUE(waitUntil([&] { return program->errorOutput().contains(logLine); }, changeTimeoutMs))
        << program->errorOutput().toStdString();
    // Gives a wrongly accepted file time to change the screen before checking that blue remains.
    letEventsRun(500);
    EXPECT_TRUE(showsColour(screen.picture(), blue));
    EXPECT_TRUE(program->isRunning());
    quit(*program);
}

// A script may call the running program's Open with anything. Ten thousand paths of files that don't exist, then
// one path of ten million characters: each call is answered, each is refused with one message, nothing enters the
// library, and the wallpaper plays on.
TEST_F(ProgramTest, aBusCallOfPathsThatNameNoFileIsAnsweredAndRefusedOnce)
{
    ProgramHome home;
    auto program = launch(home, {solidClip(red)});
    ASSERT_TRUE(screen.waitForColour(red, startTimeoutMs)) << program->errorOutput().toStdString();
    const QJsonArray libraryBefore = storedLibrary(home);

    QStringList missing;
    // Ten thousand distinct paths, none of which names a file.
    for (int i = 0; i < 10000; ++i)
        missing << home.home() + QStringLiteral("/nowhere/clip %1.mp4").arg(i);
    // A slash, ten million 'x' characters and ".mp4": 10,000,005 characters in one path.
    const QStringList huge{QLatin1Char('/') + QString(10'000'000, QLatin1Char('x')) + QStringLiteral(".mp4")};
    QDBusConnection connection = bus.connect();
    for (const QStringList& paths : {missing, huge}) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.driftpane.Driftpane"),
                                                          QStringLiteral("/org/driftpane/Driftpane"),
                                                          QStringLiteral("org.driftpane.Driftpane"),
                                                          QStringLiteral("Open"));
        call << paths;
        // A blocking call with a timeout; each of the two calls must get a reply, not an error or
        // a timeout.
        const QDBusMessage answer = connection.call(call, QDBus::Block, changeTimeoutMs);
        EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    }

    // Requests are taken in their order: once the second message is there, the first request is done with.
    const QString message =
        QStringLiteral("Driftpane: That file isn't a video Driftpane can play. Supported: MP4, MOV, M4V.");
    // Two messages are expected: one for the whole list of ten thousand paths and one for the huge
    // path.
    EXPECT_TRUE(waitUntil([&] { return program->errorOutput().count(message) >= 2; }, changeTimeoutMs));
    const QString log = program->errorOutput();
    EXPECT_EQ(log.count(message), 2) << log.left(2000).toStdString();
    // That text would mean some path was taken as a video and tried.
    EXPECT_FALSE(log.contains(QStringLiteral("can't be played"))) << log.left(2000).toStdString();
    const QJsonArray library = storedLibrary(home);
    EXPECT_EQ(library.size(), libraryBefore.size());
    // Compares the whole entries, not only how many there are.
    EXPECT_TRUE(library == libraryBefore);
    EXPECT_TRUE(showsColour(screen.picture(), red));
    quit(*program);
}

TEST_F(ProgramTest, withoutASessionBusEveryLaunchRunsOnItsOwn)
{
    // Only the display is given; the two empty strings leave these launches with no session bus.
    const ProgramSurroundings noBus{display.name(), QString(), QString()};
    ProgramHome home;
    // A separate home so the second program's selection is observed apart from the first's.
    ProgramHome otherHome;
    auto program = launch(home, {solidClip(red)}, noBus);
    ASSERT_TRUE(screen.waitForColour(red, startTimeoutMs)) << program->errorOutput().toStdString();

    auto second = launch(otherHome, {solidClip(blue)}, noBus);
    // The second plays its file itself (it saves it as its selection) and stays.
    EXPECT_TRUE(waitUntil([&] { return !otherHome.dataValue(selectionKey).isEmpty(); }, startTimeoutMs))
        << second->errorOutput().toStdString();
    EXPECT_TRUE(second->isRunning()) << second->exitDescription().toStdString();
    EXPECT_TRUE(program->isRunning());
    quit(*second);
    quit(*program);
}

} // namespace
} // namespace dp::test
