#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace dp {

// One screen as the program sees it.
struct ScreenInfo {
    quint32 displayID = 0;        // the RandR output id; 0 when unknown
    QRect frame;                  // in device-independent pixels, global desktop coordinates (origin top-left)
    double backingScale = 1.0;    // device pixels per device-independent pixel
    QString localizedName;        // e.g. the output name "HDMI-1" or the monitor's model name
    std::optional<QString> uuid;  // from the EDID when present (upper-case 36-character text)

    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// The ordered list of screens, primary first, and a signal whenever it or any screen's geometry changes.
class Screens : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::vector<ScreenInfo> screens() const = 0;

signals:
    void parametersChanged();
};

} // namespace dp
