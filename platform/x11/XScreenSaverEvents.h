#pragma once

#include "platform/system/SystemEvents.h"
#include "platform/x11/ScreenSaverConnection.h"

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace dp {

// Display sleep and wake from the X server: the screen-saver extension announces when the server blanks the
// screens (its screen saver, or the monitors powered down through DPMS) and when it shows them again. Event
// driven: nothing runs between announcements.
class XScreenSaverEvents final : public QObject, public SystemEventSource {
    Q_OBJECT
public:
    explicit XScreenSaverEvents(const QString& displayName = QString(), QObject* parent = nullptr);

    // Asks the server for the announcements; does nothing without a usable X server.
    void start(SystemEventHandlers handlers) override;

private:
    void readEvents();

    ScreenSaverConnection connection_;
    std::unique_ptr<QSocketNotifier> notifier_;
    SystemEventHandlers handlers_;
};

} // namespace dp
