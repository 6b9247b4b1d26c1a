/*
 * Runs cmake --install for the build tree into a temporary prefix and checks what lands there: the
 * executable, the bundle that Locations finds from the program's folder, the icon, and a desktop
 * entry read with a small key parser and passed through desktop-file-validate. The build and
 * source folders come from compile definitions and environment variables.
 */
#include "platform/foundation/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dp;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so two missing files compare equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keys of a desktop entry file's one group.
QHash<QString, QString> desktopEntry(const QString& path)
{
    QHash<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(contents(path)).split('\n');
    // Empty unless the first line is exactly the [Desktop Entry] header.
    if (lines.value(0) != QLatin1String("[Desktop Entry]"))
        return keys;
    for (const QString& line : lines.mid(1)) {
        const qsizetype equals = line.indexOf('=');
        // Splits at the first '='; lines without one, or starting with one, are skipped, and a
        // repeated key keeps its last value.
        if (equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

QStringList filesIn(const QString& folder)
{
    // Regular files only, sorted by name, so two lists compare element by element.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(Install, PutsTheProgramItsBundleIconAndDesktopEntryUnderThePrefix)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(DRIFTPANE_CMAKE_COMMAND),
                  {"--install", QStringLiteral(DRIFTPANE_BUILD_DIR), "--prefix", prefix.path()});
    // Allows the install two minutes; the merged output is printed if it ends with a nonzero code.
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const QFileInfo program(prefix.filePath("bin/driftpane"));
    EXPECT_TRUE(program.isFile() && program.isExecutable());

    // The program looks for its bundle relative to itself, and finds the preset videos there.
    const Locations locations = Locations::fromEnvironment(program.absolutePath());
    // Canonical paths compare equal through symlinks and '..' parts.
    EXPECT_EQ(QFileInfo(locations.bundleDirectory()).canonicalFilePath(),
              QFileInfo(prefix.filePath("share/driftpane")).canonicalFilePath());
    const QString builtPresets = qEnvironmentVariable("DRIFTPANE_BUNDLE_DIR") + "/LivePresets";
    QStringList presetVideos = filesIn(builtPresets);
    // Five videos must remain once their preview copies are left out; the installed folder must
    // then hold exactly the same file names, previews included.
    presetVideos.removeIf([](const QString& name) { return name.contains(".preview-"); }); // their preview copies
    ASSERT_EQ(presetVideos.size(), 5);
    EXPECT_EQ(filesIn(locations.bundleDirectory() + "/LivePresets"), filesIn(builtPresets));

    EXPECT_EQ(contents(prefix.filePath("share/icons/hicolor/scalable/apps/driftpane.svg")),
              contents(qEnvironmentVariable("DRIFTPANE_SOURCE_DIR") + "/resources/icons/driftpane.svg"));

    const QString entryPath = prefix.filePath("share/applications/driftpane.desktop");
    ASSERT_TRUE(QFileInfo(entryPath).isFile());
    const QHash<QString, QString> entry = desktopEntry(entryPath);
    EXPECT_EQ(entry.value("Type"), "Application");
    EXPECT_EQ(entry.value("Name"), "Driftpane");
    EXPECT_EQ(entry.value("Exec"), "driftpane %U");
    EXPECT_EQ(entry.value("Icon"), "driftpane");
    EXPECT_EQ(entry.value("MimeType").split(';', Qt::SkipEmptyParts),
              QStringList({"video/mp4", "video/quicktime", "video/x-m4v"}));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing: run scripts/setup";
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {entryPath});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    // The failure message above is only built when that check fails, so on success the output is
    // still unread here and must be empty: no warnings either.
    EXPECT_TRUE(validate.readAll().trimmed().isEmpty());
}
