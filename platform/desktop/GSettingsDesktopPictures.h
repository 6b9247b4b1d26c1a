#pragma once

#include "platform/desktop/DesktopPictures.h"

#include <memory>

namespace dp {

// Desktop pictures through GSettings (org.gnome.desktop.background). The desktop has one picture for every
// screen, so every screen reads the same one. Setting writes picture-uri and picture-uri-dark together with
// picture-options; reading gives picture-uri-dark while the desktop prefers a dark colour scheme
// (org.gnome.desktop.interface color-scheme), else picture-uri, so the read picture is the one on show.
// Without the schema nothing is read and setting fails with an error text.
class GSettingsDesktopPictures final : public DesktopPictures {
public:
    // `schemaDirectory`: a folder of compiled schemas to use instead of the installed ones; empty for those.
    explicit GSettingsDesktopPictures(const QString& schemaDirectory = QString());
    ~GSettingsDesktopPictures() override;

    bool isAvailable() const;

    std::optional<QString> pictureURL(const ScreenInfo& screen) const override;
    DesktopPictureOptions options(const ScreenInfo& screen) const override;
    std::optional<QString> setPicture(const ScreenInfo& screen, const QString& fileURL,
                                      const DesktopPictureOptions& options) override;

    // picture-options for the scaling and clipping options; nothing (keep the current one) without a scaling.
    static std::optional<QString> styleForOptions(const DesktopPictureOptions& options);
    // The scaling and clipping options that a picture-options value stands for.
    static DesktopPictureOptions optionsForStyle(const QString& style);

private:
    struct Settings;
    std::unique_ptr<Settings> settings_;
};

} // namespace dp
