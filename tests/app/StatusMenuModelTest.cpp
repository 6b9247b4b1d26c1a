/*
 * Checks the model that turns a StatusMenuState snapshot into StatusMenuItem descriptions, without
 * any Qt menu: the top-level order and actions, the enabled and checked flags for each playback
 * state, and the Wallpapers submenu with its Favorites, Recent and Built In sections and Browse
 * All…. The helpers flatten items to titles, find items by title, and build videos and a baseline
 * playing state. The last test reads the snapshot from the fake services' controller, library and
 * presets, tying the model to the objects it describes.
 */
#include "app/StatusMenuModel.h"

#include "app/AppDelegate.h"
#include "tests/app/AppServicesFixture.h"

#include <gtest/gtest.h>

using namespace dp;
using Kind = StatusMenuItem::Kind;
using Action = StatusMenuAction;

namespace {

// "—" for a separator, the title otherwise.
QStringList titles(const QList<StatusMenuItem>& items)
{
    // An em dash stands for a separator, so expected lists can be written as plain strings.
    QStringList list;
    for (const StatusMenuItem& item : items)
        list << (item.kind == Kind::separator ? QStringLiteral("—") : item.title);
    return list;
}

const StatusMenuItem* find(const QList<StatusMenuItem>& items, const QString& title)
{
    // Returns the first match. Separators are skipped, so an empty title never matches one.
    for (const StatusMenuItem& item : items)
        if (item.kind != Kind::separator && item.title == title)
            return &item;
    return nullptr;
}

// Gives an empty list when the menu has no Wallpapers item, so callers can compare without a null
// check.
QList<StatusMenuItem> wallpapers(const QList<StatusMenuItem>& menu)
{
    const StatusMenuItem* item = find(menu, StatusMenuModel::wallpapersTitle);
    return item ? item->submenu : QList<StatusMenuItem>();
}

VideoItem video(const QString& name, std::optional<QString> url, std::optional<QString> presetFilename = {})
{
    VideoItem item;
    // A fresh id for each item keeps two videos with the same name and URL distinct.
    item.id = QUuid::createUuid();
    item.name = name;
    // std::nullopt stands for an entry whose file could not be resolved, and the model leaves such
    // entries out.
    item.url = std::move(url);
    item.presetFilename = std::move(presetFilename);
    return item;
}

StatusMenuState playing(const QString& url = QStringLiteral("/v/a.mp4"))
{
    StatusMenuState state;
    state.isActive = true;
    state.currentVideoName = QStringLiteral("a");
    state.statusText = QStringLiteral("Playing");
    state.hasSavedSelection = true;
    state.currentVideoURL = url;
    return state;
}

} // namespace

