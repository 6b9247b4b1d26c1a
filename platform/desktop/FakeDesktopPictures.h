#pragma once

#include "platform/desktop/DesktopPictures.h"

#include <map>
#include <optional>

namespace dp {

// Desktop pictures for tests, kept per display ID; a screen listed in `failing` refuses new pictures. With
// `darkScheme` a screen shows its dark picture where it has one.
class FakeDesktopPictures final : public DesktopPictures {
public:
    using Picture = DesktopPicture;
    std::map<quint32, Picture> pictures;
    std::map<quint32, QString> failing; // display ID → error description
    bool darkScheme = false;
    int setCount = 0;

    std::optional<QString> pictureURL(const ScreenInfo& screen) const override
    {
        const auto it = pictures.find(screen.displayID);
        if (it == pictures.end())
            return std::nullopt;
        return darkScheme ? it->second.darkURL.value_or(it->second.url) : it->second.url;
    }
    std::optional<DesktopPicture> picture(const ScreenInfo& screen) const override
    {
        const auto it = pictures.find(screen.displayID);
        if (it == pictures.end())
            return std::nullopt;
        return it->second;
    }
    std::optional<QString> setPicture(const ScreenInfo& screen, const DesktopPicture& picture) override
    {
        if (const auto it = failing.find(screen.displayID); it != failing.end())
            return it->second;
        ++setCount;
        pictures[screen.displayID] = picture;
        return std::nullopt;
    }
};

} // namespace dp
