#pragma once

#include "platform/foundation/SystemLog.h"

#include <QStringList>
#include <mutex>

namespace dp {

// Keeps the lines for tests. Safe to write from any thread.
class RecordingLog final : public SystemLog {
public:
    void write(const QString& line) override;
    QStringList lines() const;

private:
    mutable std::mutex mutex_;
    QStringList lines_;
};

} // namespace dp
