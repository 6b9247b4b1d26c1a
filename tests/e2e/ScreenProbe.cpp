/*
 * Connects once to an X display and copies rectangles of its root window into QImages. Only a
 * first screen of depth 24 is accepted; otherwise connection_ stays null and every grab returns a
 * null image.
 */
#include "tests/e2e/ScreenProbe.h"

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
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // grab takes each pixel as 4 bytes, which only depth 24 is expected to give.
    if (!screen || screen->root_depth != 24) { // read back as 32-bit pixels below
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = screen->root;
    size_ = QSize(screen->width_in_pixels, screen->height_in_pixels);
}

ScreenProbe::~ScreenProbe()
{
    if (connection_)
        xcb_disconnect(connection_);
}

QImage ScreenProbe::grab(QRect area) const
{
    if (!connection_)
        return {};
    // An empty area means the whole screen; otherwise it is clipped, so (1800,0,400,100) on a
    // 1920-wide screen becomes (1800,0,120,100).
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
    // Only 4 bytes per pixel with no row padding is accepted; any other length leaves the image
    // null.
    if (xcb_get_image_data_length(reply) == rowBytes * area.height()) {
        image = QImage(area.size(), QImage::Format_RGB32);
        const uint8_t* data = xcb_get_image_data(reply);
        for (int y = 0; y < area.height(); ++y)
            std::memcpy(image.scanLine(y), data + y * rowBytes, size_t(rowBytes));
    }
    // The reply is freed whether or not an image was made.
    std::free(reply);
    return image;
}

} // namespace dp::test
