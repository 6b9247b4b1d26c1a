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
    QDirIterator files(sourceDir() + '/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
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

// The shell opens the pages, so the pages reach nothing above them; what both need lies below both.
TEST(IncludeRules, NoFolderIncludesTheFoldersAboveIt)
{
    ASSERT_FALSE(sourceDir().isEmpty());
    struct Row {
        const char* folder;
        QStringList forbidden;
    };
    const Row rows[] = {
        {"ui", {QStringLiteral("app/")}},
        {"navigation", {QStringLiteral("app/"), QStringLiteral("ui/")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        ASSERT_TRUE(QDir(sourceDir() + '/' + row.folder).exists());
        EXPECT_EQ(includesOf(QString::fromLatin1(row.folder), row.forbidden), QStringList());
    }
}
