#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace dp::test {

// Sets an environment variable of this process for as long as this lives, then puts back what was there before
// (or nothing), however the test ends.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const QByteArray& value) : name_(name), previous_(qgetenv(name))
    {
        qputenv(name_, value);
    }
    ~ScopedEnvironmentVariable()
    {
        if (previous_.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, previous_);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* name_;
    QByteArray previous_;
};

} // namespace dp::test
