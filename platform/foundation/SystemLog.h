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

} // namespace dp
