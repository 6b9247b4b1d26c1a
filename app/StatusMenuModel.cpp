/*
 * Builds the status menu as plain data. read takes a snapshot from the controller, the library and
 * the presets. build lays out the top-level items from that snapshot, and wallpapersMenu fills the
 * Wallpapers submenu. Nothing here touches Qt widgets, so the result can be compared by value.
 */
#include "app/StatusMenuModel.h"

#include "engine/WallpaperController.h"
#include "library/PresetLibrary.h"
#include "library/VideoLibraryManager.h"

namespace dp {

const QString StatusMenuModel::wallpapersTitle = QStringLiteral("Wallpapers");
const QString StatusMenuModel::quitTitle = QStringLiteral("Quit Driftpane");

namespace {

using Kind = StatusMenuItem::Kind;
using Action = StatusMenuAction;

StatusMenuItem separator()
{
    return StatusMenuItem{.kind = Kind::separator};
}

StatusMenuItem header(const QString& title)
{
    // Headers are always disabled; they only label what follows.
    return StatusMenuItem{.kind = Kind::header, .title = title, .enabled = false};
}

StatusMenuItem actionItem(const QString& title, Action action, bool enabled = true, bool checked = false)
{
    return StatusMenuItem{
        .kind = Kind::action, .title = title, .action = action, .enabled = enabled, .checked = checked};
}

bool hasFile(const std::optional<QString>& url)
{
    // An absent URL and an empty one both count as no file.
    return url && !url->isEmpty();
}

StatusMenuItem videoItem(const QString& title, const std::optional<QString>& url, const QString& currentVideoURL)
{
    const bool playable = hasFile(url);
    // An entry without a file is disabled and carries no URL. An entry with a file is checked only
    // when its URL equals the current video's URL exactly.
    StatusMenuItem item = actionItem(title, Action::playMenuItem, playable, playable && *url == currentVideoURL);
    if (playable)
        item.representedURL = url;
    return item;
}

// A section of videos: its header, at most `limit` items and a separator; nothing when no entry is left.
void addSection(QList<StatusMenuItem>& menu, const QString& title, const QList<VideoItem>& entries, int limit,
                const QString& currentVideoURL)
{
    if (entries.isEmpty())
        return;
    menu << header(title);
    // With a limit of 5, 3 entries all show and 8 entries show the first 5.
    for (const VideoItem& entry : entries.first(std::min<qsizetype>(limit, entries.size())))
        menu << videoItem(entry.name, entry.url, currentVideoURL);
    menu << separator();
}

} // namespace

StatusMenuState StatusMenuState::read(const WallpaperController& controller, const VideoLibraryManager& library,
                                      const PresetLibrary& presets, const Locations& locations)
{
    StatusMenuState state;
    state.isActive = controller.isActive();
    state.currentVideoName = controller.currentVideoName();
    state.statusText = controller.statusText();
    state.pauseReasons = controller.pauseReasons();
    state.hasSavedSelection = controller.hasSavedSelection();
    state.isPlaylistMode = controller.isPlaylistMode();
    state.isMuted = controller.isMuted();
    state.currentVideoURL = controller.currentVideoURL();
    state.favorites = library.favorites();
    state.recents = library.recents();
    // Each preset's URL is resolved against the locations now, so build needs no Locations.
    for (const LivePreset& preset : presets.presets())
        state.presets << Preset{preset.title, preset.url(locations)};
    return state;
}

QList<StatusMenuItem> StatusMenuModel::build(const StatusMenuState& state)
{
    // pauseReasons is tested for being nonzero. For example, an active wallpaper paused for any
    // reason gets "Resume".
    const bool running = state.isActive && !state.pauseReasons;
    QList<StatusMenuItem> menu;
    menu << header(state.isActive ? state.currentVideoName : QStringLiteral("Driftpane"));
    menu << header(state.statusText);
    menu << separator();
    menu << actionItem(running ? QStringLiteral("Pause") : QStringLiteral("Resume"), Action::togglePause,
                       state.isActive || state.hasSavedSelection);
    // The two playlist items exist only in playlist mode, so the menu's length varies.
    if (state.isPlaylistMode) {
        menu << actionItem(QStringLiteral("Next in Playlist"), Action::nextPlaylist);
        menu << actionItem(QStringLiteral("Previous in Playlist"), Action::prevPlaylist);
    }
    // Always enabled; its check mark mirrors the mute state.
    menu << actionItem(QStringLiteral("Mute Sound"), Action::toggleMute, true, state.isMuted);
    menu << actionItem(QStringLiteral("Turn Off Live Wallpaper"), Action::stopWallpaper, state.isActive);
    menu << separator();
    menu << StatusMenuItem{.kind = Kind::submenu, .title = wallpapersTitle, .submenu = wallpapersMenu(state)};
    menu << actionItem(QStringLiteral("Open Video…"), Action::chooseVideos);
    menu << separator();
    menu << actionItem(QStringLiteral("Open Driftpane"), Action::openDashboard);
    menu << actionItem(QStringLiteral("Settings…"), Action::openPreferences);
    menu << separator();
    StatusMenuItem quit = actionItem(quitTitle, Action::terminate);
    // Shown on the action through setShortcut when the menu is built.
    quit.keyEquivalent = QKeySequence(Qt::CTRL | Qt::Key_Q);
    menu << quit;
    return menu;
}

QList<StatusMenuItem> StatusMenuModel::wallpapersMenu(const StatusMenuState& state)
{
    QList<VideoItem> favorites;
    // Filtering comes before addSection, so the limit counts only playable entries and a section
    // with none left disappears.
    for (const VideoItem& entry : state.favorites)
        if (hasFile(entry.url))
            favorites << entry;
    QList<VideoItem> recents;
    for (const VideoItem& entry : state.recents)
        if (hasFile(entry.url) && !entry.presetFilename)
            recents << entry;

    QList<StatusMenuItem> menu;
    addSection(menu, QStringLiteral("Favorites"), favorites, maxFavorites, state.currentVideoURL);
    addSection(menu, QStringLiteral("Recent"), recents, maxRecents, state.currentVideoURL);
    // This header is added even when there are no presets.
    menu << header(QStringLiteral("Built In"));
    for (const StatusMenuState::Preset& preset : state.presets)
        menu << videoItem(preset.title, preset.url, state.currentVideoURL);
    menu << separator();
    menu << actionItem(QStringLiteral("Browse All…"), Action::openGallery);
    return menu;
}

} // namespace dp
