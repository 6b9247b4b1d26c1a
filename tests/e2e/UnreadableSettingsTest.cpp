// Settings that can't be read, from the outside: the program starts all the same, keeps the old settings file (or
// the old library inside it) where the user can find it, and says so on Now Playing's banner.
#include "tests/e2e/ShellFixture.h"

#include <QDir>

namespace dp::test {
namespace {

const QString libraryKey = QStringLiteral("driftpane_library_v3");

class UnreadableSettingsTest : public ShellTest {
protected:
    // Waits for the dashboard on Now Playing, opening it with a second launch when the first one shows the
    // introduction (the settings that said it was done are gone): closing the introduction opens nothing.
    QRect openNowPlaying(DriftpaneProcess& program)
    {
        if (!onboarded_) {
            const ProgramWindow introduction = waitForIntroduction(program);
            EXPECT_NE(introduction.id, 0u) << program.errorOutput().toStdString();
            windows.close(introduction.id);
            EXPECT_TRUE(waitUntil([&] { return windows.find(program.pid(), introductionSize).id == 0; },
                                  changeTimeoutMs));
            DriftpaneProcess second(*home_, where());
            EXPECT_TRUE(second.start({}, DriftpaneProcess::Launch::user));
            EXPECT_TRUE(second.waitForExit(startTimeoutMs));
        }
        const QRect content = waitForDashboard(program);
        EXPECT_FALSE(content.isEmpty()) << program.errorOutput().toStdString();
        EXPECT_TRUE(waitForSelectedRow(content, 0)) << "Now Playing";
        return content;
    }

    // Opens Now Playing and waits for its banner; the screen is saved in $DRIFTPANE_SCREENSHOTS when that is set.
    bool waitForBanner(DriftpaneProcess& program, const QString& screenshot)
    {
        const QRect content = openNowPlaying(program);
        if (content.isEmpty())
            return false;
        const bool shown = waitUntil([&] { return nowPlayingShowsBanner(content); }, changeTimeoutMs);
        if (qEnvironmentVariableIsSet("DRIFTPANE_SCREENSHOTS"))
            bigProbe.grab(content).save(qEnvironmentVariable("DRIFTPANE_SCREENSHOTS") + QLatin1Char('/') + screenshot);
        return shown;
    }

    std::unique_ptr<DriftpaneProcess> startOn(const ProgramHome& home, bool onboarded)
    {
        home_ = &home;
        onboarded_ = onboarded;
        return start(home, DriftpaneProcess::Launch::user);
    }

    // The files beside the settings file whose names begin with `prefix`.
    static QStringList besideSettings(const ProgramHome& home, const QString& prefix)
    {
        return QDir(QFileInfo(home.defaultsPath()).absolutePath()).entryList({prefix + QLatin1Char('*')}, QDir::Files);
    }

private:
    const ProgramHome* home_ = nullptr;
    bool onboarded_ = true;
};

TEST_F(UnreadableSettingsTest, aSettingsFileThatCantBeReadIsKeptAsideAndTheBannerSaysWhere)
{
    ProgramHome home;
    const QByteArray broken = R"({"hasCompletedOnboarding":true,"wallpaperVolume":0.3,oops)";
    {
        QFile file(home.defaultsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
    }

    auto program = startOn(home, false);
    EXPECT_TRUE(waitForBanner(*program, QStringLiteral("unreadable-settings-file.png")))
        << program->errorOutput().toStdString();

    const QStringList kept = besideSettings(home, QStringLiteral("defaults.json.unreadable-"));
    ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
    QFile aside(QFileInfo(home.defaultsPath()).absolutePath() + QLatin1Char('/') + kept.front());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), broken) << "kept byte for byte";
    quit(*program);
}

TEST_F(UnreadableSettingsTest, aLibraryThatCantBeReadIsKeptInTheSettingsAndTheBannerSaysWhere)
{
    const QByteArray notALibrary = "[{\"id\": \"not a library\"";
    const QJsonObject stored{{QStringLiteral("data"), QString::fromLatin1(notALibrary.toBase64())}};
    ProgramHome home({{libraryKey, stored}});

    auto program = startOn(home, true);
    EXPECT_TRUE(waitForBanner(*program, QStringLiteral("unreadable-library.png")))
        << program->errorOutput().toStdString();

    QStringList keptUnder;
    EXPECT_TRUE(waitUntil(
        [&] {
            keptUnder.clear();
            for (const QString& key : home.readDefaults().keys())
                if (key.startsWith(libraryKey + QStringLiteral(".unreadable-")))
                    keptUnder << key;
            return keptUnder.size() == 1;
        },
        changeTimeoutMs))
        << settingsFile(home).toStdString();
    ASSERT_EQ(keptUnder.size(), 1);
    EXPECT_EQ(home.dataValue(keptUnder.front()), notALibrary) << "kept byte for byte";
    quit(*program);
}

TEST_F(UnreadableSettingsTest, settingsThatAreReadShowNoBanner)
{
    ProgramHome home;
    auto program = startOn(home, true);
    const QRect content = openNowPlaying(*program);
    ASSERT_FALSE(HasFailure());
    letEventsRun(2000);
    EXPECT_FALSE(nowPlayingShowsBanner(content));
    EXPECT_TRUE(besideSettings(home, QStringLiteral("defaults.json.unreadable-")).isEmpty());
    quit(*program);
}

} // namespace
} // namespace dp::test
