#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

struct xcb_connection_t;

namespace dp::test {

// A client of an X display that reads back what its screen shows (windows as drawn, without the pointer).
class ScreenProbe {
public:
    explicit ScreenProbe(const QString& displayName);
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    bool isConnected() const { return connection_ != nullptr; }
    QSize size() const { return size_; }
    // The pixels of `area` (the whole screen when empty) as RGB32; null when they can't be read.
    QImage grab(QRect area = QRect()) const;

private:
    xcb_connection_t* connection_ = nullptr;
    quint32 root_ = 0;
    QSize size_;
};

} // namespace dp::test
