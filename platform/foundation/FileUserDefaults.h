#pragma once

#include "platform/foundation/UserDefaults.h"

#include <functional>

namespace dp {

// The user defaults of the running program: one JSON object in a file, rewritten atomically on every change.
// A file that can't be read as a JSON object is moved aside (never overwritten) and the store starts empty.
class FileUserDefaults final : public MemoryUserDefaults {
public:
    using Logger = std::function<void(const QString&)>;

    FileUserDefaults(QString filePath, Logger log);

    const QString& filePath() const { return filePath_; }
    // Where an unreadable file was moved at start, empty when none was.
    const QString& movedAsidePath() const { return movedAside_; }

private:
    void didChange() override;
    void load();

    QString filePath_;
    Logger log_;
    QString movedAside_;
    QJsonObject stored_; // what the file holds, as far as this store knows
};

} // namespace dp
