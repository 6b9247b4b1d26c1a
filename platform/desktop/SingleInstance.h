#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

namespace dp {

// One running program per session: the first launch owns a well-known name on the session bus; a later launch
// hands its files (or a plain "reopen") to it and exits. Without a session bus every launch runs on its own.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.driftpane.Driftpane")
public:
    enum class Role {
        primary,    // this process owns the name and receives the others' requests
        handedOver, // another process owns it and has been given the files
        standalone, // no session bus (or it refused): run without hand-over
    };

    static const QString serviceName;
    static const QString objectPath;

    static constexpr int defaultAnswerTimeoutMs = 5000;

    // `answerTimeoutMs`: how long a later launch waits for the running program to take its request in.
    explicit SingleInstance(QDBusConnection connection, QObject* parent = nullptr,
                            int answerTimeoutMs = defaultAnswerTimeoutMs);
    ~SingleInstance() override;

    // Claims the name, or hands `paths` to the process that owns it. A running program that is too busy to answer
    // in time still has the request waiting in its queue and takes it in later: the files count as handed over.
    Role claim(const QStringList& paths);

public slots:
    // Called over the bus by a later launch: its files, or none to bring the dashboard forward.
    Q_SCRIPTABLE void Open(const QStringList& paths);

signals:
    void openRequested(const QStringList& paths);

private:
    QDBusConnection connection_;
    const int answerTimeoutMs_;
    bool registered_ = false;
};

} // namespace dp
