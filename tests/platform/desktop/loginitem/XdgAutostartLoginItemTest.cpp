/*
 * Tests the autostart entry that XdgAutostartLoginItem writes under a configuration folder:
 * registering, registering again and unregistering it, refusing program paths that cannot form an
 * Exec line, reading hidden, disabled or malformed entries as not registered, reporting failures
 * as text that names the path, and spotting the login marker among launch arguments. Entries are
 * read back the way a desktop session reads them, through GKeyFile and GLib's shell parsing, so
 * the checks do not rely on the writer's own escaping.
 */
#include <glib.h>

#include "platform/desktop/XdgAutostartLoginItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dp;

namespace {

QString autostartEntry(const QTemporaryDir& config)
{
    return config.path() + QStringLiteral("/autostart/driftpane.desktop");
}

void writeEntry(const QString& path, const QByteArray& text)
{
    // QFile does not create parent folders, so the autostart folder is made first; the ASSERT
    // returns from this helper only, and the caller goes on after a failed open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The command line a desktop session builds from the entry: the string value unescaped by GKeyFile, the
// %-codes expanded, then the quoting undone.
QStringList sessionCommandLine(const QString& entryPath)
{
    QStringList result;
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    // A file that does not load leaves the result empty; its error is freed in the else branch.
    if (g_key_file_load_from_file(file, QFile::encodeName(entryPath).constData(), G_KEY_FILE_NONE, &error)) {
        gchar* type = g_key_file_get_string(file, "Desktop Entry", "Type", nullptr);
        gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        // A missing key comes back null and is still handed to g_free below, which accepts null;
        // only an Application entry with both keys gives a command line.
        if (type && exec && QByteArray(type) == "Application") {
            // Of the %-codes only %% is expanded, to a single %; any other code stays as written,
            // so the comparison with the plain program path is what checks how a % in the path was
            // stored.
            const QByteArray expanded = QByteArray(exec).replace("%%", "%");
            gchar** argv = nullptr;
            // g_shell_parse_argv undoes quoting and backslashes; text it cannot parse leaves the
            // result empty.
            if (g_shell_parse_argv(expanded.constData(), nullptr, &argv, nullptr)) {
                for (gchar** arg = argv; *arg; ++arg)
                    result << QString::fromUtf8(*arg);
                g_strfreev(argv);
            }
        }
        g_free(type);
        g_free(exec);
    } else {
        g_error_free(error);
    }
    g_key_file_free(file);
    return result;
}

} // namespace

TEST(XdgAutostartLoginItem, RoundTripRunsTheProgramWithTheLoginMarker)
{
    // Each path carries one kind of character the Exec line must pass through intact: spaces, a
    // double quote, a backtick with $, a backslash, percent signs, and non-ASCII UTF-8 with a
    // space.
    const char* programs[] = {
        "/usr/bin/driftpane",
        "/opt/My Apps/driftpane",
        "/opt/a\"quote/driftpane",
        "/opt/back`tick/$HOME/driftpane",
        "/opt/back\\slash/driftpane",
        "/opt/100%/%u/driftpane",
        "/opt/\xC3\x84rger/drift pane",
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        QTemporaryDir config;
        XdgAutostartLoginItem item(config.path(), QString::fromUtf8(program), {});
        EXPECT_FALSE(item.isRegistered());

        ASSERT_EQ(item.registerItem(), std::nullopt);
        EXPECT_TRUE(item.isRegistered());
        EXPECT_EQ(item.entryPath(), autostartEntry(config));
        // Whatever the path holds, the session must get exactly two arguments: the program path
        // and --login.
        EXPECT_EQ(sessionCommandLine(item.entryPath()),
                  (QStringList{QString::fromUtf8(program), QStringLiteral("--login")}));

        ASSERT_EQ(item.registerItem(), std::nullopt) << "registering again replaces the entry";
        EXPECT_TRUE(item.isRegistered());

        EXPECT_EQ(item.unregisterItem(), std::nullopt);
        EXPECT_FALSE(item.isRegistered());
        EXPECT_FALSE(QFile::exists(item.entryPath()));
        EXPECT_EQ(item.unregisterItem(), std::nullopt) << "nothing to remove is no error";
    }
}

TEST(XdgAutostartLoginItem, AProgramPathThatCannotBeAnExecLineIsRefused)
{
    // A bare name and a relative path are refused, as are a newline, which would end the value
    // inside the key file, and an empty path.
    for (const char* program : {"driftpane", "bin/driftpane", "/opt/new\nline/driftpane", ""}) {
        SCOPED_TRACE(program);
        QTemporaryDir config;
        XdgAutostartLoginItem item(config.path(), QString::fromUtf8(program), {});
        const std::optional<QString> error = item.registerItem();
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->isEmpty());
        EXPECT_FALSE(QFile::exists(item.entryPath()));
        EXPECT_FALSE(item.isRegistered());
    }
}

