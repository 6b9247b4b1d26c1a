#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("DRIFTPANE_SOURCE_DIR");
}

// Every "#include" of a header below one of `forbidden` (e.g. "app/") in the C++ files under `folder`, as
// "file: line".
QStringList includesOf(const QString& folder, const QStringList& forbidden)
{
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"));
    QStringList found;
    QDirIterator files(sourceDir() + '/' + folder,
                       {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.inc")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found << path + QStringLiteral(": unreadable");
            continue;
        }
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
            const QRegularExpressionMatch match = include.match(line);
            if (!match.hasMatch())
                continue;
            for (const QString& prefix : forbidden)
                if (match.captured(1).startsWith(prefix))
                    found << path.mid(sourceDir().size() + 1) + QStringLiteral(": ") + line.trimmed();
        }
    }
    return found;
}

} // namespace

// Each floor reaches only the floors below it: platform/ nothing of the program's own above it, library/ only
// platform/, engine/ only library/ and platform/, navigation/ only platform/, ui/ anything but the shell (app/),
// which opens the pages. What two floors both need lies below both.
TEST(IncludeRules, NoFolderIncludesTheFoldersAboveIt)
{
    ASSERT_FALSE(sourceDir().isEmpty());
    const QString app = QStringLiteral("app/"), engine = QStringLiteral("engine/"), library = QStringLiteral("library/"),
                  navigation = QStringLiteral("navigation/"), ui = QStringLiteral("ui/");
    struct Row {
        const char* folder;
        QStringList forbidden;
    };
    const Row rows[] = {
        {"platform", {app, ui, navigation, engine, library}},
        {"library", {app, ui, navigation, engine}},
        {"engine", {app, ui, navigation}},
        {"navigation", {app, ui, engine, library}},
        {"ui", {app}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        ASSERT_TRUE(QDir(sourceDir() + '/' + row.folder).exists());
        EXPECT_EQ(includesOf(QString::fromLatin1(row.folder), row.forbidden), QStringList());
    }
}
