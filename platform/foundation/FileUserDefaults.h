#pragma once

#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/UserDefaults.h"

#include <QHash>

namespace dp {

struct ScannedSettingsFile;

// The user defaults of the running program: one JSON object in a file, rewritten atomically on every change.
// A file that can't be read as a JSON object is moved aside (never overwritten) and the store starts empty.
//
// The file is written as QJsonDocument writes the object in compact form, each key's part of it kept between
// changes so that a change serializes only its own value. A data value set here is kept as its part of the file
// alone, and made into a JSON value only when one is asked for. With an executor, the file is written on its
// workers (AtomicFileWriter: in order, the latest contents winning) and a change returns before its write ends;
// the destructor and flush() wait for the file. Without one, every change is in the file when it returns.
class FileUserDefaults final : public MemoryUserDefaults {
public:
    using Logger = AtomicFileWriter::Logger;

    // The logger may be called from the executor's workers. `writeFile` writes the file (tests give their own).
    FileUserDefaults(QString filePath, Logger log, Executor* writer = nullptr,
                     AtomicFileWriter::WriteFile writeFile = AtomicFileWriter::replaceFile);

    QJsonValue value(const QString& key) const override;
    void setValue(const QString& key, const QJsonValue& value) override;
    void remove(const QString& key) override;
    std::optional<QByteArray> dataValue(const QString& key) const override;
    void setData(const QString& key, const QByteArray& bytes) override;
    const QJsonObject& values() const override;

    // Returns once the file holds every change made so far.
    void flush() { writer_.flush(); }

    QString filePath() const override { return filePath_; }
    QString movedAsidePath() const override { return movedAside_; }

private:
    void load();
    // Holds the data values of a file read at start as their parts of the file, which `file` holds.
    void keepDataValues(const ScannedSettingsFile& scanned, QByteArray file);
    // Writes the file after a change, unless nothing changed and the last write succeeded.
    void writeAfterChange(bool valueChanged);
    QByteArrayList fileContents();
    QByteArray memberOf(const QString& key, const QJsonValue& value) const;
    // The base64 text of a data value held as its part of the file only.
    QByteArrayView dataTextOf(const QString& key) const;
    bool storedDataDiffers(const QString& key, QByteArrayView encoded) const;

    QString filePath_;
    Logger log_;
    QString movedAside_;
    // Each key's `"key":value` as the file holds it, made when first needed.
    QHash<QString, QByteArray> members_;
    // The data values held in members_ only (values_ holds null for them): where their base64 text starts.
    QHash<QString, qsizetype> dataTextStarts_;
    // A data value's previous part of the file, whose storage the next set of the key reuses once no write holds it.
    QHash<QString, QByteArray> spareMembers_;
    mutable QJsonObject shownValues_;
    AtomicFileWriter writer_; // last: its destruction waits for the file while everything else is still there
};

} // namespace dp
