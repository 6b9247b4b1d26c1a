#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>

namespace dp::test {

// A way to an X display on which what a client sends reaches the server only `delay` later, as over a far network;
// what the server sends comes back at once. A client given displayName() connects through it (over TCP on this
// machine), so whatever it asks of the server is still under way for a while after it has been sent.
class SlowDisplayConnection {
public:
    SlowDisplayConnection(const QString& display, std::chrono::milliseconds delay);
    ~SlowDisplayConnection();
    SlowDisplayConnection(const SlowDisplayConnection&) = delete;
    SlowDisplayConnection& operator=(const SlowDisplayConnection&) = delete;

    // Empty when it could not listen.
    const QByteArray& displayName() const { return displayName_; }

private:
    struct Relay;
    std::unique_ptr<Relay> relay_;
    QByteArray displayName_;
};

} // namespace dp::test
