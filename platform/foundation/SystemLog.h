#pragma once

#include <QString>
#include <QStringList>
#include <mutex>

namespace dp {

// Single plain-text lines for the system log. A line is never used as a format.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(const QString& line) = 0;
};

// syslog(3) with the ident "driftpane", and the same line on standard error.
class Syslog final : public SystemLog {
public:
    Syslog();
    ~Syslog() override;
    void write(const QString& line) override;
};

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
