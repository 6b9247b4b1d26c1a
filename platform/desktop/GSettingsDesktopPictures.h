#pragma once

#include "platform/desktop/DesktopPictures.h"

#include <memory>

namespace dp {

// Desktop pictures through GSettings (org.gnome.desktop.background). The desktop has one picture for every
// screen, so every screen reads the same one. It keeps a picture for the light colour scheme (picture-uri) and
// one for the dark (picture-uri-dark): the picture on show is the dark one while the desktop prefers a dark
// colour scheme (org.gnome.desktop.interface color-scheme), else the light one. A picture is read and set as both
// pictures with picture-options, all three changed together. Without the schema nothing is read and setting
// fails with an error text.
class GSettingsDesktopPictures final : public DesktopPictures {
public:
    // `schemaDirectory`: a folder of compiled schemas to use instead of the installed ones; empty for those.
    explicit GSettingsDesktopPictures(const QString& schemaDirectory = QString());
    ~GSettingsDesktopPictures() override;

    bool isAvailable() const;

    std::optional<QString> pictureURL(const ScreenInfo& screen) const override;
    std::optional<DesktopPicture> picture(const ScreenInfo& screen) const override;
    std::optional<QString> setPicture(const ScreenInfo& screen, const DesktopPicture& picture) override;

    // picture-options for the options: their style when it is one of the values picture-options takes, else the
    // one the scaling and clipping stand for; nothing (keep the current one) without either.
    static std::optional<QString> styleForOptions(const DesktopPictureOptions& options);
    // The scaling and clipping options that a picture-options value stands for, with the value as the style
    // when it is one that picture-options takes.
    static DesktopPictureOptions optionsForStyle(const QString& style);

private:
    struct Settings;
    std::unique_ptr<Settings> settings_;
};

} // namespace dp
