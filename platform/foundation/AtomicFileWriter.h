#pragma once

#include "platform/foundation/Executor.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace dp {

// Keeps one file holding the latest contents given to it, each write replacing the whole file atomically (a new
// file, synced, renamed over the old one). Contents are given as pieces that the file holds one after another, so
// that parts kept between writes are not copied into one buffer. With an executor the writes run on its workers, one at a time and in
// the order given; contents given while a write runs wait for it, and only the latest of them is written. flush()
// and the destructor return once the latest contents are in the file (or their write failed), writing them on the
// calling thread when no worker has taken them yet. Errors go to the log, from the thread that wrote.
class AtomicFileWriter {
public:
    using Logger = std::function<void(const QString&)>;
    // Writes `pieces`, one after another, as the whole file at `path`; gives the message to log when that fails.
    using WriteFile = std::function<std::optional<QString>(const QString& path, const QByteArrayList& pieces)>;

    // Without an executor every write is made at once, on the calling thread.
    AtomicFileWriter(QString path, Logger log, Executor* executor = nullptr, WriteFile writeFile = replaceFile);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(QByteArrayList pieces);
    void write(const QByteArray& contents) { write(QByteArrayList{contents}); }
    void flush();
    // Whether the last write that ended failed.
    bool lastWriteFailed() const;

    // The real write: the folder made when missing, then the file replaced through QSaveFile.
    static std::optional<QString> replaceFile(const QString& path, const QByteArrayList& pieces);

private:
    struct State;
    std::shared_ptr<State> state_;
    Executor* executor_;
};

} // namespace dp
