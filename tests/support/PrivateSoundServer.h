#pragma once

#include "tests/support/ScopedEnvironment.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace dp::test {

// A PulseAudio server of the test's own, on a socket in a private folder, with one null sink named "test" at
// 48 kHz stereo float (what it plays can be recorded from "test.monitor"). While it lives, PULSE_SERVER points
// this process's sound clients at it. Stopped when this goes.
class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    bool isRunning() const { return !address_.isEmpty(); }
    // As libpulse takes it: "unix:<socket>".
    const QString& address() const { return address_; }

    // Ends the server at once, as a crash would.
    void kill();
    // Starts it again on the same socket, as a user restarting their sound server would; false when it did not
    // come up.
    bool restart();

private:
    bool start();

    QTemporaryDir folder_;
    QString socket_;
    QProcess process_;
    QString address_;
    std::optional<ScopedEnvironmentVariable> pointed_;
};

} // namespace dp::test
