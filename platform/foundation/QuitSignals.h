#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace dp {

// Turns SIGTERM, SIGINT and SIGHUP into the quitRequested signal on the main thread (self-pipe).
// Only one instance may exist at a time.
class QuitSignals final : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace dp
