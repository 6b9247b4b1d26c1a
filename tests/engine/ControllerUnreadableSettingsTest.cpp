// What the controller tells the user when the settings couldn't be read at start, over a real settings file in a
// folder of the test's own: what couldn't be read and where its old copy is, which keeps the old bytes.
#include "platform/foundation/FileUserDefaults.h"
#include "tests/support/ControllerFixture.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace dp;

namespace {

const QString libraryKey(VideoLibraryManager::storageKey);

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A controller over fakes but for its settings: the file at `settingsFile`, holding `contents` at start.
class ControllerOnSettingsFile : public test::ControllerFixture {
public:
    explicit ControllerOnSettingsFile(const QByteArray& contents)
        : settingsFile(fakes.writeFile(QStringLiteral("config/Driftpane/defaults.json"), contents)),
          defaults(settingsFile, [this](const QString& line) { fakes.log.write(line); }),
          foundation(withDefaults(fakes.foundation(), defaults))
    {
        library = std::make_unique<VideoLibraryManager>(foundation, presets);
        const ControllerEnvironment fake = environment();
        controller = std::make_unique<WallpaperController>(ControllerEnvironment{
            foundation, *library, presets, fake.systemMonitor, fake.wallpaperStore, fake.screens, fake.idleTime,
            fake.renderers});
    }

    // The time stamp of the library kept aside at start.
    QString stamp() const { return fakes.scheduler.now().toDateTime().toString("yyyyMMdd'T'HHmmss'Z'"); }

    const QString settingsFile;
    FileUserDefaults defaults;
    const Foundation foundation;
    std::unique_ptr<WallpaperController> controller;

private:
    static Foundation withDefaults(const Foundation& f, UserDefaults& defaults)
    {
        return Foundation{f.scheduler, defaults, f.bookmarks, f.contentTypes, f.locations, f.log, f.random,
                          f.background};
    }
};

} // namespace

TEST(ControllerUnreadableSettings, TheLaunchNamesWhatCouldNotBeReadAndWhereTheOldCopyIs)
{
    const QByteArray notALibrary = "[{\"id\":\"not a library\"";
    const QByteArray libraryValue = "{\"data\":\"" + notALibrary.toBase64() + "\"}";
    struct Case {
        const char* name;
        QByteArray contents;
        bool fileMovedAside;
        std::function<QString(const ControllerOnSettingsFile&)> message;
    };
    const QByteArray withLibrary = "{\"" + libraryKey.toUtf8() + "\":" + libraryValue + ",\"isMuted\":true}";
    const Case cases[] = {
        {"a settings file that isn't JSON", "{\"isMuted\":true,", true,
         [](const ControllerOnSettingsFile& c) {
             return "Your settings file couldn't be read, so Driftpane started with its defaults. The old file was "
                    "kept as " + c.defaults.movedAsidePath() + ".";
         }},
        {"a stored library that isn't one", withLibrary, false,
         [](const ControllerOnSettingsFile& c) {
             return "Your library couldn't be read, so Driftpane started with an empty one. The old library was kept "
                    "under the name \u201c" + libraryKey + ".unreadable-" + c.stamp() + "\u201d in " +
                    c.settingsFile + ".";
         }},
        {"settings that are read", "{\"isMuted\":true}", false,
         [](const ControllerOnSettingsFile&) { return QString(); }},
    };
    for (const Case& t : cases) {
        ControllerOnSettingsFile c(t.contents);
        c.controller->handleLaunch();
        c.controller->tellUnreadableSettings();
        EXPECT_EQ(c.controller->lastError(), t.message(c)) << t.name;

        // The old copy stays as it was while the program goes on writing its settings.
        c.library->add(QStringList{c.fakes.writeFile(QStringLiteral("videos/clip.mp4"))});
        c.controller->setIsMuted(false);
        const QByteArray kept =
            "\"" + libraryKey.toUtf8() + ".unreadable-" + c.stamp().toUtf8() + "\":" + libraryValue;
        const QString aside = c.defaults.movedAsidePath();
        EXPECT_EQ(aside.startsWith(c.settingsFile + ".unreadable-"), t.fileMovedAside) << t.name;
        if (t.fileMovedAside) {
            EXPECT_EQ(fileBytes(aside), t.contents) << t.name;
        }
        EXPECT_EQ(fileBytes(c.settingsFile).contains(kept), t.contents.contains(libraryValue))
            << t.name << ": " << fileBytes(c.settingsFile).toStdString();
    }
}
