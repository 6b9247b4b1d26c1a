/*
 * Tests AtomicFileWriter, which writes whole contents to one path either at once on the caller's
 * thread or through an Executor, where contents not yet taken by a worker are replaced by later
 * ones so only the latest reaches the file. RecordingFile stands in for the real file write to
 * watch order and failures, ManualExecutor runs queued tasks by hand, and ThreadPerTask and the
 * thread pool run them on real threads. FileSizeLimit makes a real write fail part-way. A failure
 * is logged once and shows in lastWriteFailed until a later write succeeds.
 */
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/RecordingLog.h"
#include "platform/foundation/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/resource.h>
#include <thread>

using namespace dp;

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Records the contents it is asked to write, in order; `during` runs inside the write of the contents it names.
struct RecordingFile {
    QByteArrayList written;
    QHash<QByteArray, std::function<void()>> during;
    QSet<QByteArray> failing;

    // The writer hands over pieces; joining them gives one key for recording and for looking up
    // `during` and `failing`.
    AtomicFileWriter::WriteFile writeFile()
    {
        return [this](const QString&, const QByteArrayList& pieces) -> std::optional<QString> {
            const QByteArray bytes = pieces.join();
            written.append(bytes);
            // take() removes the action, so it runs once even if the same contents are written
            // again from inside it.
            if (const auto action = during.take(bytes))
                action();
            if (failing.contains(bytes))
                return QStringLiteral("could not write ") + QString::fromUtf8(bytes);
            return std::nullopt;
        };
    }
};

// Runs each task on a thread of its own; the threads are joined when it goes.
class ThreadPerTask final : public Executor {
public:
    ~ThreadPerTask() override
    {
        for (std::thread& thread : threads_)
            thread.join();
    }
    // Each task gets its thread at once and nothing is joined before destruction, so a task may
    // still be running after the writer it serves is gone.
    void run(Task task) override { threads_.emplace_back(std::move(task)); }

private:
    std::vector<std::thread> threads_;
};

// Keeps files from growing past `bytes` while it lives, as a full disk would; a write past it fails (EFBIG).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        // SIGXFSZ would otherwise end the process when a write passes the limit; ignored, it turns
        // into a write failing with EFBIG.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered and the hard limit kept, so the destructor can raise it
        // back.
        const rlimit limited{bytes, before_.rlim_max};
        // The outcome is kept rather than asserted so the caller decides; the destructor restores
        // limit and handler either way.
        applied_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool applied() const { return applied_; }

private:
    rlimit before_{};
    void (*previousHandler_)(int) = nullptr;
    bool applied_ = false;
};

} // namespace

