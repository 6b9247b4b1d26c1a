// What the program takes of the entries handed to it (by its command line or another launch over the bus), and how
// a request of any size is sorted a slice at a time, the requests in the order they came.
#include "app/OpenedFiles.h"
#include "platform/foundation/ManualScheduler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <climits>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace dp;

namespace {

struct Folder {
    QTemporaryDir root;

    QString path(const QString& name) const { return root.filePath(name); }
    QString file(const QString& name) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return file.fileName();
    }
    // An existing file whose path takes exactly `bytes` bytes, under folders of 200-character names.
    QString fileOfLength(qsizetype bytes) const
    {
        QString folder = root.path();
        const QString name(200, QLatin1Char('d'));
        while (folder.size() + 1 + name.size() + 1 + 16 < bytes) {
            folder += QLatin1Char('/') + name;
            EXPECT_TRUE(QDir().mkpath(folder));
        }
        const QString file = folder + QLatin1Char('/') + QString(bytes - folder.size() - 1, QLatin1Char('f'));
        QFile made(file);
        EXPECT_TRUE(made.open(QIODevice::WriteOnly)) << file.size();
        return file;
    }
};

} // namespace

TEST(OpenedFiles, TakesAbsolutePathsOfExistingRegularFilesWithinThePathLimit)
{
    Folder folder;
    const QString clip = folder.file(QStringLiteral("clip one.mp4"));
    const QString link = folder.path(QStringLiteral("link.mp4"));
    ASSERT_TRUE(QFile::link(clip, link));
    const QString pipe = folder.path(QStringLiteral("pipe.mp4"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("folder.mp4"))));
    const QString longest = folder.fileOfLength(PATH_MAX - 1);
    const QString tooLong = longest + QLatin1Char('x');

    enum Outcome { taken, refused, ignored };
    struct Case {
        const char* name;
        QString entry;
        Outcome outcome;
    };
    for (const Case& t : {Case{"a path", clip, taken},
                          Case{"a file URL", QString::fromUtf8(QUrl::fromLocalFile(clip).toEncoded()), taken},
                          Case{"a link to a file", link, taken},
                          Case{"a path as long as the system allows", longest, taken},
                          Case{"a relative path", QStringLiteral("clip one.mp4"), refused},
                          Case{"a file that isn't there", folder.path(QStringLiteral("gone.mp4")), refused},
                          Case{"a folder", folder.path(QStringLiteral("folder.mp4")), refused},
                          Case{"a named pipe", pipe, refused},
                          Case{"a path one byte too long", tooLong, refused},
                          Case{"ten million characters", QLatin1Char('/') + QString(10'000'000, QLatin1Char('x')),
                               refused},
                          Case{"a URL of another scheme", QStringLiteral("https://example.com/a.mp4"), ignored}}) {
        const OpenedFiles opened = sortOpenedFiles({t.entry});
        EXPECT_EQ(opened.files, t.outcome == taken ? QStringList{t.entry.startsWith('/') ? t.entry : clip}
                                                   : QStringList())
            << t.name;
        EXPECT_EQ(opened.refused, t.outcome == refused) << t.name;
    }
}

TEST(OpenedFiles, RepeatsAreKeptInTheirOrder)
{
    Folder folder;
    const QString a = folder.file(QStringLiteral("a.mp4"));
    const QString b = folder.file(QStringLiteral("b.mov"));
    const OpenedFiles opened = sortOpenedFiles({a, b, folder.path(QStringLiteral("gone.mp4")), a, a});
    EXPECT_EQ(opened.files, (QStringList{a, b, a, a}));
    EXPECT_TRUE(opened.refused);
}

// The bus hands a request over and has its answer at once; the entries are looked at on later turns, a slice at a
// time, so that other work (the next request's answer, a frame of the dashboard) runs in between.
TEST(OpenedFiles, ARequestIsSortedASliceAtATimeAndRequestsInTheirOrder)
{
    Folder folder;
    const QString clip = folder.file(QStringLiteral("clip.mp4"));
    QStringList many;
    for (int i = 0; i < 10000; ++i)
        many << folder.path(QStringLiteral("gone %1.mp4").arg(i));
    many << clip;

    ManualScheduler scheduler;
    std::vector<OpenedFiles> sorted;
    OpenedFilesQueue queue(scheduler, [&](const OpenedFiles& opened) { sorted.push_back(opened); });
    queue.add(many);
    queue.add({clip});
    EXPECT_TRUE(sorted.empty()) << "nothing is looked at before the event loop turns";

    int turnsBeforeTheFirst = 0;
    std::function<void()> countTurn = [&] {
        if (!sorted.empty())
            return;
        ++turnsBeforeTheFirst;
        scheduler.post(countTurn);
    };
    scheduler.post(countTurn);
    scheduler.runPosted();
    EXPECT_GE(turnsBeforeTheFirst, int(many.size() / OpenedFilesQueue::entriesPerSlice) - 1);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].files, QStringList{clip});
    EXPECT_TRUE(sorted[0].refused);
    EXPECT_EQ(sorted[1].files, QStringList{clip});
    EXPECT_FALSE(sorted[1].refused);
}