TEST(StatusMenuModel, ItemsInMenuOrder)
{
    StatusMenuState state = playing();
    state.isPlaylistMode = true;
    const QList<StatusMenuItem> menu = StatusMenuModel::build(state);
    // The two leading entries are headers: the video name and the status text. The playlist steps
    // appear because isPlaylistMode is set.
    EXPECT_EQ(titles(menu), (QStringList{"a", "Playing", "—", "Pause", "Next in Playlist", "Previous in Playlist",
                                         "Mute Sound", "Turn Off Live Wallpaper", "—", "Wallpapers", "Open Video…",
                                         "—", "Open Driftpane", "Settings…", "—", "Quit Driftpane"}));

    const std::pair<const char*, Action> actions[] = {
        {"Pause", Action::togglePause},
        {"Next in Playlist", Action::nextPlaylist},
        {"Previous in Playlist", Action::prevPlaylist},
        {"Mute Sound", Action::toggleMute},
        {"Turn Off Live Wallpaper", Action::stopWallpaper},
        {"Open Video…", Action::chooseVideos},
        {"Open Driftpane", Action::openDashboard},
        {"Settings…", Action::openPreferences},
        {"Quit Driftpane", Action::terminate},
    };
    for (const auto& [title, action] : actions) {
        const StatusMenuItem* item = find(menu, title);
        ASSERT_TRUE(item) << title;
        EXPECT_EQ(item->kind, Kind::action) << title;
        EXPECT_EQ(item->action, action) << title;
        EXPECT_TRUE(item->enabled) << title;
        // Only Quit carries a key equivalent.
        EXPECT_EQ(item->keyEquivalent.isEmpty(), item->action != Action::terminate) << title;
    }
    EXPECT_EQ(find(menu, "Quit Driftpane")->keyEquivalent, QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The name and status headers are shown but cannot be chosen.
    for (int i : {0, 1}) {
        EXPECT_EQ(menu[i].kind, Kind::header);
        EXPECT_FALSE(menu[i].enabled);
    }
    EXPECT_EQ(find(menu, "Wallpapers")->kind, Kind::submenu);
}

TEST(StatusMenuModel, PlaybackItemsFollowTheState)
{
    struct Case {
        const char* name;
        bool isActive;
        PauseReasons reasons;
        bool saved;
        bool playlist;
        bool muted;
        const char* first;
        const char* toggle;
        bool toggleEnabled;
        bool turnOffEnabled;
    };
    // The toggle reads "Pause" only when the wallpaper is active with no pause reason. Any single
    // reason gives "Resume". When idle, the toggle is enabled only with a saved selection, and the
    // first line falls back to "Driftpane".
    const Case cases[] = {
        {"idle", false, {}, false, false, false, "Driftpane", "Resume", false, false},
        {"idle with a saved selection", false, {}, true, false, false, "Driftpane", "Resume", true, false},
        {"playing", true, {}, true, false, false, "clip", "Pause", true, true},
        {"paused by the user", true, PauseReason::user, true, false, false, "clip", "Resume", true, true},
        {"screen locked", true, PauseReason::screenLocked, true, false, false, "clip", "Resume", true, true},
        {"on battery", true, PauseReason::onBattery, true, false, false, "clip", "Resume", true, true},
        {"by schedule", true, PauseReason::schedule, true, false, false, "clip", "Resume", true, true},
        {"finished", true, PauseReason::finished, true, false, false, "clip", "Resume", true, true},
        {"a playlist", true, {}, true, true, false, "clip", "Pause", true, true},
        {"muted", true, {}, true, false, true, "clip", "Pause", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusMenuState state;
        state.isActive = c.isActive;
        state.currentVideoName = QStringLiteral("clip");
        state.statusText = QStringLiteral("status of the moment");
        state.pauseReasons = c.reasons;
        state.hasSavedSelection = c.saved;
        state.isPlaylistMode = c.playlist;
        state.isMuted = c.muted;
        const QList<StatusMenuItem> menu = StatusMenuModel::build(state);
        EXPECT_EQ(menu[0].title, QString(c.first));
        EXPECT_EQ(menu[1].title, QString("status of the moment"));
        // Index 3 is the toggle, after the two headers and a separator.
        EXPECT_EQ(menu[3].title, QString(c.toggle));
        EXPECT_EQ(menu[3].enabled, c.toggleEnabled);
        // The two playlist steps sit between the toggle and Mute, and only in playlist mode.
        const QStringList expected = c.playlist ? QStringList{"Next in Playlist", "Previous in Playlist", "Mute Sound"}
                                                : QStringList{"Mute Sound"};
        EXPECT_EQ(titles(menu.mid(4, expected.size())), expected);
        EXPECT_EQ(find(menu, "Mute Sound")->checked, c.muted);
        EXPECT_EQ(find(menu, "Turn Off Live Wallpaper")->enabled, c.turnOffEnabled);
    }
}

TEST(StatusMenuModel, FavoritesListTheFirstEightWithFiles)
{
    StatusMenuState state = playing();
    // Twelve favorites with files, plus one unresolved entry after the third, make thirteen
    // entries.
    for (int i = 0; i < 12; ++i) {
        state.favorites << video(QStringLiteral("fav %1").arg(i), QStringLiteral("/v/fav%1.mp4").arg(i));
        if (i == 2)
            state.favorites << video(QStringLiteral("unresolved"), std::nullopt);
    }
    const QList<StatusMenuItem> menu = StatusMenuModel::wallpapersMenu(state);
    // The unresolved entry is skipped and does not use up a place, so the eight listed are fav 0
    // to fav 7, followed by a separator.
    EXPECT_EQ(titles(menu.first(10)), (QStringList{"Favorites", "fav 0", "fav 1", "fav 2", "fav 3", "fav 4", "fav 5",
                                                   "fav 6", "fav 7", "—"}));
    EXPECT_EQ(menu[0].kind, Kind::header);
    EXPECT_FALSE(menu[0].enabled);
    EXPECT_EQ(menu[1].action, Action::playMenuItem);
    EXPECT_EQ(menu[1].representedURL, QString("/v/fav0.mp4"));
    EXPECT_TRUE(menu[1].enabled);
}

TEST(StatusMenuModel, SectionsWithoutPlayableEntriesAreLeftOut)
{
    StatusMenuState state;
    // Favorites drops out because its only entry has no file. Recent drops out because one entry
    // has no file and the other has a preset filename.
    state.favorites << video("gone", std::nullopt);
    state.recents << video("gone", std::nullopt)
                  << video("Preset", QStringLiteral("/b/p.mp4"), QStringLiteral("p.mp4"));
    state.presets << StatusMenuState::Preset{QStringLiteral("Aurora"), QStringLiteral("/b/aurora.mp4")};
    EXPECT_EQ(titles(StatusMenuModel::wallpapersMenu(state)),
              (QStringList{"Built In", "Aurora", "—", "Browse All…"}));
}

TEST(StatusMenuModel, RecentsLeaveOutPresetsAndStopAtSix)
{
    StatusMenuState state = playing();
    // The preset entry is dropped, and of the eight remaining recents only the first six are
    // listed.
    state.recents << video("Preset", QStringLiteral("/b/p.mp4"), QStringLiteral("p.mp4"));
    for (int i = 0; i < 8; ++i)
        state.recents << video(QStringLiteral("recent %1").arg(i), QStringLiteral("/v/r%1.mp4").arg(i));
    const QList<StatusMenuItem> menu = StatusMenuModel::wallpapersMenu(state);
    EXPECT_EQ(titles(menu.first(8)), (QStringList{"Recent", "recent 0", "recent 1", "recent 2", "recent 3", "recent 4",
                                                  "recent 5", "—"}));
    // Built In follows right after the Recent separator, even though this state sets no presets.
    EXPECT_EQ(menu[8].title, QString("Built In"));
}

TEST(StatusMenuModel, BuiltInPresetsAndBrowseAll)
{
    StatusMenuState state = playing(QStringLiteral("/b/one.mp4"));
    state.presets << StatusMenuState::Preset{QStringLiteral("One"), QStringLiteral("/b/one.mp4")}
                  << StatusMenuState::Preset{QStringLiteral("Missing"), std::nullopt}
                  << StatusMenuState::Preset{QStringLiteral("Two"), QStringLiteral("/b/two.mp4")};
    const QList<StatusMenuItem> menu = StatusMenuModel::wallpapersMenu(state);
    // Unlike favorites and recents, a preset without a file stays listed.
    ASSERT_EQ(titles(menu), (QStringList{"Built In", "One", "Missing", "Two", "—", "Browse All…"}));
    EXPECT_TRUE(menu[1].enabled);
    // Checked because its URL matches the one passed to playing().
    EXPECT_TRUE(menu[1].checked);
    EXPECT_EQ(menu[2].action, Action::playMenuItem);
    EXPECT_FALSE(menu[2].enabled) << "a preset whose file is missing is listed, disabled";
    EXPECT_FALSE(menu[2].checked);
    EXPECT_EQ(menu[2].representedURL, std::nullopt);
    EXPECT_TRUE(menu[3].enabled);
    EXPECT_FALSE(menu[3].checked);
    // Browse All… sits after the separator at the end and opens the gallery.
    EXPECT_EQ(menu[5].action, Action::openGallery);
    EXPECT_TRUE(menu[5].enabled);
}

TEST(StatusMenuModel, ThePlayingVideoIsCheckedInEverySection)
{
    const QString current = QStringLiteral("/v/now.mp4");
    StatusMenuState state = playing(current);
    state.favorites << video("other", QStringLiteral("/v/other.mp4")) << video("now", current);
    state.recents << video("now", current) << video("other", QStringLiteral("/v/other.mp4"));
    state.presets << StatusMenuState::Preset{QStringLiteral("Aurora"), QStringLiteral("/b/aurora.mp4")};
    QStringList checked;
    for (const StatusMenuItem& item : StatusMenuModel::wallpapersMenu(state))
        if (item.checked)
            checked << item.title;
    // The current video is checked under Favorites and under Recent, and the unrelated preset is
    // not.
    EXPECT_EQ(checked, (QStringList{"now", "now"}));

    // With the current URL cleared, a favorite whose URL is an empty string must not count as the
    // playing video.
    state.currentVideoURL.clear();
    state.favorites << video("no file yet", QString());
    for (const StatusMenuItem& item : StatusMenuModel::wallpapersMenu(state))
        EXPECT_FALSE(item.checked) << qPrintable(item.title) << ": nothing plays, nothing is checked";
}

TEST(StatusMenuModel, StateIsReadFromTheControllerAndTheLibrary)
{
    test::FakeAppServices services;
    AppDelegate delegate(services);
    const QString file = services.fixture.fakes.writeFile("videos/clip.mp4");
    // Only the first shipped preset gets a file in the test bundle, which the last assertions
    // below rely on.
    const LivePreset shipped = services.presets().presets().front();
    const QString shippedFile = services.fixture.fakes.writeFile("bundle/LivePresets/" + shipped.filename);
    // Opening the clip makes it current and puts it in the recents, which gives the single recent
    // entry checked below.
    delegate.openVideos({file});
    services.fixture.settle();
    services.library().toggleFavorite(file);
    services.controller().setIsMuted(true);

    const StatusMenuState state = StatusMenuState::read(services.controller(), services.library(), services.presets(),
                                                        services.fixture.fakes.locations);
    EXPECT_TRUE(state.isActive);
    EXPECT_EQ(state.statusText, QString("Playing"));
    EXPECT_TRUE(state.hasSavedSelection);
    EXPECT_TRUE(state.isMuted);
    EXPECT_EQ(state.currentVideoURL, file);
    ASSERT_EQ(state.favorites.size(), 1);
    ASSERT_EQ(state.recents.size(), 1);
    ASSERT_EQ(state.presets.size(), services.presets().presets().size());
    EXPECT_EQ(state.presets.front().title, shipped.title);
    EXPECT_EQ(state.presets.front().url, shippedFile);
    EXPECT_EQ(state.presets.back().url, std::nullopt) << "the other presets have no file in the test bundle";

    const QList<StatusMenuItem> menu = wallpapers(StatusMenuModel::build(state));
    QStringList checked;
    for (const StatusMenuItem& item : menu)
        if (item.checked)
            checked << item.title;
    // The snapshot read from live objects yields the same double check as the hand-built states:
    // once under Favorites and once under Recent.
    EXPECT_EQ(checked, (QStringList{"clip", "clip"}));
}