TEST(XdgAutostartLoginItem, AnEntrySwitchedOffOrBrokenReadsAsNotRegisteredUntilRegisteredAgain)
{
    // Each reads as not registered: hidden, switched off by the autostart-enabled key with spaces
    // around =, keys outside the Desktop Entry group, no Exec key, or an empty file.
    const char* entries[] = {
        "[Desktop Entry]\nType=Application\nExec=/usr/bin/driftpane --login\nHidden=true\n",
        "[Desktop Entry]\nType=Application\nExec=/usr/bin/driftpane --login\nX-GNOME-Autostart-enabled = false\n",
        "[Other Group]\nType=Application\nExec=/usr/bin/driftpane --login\n",
        "[Desktop Entry]\nType=Application\nName=Driftpane\n",
        "",
    };
    for (const char* text : entries) {
        SCOPED_TRACE(text);
        QTemporaryDir config;
        XdgAutostartLoginItem item(config.path(), QStringLiteral("/usr/bin/driftpane"), {});
        writeEntry(item.entryPath(), text);
        EXPECT_FALSE(item.isRegistered());

        ASSERT_EQ(item.registerItem(), std::nullopt);
        EXPECT_TRUE(item.isRegistered());
    }
    QTemporaryDir config;
    XdgAutostartLoginItem item(config.path(), QStringLiteral("/usr/bin/driftpane"), {});
    // No Type key and Hidden=true only under an action group still count as registered.
    writeEntry(item.entryPath(), "# mine\n[Desktop Entry]\nExec=/usr/bin/driftpane\nHidden=false\n[Desktop Action x]\n"
                                 "Hidden=true\n");
    EXPECT_TRUE(item.isRegistered()) << "only the main group counts";
}

TEST(XdgAutostartLoginItem, FailuresComeBackAsDescriptions)
{
    QTemporaryDir root;
    const QString notAFolder = root.path() + QStringLiteral("/config");
    // A plain file stands where the configuration folder should be, so the autostart folder cannot
    // be made under it.
    writeEntry(notAFolder, "a file where the configuration folder should be");
    XdgAutostartLoginItem blocked(notAFolder, QStringLiteral("/usr/bin/driftpane"), {});
    const std::optional<QString> registerError = blocked.registerItem();
    ASSERT_TRUE(registerError.has_value());
    EXPECT_TRUE(registerError->contains(notAFolder));
    EXPECT_FALSE(blocked.isRegistered());

    QTemporaryDir config;
    XdgAutostartLoginItem item(config.path(), QStringLiteral("/usr/bin/driftpane"), {});
    // Writing entryPath()/inside turns the entry path into a folder, which unregistering cannot
    // remove as a file.
    writeEntry(item.entryPath() + QStringLiteral("/inside"), "a folder where the entry should be");
    const std::optional<QString> unregisterError = item.unregisterItem();
    ASSERT_TRUE(unregisterError.has_value());
    EXPECT_TRUE(unregisterError->contains(item.entryPath()));

    XdgAutostartLoginItem noHome(QString(), QStringLiteral("/usr/bin/driftpane"), {});
    EXPECT_TRUE(noHome.registerItem().has_value());
    EXPECT_FALSE(noHome.isRegistered());
}

TEST(XdgAutostartLoginItem, OnlyALaunchWithTheMarkerCountsAsALoginLaunch)
{
    struct Case {
        QStringList arguments;
        bool login;
    };
    // Only an argument equal to --login counts, even after a file argument; a value after = or a
    // path ending in --login does not.
    const Case cases[] = {
        {{}, false},
        {{QStringLiteral("--login")}, true},
        {{QStringLiteral("/home/me/clip.mp4"), QStringLiteral("--login")}, true},
        {{QStringLiteral("--login=1")}, false},
        {{QStringLiteral("/videos/--login")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        XdgAutostartLoginItem item(QStringLiteral("/nonexistent"), QStringLiteral("/usr/bin/driftpane"), c.arguments);
        EXPECT_EQ(item.launchedAsLoginItem(), c.login);
    }
}
