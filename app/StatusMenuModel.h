#pragma once

#include "engine/PauseReason.h"
#include "library/VideoItem.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <optional>

namespace dp {

class Locations;
class PresetLibrary;
class VideoLibraryManager;
class WallpaperController;

// The application delegate's action an item of the status menu sends.
enum class StatusMenuAction {
    none,
    togglePause,
    nextPlaylist,
    prevPlaylist,
    toggleMute,
    stopWallpaper,
    chooseVideos,
    openDashboard,
    openPreferences,
    playMenuItem,
    openGallery,
    terminate,
};

// One entry of the status menu or of its wallpapers submenu.
struct StatusMenuItem {
    enum class Kind {
        action,    // sends `action`
        header,    // a line of text that does nothing
        separator,
        submenu,   // opens `submenu`
    };

    Kind kind = Kind::action;
    QString title;
    StatusMenuAction action = StatusMenuAction::none;
    bool enabled = true;
    bool checked = false;
    // The video a playMenuItem item plays; nothing when the video has no file.
    std::optional<QString> representedURL;
    QKeySequence keyEquivalent;
    QList<StatusMenuItem> submenu;

    friend bool operator==(const StatusMenuItem&, const StatusMenuItem&) = default;
};

// Everything the status menu shows, read at the moment it opens.
struct StatusMenuState {
    struct Preset {
        QString title;
        std::optional<QString> url; // the preset's file in the bundle; nothing when it is missing
    };

    bool isActive = false;
    QString currentVideoName;
    QString statusText;
    PauseReasons pauseReasons;
    bool hasSavedSelection = false;
    bool isPlaylistMode = false;
    bool isMuted = false;
    QString currentVideoURL; // empty when nothing plays
    QList<VideoItem> favorites; // newest added first
    QList<VideoItem> recents;   // most recently played first
    QList<Preset> presets;      // in table order

    static StatusMenuState read(const WallpaperController& controller, const VideoLibraryManager& library,
                                const PresetLibrary& presets, const Locations& locations);
};

// The status menu's content for a state, in menu order.
class StatusMenuModel {
public:
    static const QString wallpapersTitle;
    static const QString quitTitle;
    static constexpr int maxFavorites = 8;
    static constexpr int maxRecents = 6;

    static QList<StatusMenuItem> build(const StatusMenuState& state);
    // The wallpapers submenu: favourites, recent videos, the built-in presets and "Browse All…".
    static QList<StatusMenuItem> wallpapersMenu(const StatusMenuState& state);
};

} // namespace dp
