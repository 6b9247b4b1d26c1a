#pragma once

#include "platform/foundation/FakeBookmarks.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/RecordingLog.h"
#include "platform/foundation/SeededRandom.h"

#include <QTemporaryDir>

namespace dp::test {

// Every base service as a fake: a manual clock, in-memory defaults, fake bookmarks, the real MIME database,
// folders inside one temporary directory, a recording log, a seeded random source and a manual worker queue.
class FakeFoundation {
public:
    FakeFoundation();

    Foundation foundation();

    QTemporaryDir root;
    ManualScheduler scheduler;
    MemoryUserDefaults defaults;
    FakeBookmarks bookmarks;
    MimeContentTypes contentTypes;
    Locations locations;
    RecordingLog log;
    SeededRandom random;
    ManualExecutor background;

    QString dataHome() const { return root.path() + QStringLiteral("/data"); }
    QString configHome() const { return root.path() + QStringLiteral("/config"); }
    QString bundle() const { return root.path() + QStringLiteral("/bundle"); }
    QString tmp() const { return root.path() + QStringLiteral("/tmp"); }
    // Writes a file (making its folders) and gives its path.
    QString writeFile(const QString& relativePath, const QByteArray& contents = QByteArray("x")) const;
};

} // namespace dp::test
