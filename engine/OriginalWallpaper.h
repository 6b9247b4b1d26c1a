#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

namespace dp {

// The user's own desktop picture of one screen, kept while a lock-screen still replaces it.
struct OriginalWallpaper {
    QString url;                        // the picture's file URL, percent-escaped
    std::optional<quint64> scaling;     // the scaling option in force, when there was one
    std::optional<bool> allowClipping;  // the clipping option in force, when there was one
    std::optional<QString> darkURL;     // the dark colour scheme's picture, when the desktop kept a different one
    std::optional<QString> style;       // the desktop's own name for the fit, when it has one

    friend bool operator==(const OriginalWallpaper&, const OriginalWallpaper&) = default;
};

// By screen key.
using OriginalWallpapers = std::map<QString, OriginalWallpaper>;

// One compact JSON object: screen key → {"url", and "scaling", "allowClipping", "darkURL" and "style" when present}.
QByteArray encodeOriginalWallpapers(const OriginalWallpapers& originals);
// Nothing when the bytes are not such an object or any record in it is malformed.
std::optional<OriginalWallpapers> decodeOriginalWallpapers(const QByteArray& bytes);

} // namespace dp
