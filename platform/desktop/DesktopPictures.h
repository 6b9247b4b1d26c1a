#pragma once

#include "platform/x11/Screens.h"

#include <QString>
#include <map>
#include <optional>

namespace dp {

// How a desktop picture is fitted: the scaling value (0 proportionally down, 1 axes independently, 2 none,
// 3 proportionally up or down) and whether it may be clipped to fill the screen. `style` is the desktop's own name
// for the fit, where it has one: it tells fits apart that the two values cannot (tiled and centred, one picture
// across every screen), so that a picture is put back exactly as it was; it wins over the two values when set.
struct DesktopPictureOptions {
    std::optional<quint64> scaling;
    std::optional<bool> allowClipping;
    std::optional<QString> style;

    friend bool operator==(const DesktopPictureOptions&, const DesktopPictureOptions&) = default;
};

// A screen's picture as the desktop keeps it.
struct DesktopPicture {
    // The picture's file URL ("file:///…", percent-escaped); on a desktop with a light and a dark colour scheme,
    // the light scheme's.
    QString url;
    DesktopPictureOptions options;
    // The dark colour scheme's picture, where the desktop keeps one that differs from `url`; without it `url` is
    // shown in every scheme.
    std::optional<QString> darkURL;

    friend bool operator==(const DesktopPicture&, const DesktopPicture&) = default;
};

// The desktop picture of each screen.
class DesktopPictures {
public:
    virtual ~DesktopPictures() = default;

    // The picture on show ("file:///…", percent-escaped), or nothing when the screen shows none.
    virtual std::optional<QString> pictureURL(const ScreenInfo& screen) const = 0;
    // Everything needed to put the screen's picture back as it is now; nothing when the screen shows none.
    virtual std::optional<DesktopPicture> picture(const ScreenInfo& screen) const = 0;
    // Sets a picture; gives the error's description on failure, nothing on success.
    virtual std::optional<QString> setPicture(const ScreenInfo& screen, const DesktopPicture& picture) = 0;
};

} // namespace dp
