/*
 * Reads pixels back from the root window of an X display's first screen, over a connection of its
 * own or one borrowed from Qt, and adds color helpers for comparing colors and predicting blends.
 * A probe keeps a connection only for a depth-24 screen, and disconnects only a connection it
 * opened.
 */
#include "tests/support/ScreenProbe.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace dp::test {

ScreenProbe::ScreenProbe(const QString& displayName)
{
    const QByteArray name = displayName.toLocal8Bit();
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    readScreen(connection);
    // readScreen sets connection_ only for a usable screen; otherwise the new connection is
    // dropped.
    if (connection_)
        ownsConnection_ = true;
    else
        xcb_disconnect(connection);
}

ScreenProbe::ScreenProbe(xcb_connection_t* connection)
{
    if (connection && !xcb_connection_has_error(connection))
        readScreen(connection);
}

ScreenProbe::~ScreenProbe()
{
    if (ownsConnection_)
        xcb_disconnect(connection_);
}

void ScreenProbe::readScreen(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen || screen->root_depth != 24) // read back as 32-bit pixels below
        return;
    connection_ = connection;
    root_ = screen->root;
    size_ = QSize(screen->width_in_pixels, screen->height_in_pixels);
}

QImage ScreenProbe::grab(QRect area) const
{
    if (!connection_)
        return {};
    // An empty area means the whole screen; otherwise it is clipped, e.g. (990, 590, 20, 20) on a
    // 1000×600 screen becomes (990, 590, 10, 10).
    area = area.isEmpty() ? QRect(QPoint(0, 0), size_) : area.intersected(QRect(QPoint(0, 0), size_));
    if (area.isEmpty())
        return {};
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(area.x()),
                      static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                      static_cast<uint16_t>(area.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    QImage image;
    const qsizetype rowBytes = qsizetype(area.width()) * 4;
    // The copy assumes 4 bytes a pixel; a reply of any other length leaves the image null.
    if (xcb_get_image_data_length(reply) == rowBytes * area.height()) {
        image = QImage(area.size(), QImage::Format_RGB32);
        const uint8_t* data = xcb_get_image_data(reply);
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(image.scanLine(y), data + y * rowBytes, size_t(rowBytes));
    }
    // The caller owns xcb replies and must free them.
    std::free(reply);
    return image;
}

QColor ScreenProbe::pixelColor(QPoint at) const
{
    const QImage pixel = grab(QRect(at, QSize(1, 1)));
    return pixel.isNull() ? QColor() : pixel.pixelColor(0, 0);
}

namespace {

xcb_connection_t* qtConnection()
{
    // Null without a GUI application or off X11; the probe then stays empty and grabs give null
    // images.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

QImage grabScreen(QRect area)
{
    return ScreenProbe(qtConnection()).grab(area);
}

QColor screenPixel(QPoint at)
{
    return ScreenProbe(qtConnection()).pixelColor(at);
}

bool isCloseTo(const QColor& shown, const QColor& expected, int tolerance)
{
    // Alpha is ignored; each channel may differ by up to tolerance.
    return std::abs(shown.red() - expected.red()) <= tolerance &&
           std::abs(shown.green() - expected.green()) <= tolerance &&
           std::abs(shown.blue() - expected.blue()) <= tolerance;
}

QColor over(QColor top, QColor bottom)
{
    const double a = top.alphaF();
    // Each channel is t·a + b·(1−a) scaled to 0..255: white at opacity 0.25 over black gives
    // qRound(0.25·255) = qRound(63.75) = 64.
    const auto mix = [a](double t, double b) { return qRound((t * a + b * (1 - a)) * 255); };
    return QColor(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()), mix(top.blueF(), bottom.blueF()));
}

QColor whiteOver(double opacity, QColor bottom)
{
    return over(QColor::fromRgbF(1, 1, 1, opacity), bottom);
}

} // namespace dp::test
