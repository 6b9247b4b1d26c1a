#pragma once

#include "platform/x11/Screens.h"

#include <QString>
#include <map>
#include <optional>

namespace dp {

// How a desktop picture is fitted: the scaling value (0 proportionally down, 1 axes independently, 2 none,
// 3 proportionally up or down) and whether it may be clipped to fill the screen.
struct DesktopPictureOptions {
    std::optional<quint64> scaling;
    std::optional<bool> allowClipping;

    friend bool operator==(const DesktopPictureOptions&, const DesktopPictureOptions&) = default;
};

// The desktop picture of each screen.
class DesktopPictures {
public:
    virtual ~DesktopPictures() = default;

    // The picture's file URL ("file:///…", percent-escaped), or nothing when the screen shows none.
    virtual std::optional<QString> pictureURL(const ScreenInfo& screen) const = 0;
    virtual DesktopPictureOptions options(const ScreenInfo& screen) const = 0;
    // Sets a picture; gives the error's description on failure, nothing on success.
    virtual std::optional<QString> setPicture(const ScreenInfo& screen, const QString& fileURL,
                                              const DesktopPictureOptions& options) = 0;
};

// Desktop pictures for tests, kept per display ID; a screen listed in `failing` refuses new pictures.
class FakeDesktopPictures final : public DesktopPictures {
public:
    struct Picture {
        QString url;
        DesktopPictureOptions options;
    };
    std::map<quint32, Picture> pictures;
    std::map<quint32, QString> failing; // display ID → error description
    int setCount = 0;

    std::optional<QString> pictureURL(const ScreenInfo& screen) const override
    {
        const auto it = pictures.find(screen.displayID);
        if (it == pictures.end())
            return std::nullopt;
        return it->second.url;
    }
    DesktopPictureOptions options(const ScreenInfo& screen) const override
    {
        const auto it = pictures.find(screen.displayID);
        return it == pictures.end() ? DesktopPictureOptions{} : it->second.options;
    }
    std::optional<QString> setPicture(const ScreenInfo& screen, const QString& fileURL,
                                      const DesktopPictureOptions& options) override
    {
        if (const auto it = failing.find(screen.displayID); it != failing.end())
            return it->second;
        ++setCount;
        pictures[screen.displayID] = Picture{fileURL, options};
        return std::nullopt;
    }
};

} // namespace dp
