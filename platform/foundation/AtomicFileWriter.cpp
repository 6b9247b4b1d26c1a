#include "platform/foundation/AtomicFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace dp {

// Shared with the tasks given to the executor, which may run after the writer is gone and then find nothing to do.
struct AtomicFileWriter::State {
    QString path;
    Logger log;
    WriteFile writeFile;

    std::mutex mutex;
    std::condition_variable idle;
    std::optional<QByteArrayList> pending; // the latest contents not yet taken by a write
    bool writing = false;
    std::atomic<bool> lastWriteFailed{false};

    // Writes what is pending until nothing is. Leaves at once while another thread writes: that one takes what is
    // pending when its write ends. Called with the lock held.
    void drain(std::unique_lock<std::mutex>& lock)
    {
        while (pending && !writing) {
            writing = true;
            QByteArrayList pieces = std::move(*pending);
            pending.reset();
            lock.unlock();
            const std::optional<QString> error = writeFile(path, pieces);
            pieces.clear(); // let go of the pieces before the next contents are taken, so their owner can reuse them
            if (error)
                log(*error);
            lastWriteFailed = error.has_value();
            lock.lock();
            writing = false;
        }
        idle.notify_all();
    }
};

AtomicFileWriter::AtomicFileWriter(QString path, Logger log, Executor* executor, WriteFile writeFile)
    : state_(std::make_shared<State>()), executor_(executor)
{
    state_->path = std::move(path);
    state_->log = std::move(log);
    state_->writeFile = std::move(writeFile);
}

AtomicFileWriter::~AtomicFileWriter()
{
    flush();
}

void AtomicFileWriter::write(QByteArrayList pieces)
{
    std::unique_lock lock(state_->mutex);
    const bool taskWaiting = state_->pending.has_value();
    state_->pending = std::move(pieces);
    if (!executor_) {
        state_->drain(lock);
        return;
    }
    lock.unlock();
    // Contents already waiting have a task, or a running write, that will take these instead.
    if (!taskWaiting) {
        executor_->run([state = state_] {
            std::unique_lock taskLock(state->mutex);
            state->drain(taskLock);
        });
    }
}

void AtomicFileWriter::flush()
{
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return !state_->writing; });
    state_->drain(lock);
}

bool AtomicFileWriter::lastWriteFailed() const
{
    return state_->lastWriteFailed;
}

std::optional<QString> AtomicFileWriter::replaceFile(const QString& path, const QByteArrayList& pieces)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("Driftpane: could not create the folder of %1").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Driftpane: could not write %1: %2").arg(path, file.errorString());
    // A write can take only part of a piece (a full disk, a file size limit) without an error; the rest is
    // offered again, so that the file is never committed short and the second refusal tells why.
    for (const QByteArray& piece : pieces) {
        for (qsizetype written = 0; written < piece.size();) {
            const qint64 n = file.write(piece.constData() + written, piece.size() - written);
            if (n <= 0) {
                const QString reason = file.errorString();
                file.cancelWriting();
                return QStringLiteral("Driftpane: could not write %1: %2").arg(path, reason);
            }
            written += n;
        }
    }
    if (!file.commit())
        return QStringLiteral("Driftpane: could not write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace dp
