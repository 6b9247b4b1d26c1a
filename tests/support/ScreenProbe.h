#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

struct xcb_connection_t;

namespace dp::test {

// A client of an X display that reads back what its screen shows (windows as drawn, without the pointer).
class ScreenProbe {
public:
    // On a connection of its own to the display named (":N").
    explicit ScreenProbe(const QString& displayName);
    // On a connection someone else keeps open, e.g. Qt's: what was sent on it before a read has been drawn when
    // the read answers.
    explicit ScreenProbe(xcb_connection_t* connection);
    ~ScreenProbe();
    ScreenProbe(const ScreenProbe&) = delete;
    ScreenProbe& operator=(const ScreenProbe&) = delete;

    bool isConnected() const { return connection_ != nullptr; }
    QSize size() const { return size_; }
    // The pixels of `area` (the whole screen when empty) as RGB32; null when they can't be read.
    QImage grab(QRect area = QRect()) const;
    // The colour of one pixel; invalid when it can't be read.
    QColor pixelColor(QPoint at) const;

private:
    void readScreen(xcb_connection_t* connection);

    xcb_connection_t* connection_ = nullptr;
    bool ownsConnection_ = false;
    quint32 root_ = 0;
    QSize size_;
};

// The screen of the display this program's Qt runs on, read on Qt's own connection (RGB32): `area` of it, or all
// of it when empty.
QImage grabScreen(QRect area = QRect());
// One pixel of the screen Qt runs on.
QColor screenPixel(QPoint at);

// Whether every channel of `shown` is within `tolerance` of `expected`.
bool isCloseTo(const QColor& shown, const QColor& expected, int tolerance);
// `top` at its alpha laid over the opaque `bottom`, as a renderer blends them.
QColor over(QColor top, QColor bottom);
// White at an opacity laid over `bottom`.
QColor whiteOver(double opacity, QColor bottom);

} // namespace dp::test