TEST(AtomicFileWriter, WithoutAnExecutorTheFileIsWrittenAtOnceIntoAFolderMadeForIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/new/folder/file.json";
    RecordingLog log;
    // Without an executor write() finishes before returning, so the file can be read right after
    // each call.
    AtomicFileWriter writer(path, [&](const QString& line) { log.write(line); });
    writer.write("first");
    EXPECT_EQ(contentsOf(path), "first");
    // The pieces, an empty one among them, are joined into one file.
    writer.write(QByteArrayList{"the ", "second", "", " one"});
    EXPECT_EQ(contentsOf(path), "the second one");
    EXPECT_EQ(QDir(dir.path() + "/new/folder").entryList(QDir::Files), QStringList{"file.json"}) << "nothing left over";
    EXPECT_FALSE(writer.lastWriteFailed());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(AtomicFileWriter, ContentsWaitingForAWorkerAreReplacedByLaterOnes)
{
    ManualExecutor executor;
    RecordingFile file;
    RecordingLog log;
    AtomicFileWriter writer("/unused", [&](const QString& line) { log.write(line); }, &executor, file.writeFile());

    writer.write("a");
    writer.write("b");
    writer.write("c");
    EXPECT_TRUE(file.written.isEmpty()) << "nothing is written on the caller's thread";
    // Three writes queue one task: later contents replace earlier ones while no worker has
    // started.
    EXPECT_EQ(executor.pendingCount(), 1);
    executor.runAll();
    EXPECT_EQ(file.written, QByteArrayList{"c"});

    writer.write("d");
    executor.runAll();
    EXPECT_EQ(file.written, QByteArrayList({"c", "d"}));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(AtomicFileWriter, ContentsGivenDuringAWriteFollowItTheLatestOnly)
{
    ManualExecutor executor;
    RecordingFile file;
    AtomicFileWriter writer("/unused", [](const QString&) {}, &executor, file.writeFile());
    // b and c arrive while a is being written and c replaces b; c then adds d, so the file sees a,
    // c, d and never b.
    file.during["a"] = [&] {
        writer.write("b");
        writer.write("c");
        EXPECT_EQ(file.written, QByteArrayList{"a"}) << "a write waits for the one that runs";
    };
    file.during["c"] = [&] { writer.write("d"); };

    writer.write("a");
    executor.runAll();
    EXPECT_EQ(file.written, QByteArrayList({"a", "c", "d"}));
    EXPECT_EQ(executor.pendingCount(), 0);
}

TEST(AtomicFileWriter, FlushAndDestructionWriteWhatNoWorkerHasTaken)
{
    ManualExecutor executor;
    RecordingFile file;
    {
        // flush() writes on the caller's thread what no worker has taken; a second flush with
        // nothing waiting writes nothing.
        AtomicFileWriter writer("/unused", [](const QString&) {}, &executor, file.writeFile());
        writer.write("a");
        writer.flush();
        EXPECT_EQ(file.written, QByteArrayList{"a"});
        writer.flush();
        writer.write("b");
        writer.write("c");
        EXPECT_EQ(file.written, QByteArrayList{"a"});
    }
    // Destruction itself wrote c, the latest of b and c.
    EXPECT_EQ(file.written, QByteArrayList({"a", "c"}));
    EXPECT_EQ(executor.runAll(), 2) << "the tasks of a writer that is gone";
    EXPECT_EQ(file.written, QByteArrayList({"a", "c"})) << "and they write nothing";
}

TEST(AtomicFileWriter, AFailedWriteIsLoggedAndReportedUntilOneSucceeds)
{
    ManualExecutor executor;
    RecordingFile file;
    file.failing = {"bad"};
    RecordingLog log;
    AtomicFileWriter writer("/unused", [&](const QString& line) { log.write(line); }, &executor, file.writeFile());
    // The write function's text goes to the log unchanged; the later success clears
    // lastWriteFailed and logs nothing.
    writer.write("bad");
    executor.runAll();
    EXPECT_TRUE(writer.lastWriteFailed());
    EXPECT_EQ(log.lines(), QStringList{"could not write bad"});
    writer.write("good");
    executor.runAll();
    EXPECT_FALSE(writer.lastWriteFailed());
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(AtomicFileWriter, TheRealWriteReportsWhatFails)
{
    QTemporaryDir dir;
    const QString aFile = dir.path() + "/a file";
    const QString aFolder = dir.path() + "/a folder";
    {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkdir(aFolder));
    // Under a plain file the write fails at making its folder; at a folder it fails at the write
    // itself, and a reason follows the colon.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {aFile + "/inside.json", "Driftpane: could not create the folder of " + aFile + "/inside.json"},
        {aFolder, "Driftpane: could not write " + aFolder + ": "},
    };
    for (const auto& c : cases) {
        RecordingLog log;
        AtomicFileWriter writer(c.path, [&](const QString& line) { log.write(line); });
        writer.write("contents");
        EXPECT_TRUE(writer.lastWriteFailed()) << c.path.toStdString();
        ASSERT_EQ(log.lines().size(), 1) << c.path.toStdString();
        EXPECT_TRUE(log.lines()[0].startsWith(c.message)) << log.lines()[0].toStdString();
    }
    // The failed attempt under the plain file left it empty.
    EXPECT_EQ(contentsOf(aFile), QByteArray());
}

TEST(AtomicFileWriter, OnThePoolTheFileEndsWithTheLatestContents)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/file.json";
    // With real pool threads, whatever the timing of 200 writes, destroying the writer must leave
    // the last value, 199, on disk.
    ThreadPoolExecutor pool;
    RecordingLog log;
    {
        AtomicFileWriter writer(path, [&](const QString& line) { log.write(line); }, &pool);
        for (int i = 0; i < 200; ++i)
            writer.write(QByteArray::number(i));
    }
    EXPECT_EQ(contentsOf(path), "199");
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(AtomicFileWriter, AFailedWriteLeavesTheFileAsItWasWithNothingBesideIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/defaults.json";
    RecordingLog log;
    AtomicFileWriter writer(path, [&](const QString& line) { log.write(line); });
    writer.write("old contents");
    {
        // 4096 bytes lets the small file stand but stops the 64 KiB write part-way; the old
        // contents must survive with no temporary file, hidden ones included, left beside them.
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.applied());
        writer.write(QByteArray(64 * 1024, 'x'));
    }
    EXPECT_TRUE(writer.lastWriteFailed());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("Driftpane: could not write " + path + ": ")) << log.lines()[0].toStdString();
    EXPECT_EQ(contentsOf(path), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"defaults.json"});

    writer.write("new contents");
    EXPECT_FALSE(writer.lastWriteFailed());
    EXPECT_EQ(contentsOf(path), "new contents");
}

TEST(AtomicFileWriter, AWriteRunningWhenTheWriterGoesEndsBeforeItAndTheLatestContentsFollowIt)
{
    std::mutex mutex;
    QStringList events;
    const auto record = [&](const QString& event) {
        std::lock_guard lock(mutex);
        events.append(event);
    };
    // started tells this thread that writing a has begun; release, shared so the writing thread
    // can wait on it, lets that write end.
    std::promise<void> started, release;
    std::future<void> startedWrite = started.get_future();
    std::shared_future<void> released = release.get_future().share();
    ThreadPerTask executor;
    std::optional<AtomicFileWriter> writer;
    writer.emplace("/unused", [](const QString&) {}, &executor,
                   [&](const QString&, const QByteArrayList& pieces) -> std::optional<QString> {
                       const QString contents = QString::fromUtf8(pieces.join());
                       record("start " + contents);
                       if (contents == "a") {
                           started.set_value();
                           released.wait();
                       }
                       record("end " + contents);
                       return std::nullopt;
                   });
    writer->write("a");
    startedWrite.wait();
    // b and c arrive while a is being written, so c replaces b.
    writer->write("b");
    writer->write("c");
    // The writer is destroyed on another thread while a still runs; the expected events show
    // destruction waits for a, writes c, and only then returns.
    std::thread quitting([&] {
        writer.reset();
        record("gone");
    });
    release.set_value();
    quitting.join();
    EXPECT_EQ(events, QStringList({"start a", "end a", "start c", "end c", "gone"}));
}
