#pragma once

#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/UserDefaults.h"

#include <QHash>

namespace dp {

// The user defaults of the running program: one JSON object in a file, rewritten atomically on every change.
// A file that can't be read as a JSON object is moved aside (never overwritten) and the store starts empty.
//
// The file is written as QJsonDocument writes the object in compact form, each key's part of it kept between
// changes so that a change serializes only its own value. With an executor, the file is written on its workers
// (AtomicFileWriter: in order, the latest contents winning) and a change returns before its write ends; the
// destructor and flush() wait for the file. Without one, every change is in the file when it returns.
class FileUserDefaults final : public MemoryUserDefaults {
public:
    using Logger = AtomicFileWriter::Logger;

    // The logger may be called from the executor's workers.
    FileUserDefaults(QString filePath, Logger log, Executor* writer = nullptr);

    void setValue(const QString& key, const QJsonValue& value) override;
    void remove(const QString& key) override;
    void setData(const QString& key, const QByteArray& bytes) override;

    // Returns once the file holds every change made so far.
    void flush() { writer_.flush(); }

    const QString& filePath() const { return filePath_; }
    // Where an unreadable file was moved at start, empty when none was.
    const QString& movedAsidePath() const { return movedAside_; }

private:
    void load();
    // Writes the file after a change of `key` (unless nothing changed and the last write succeeded); `member` is
    // the key's new part of the file when the caller has made it.
    void changed(const QString& key, bool valueChanged, std::optional<QByteArray> member = std::nullopt);
    QByteArray fileContents();
    QByteArray memberOf(const QString& key, const QJsonValue& value) const;

    QString filePath_;
    Logger log_;
    QString movedAside_;
    // Each key's `"key":value` as the file holds it, made when first needed.
    QHash<QString, QByteArray> members_;
    AtomicFileWriter writer_; // last: its destruction waits for the file while everything else is still there
};

} // namespace dp
