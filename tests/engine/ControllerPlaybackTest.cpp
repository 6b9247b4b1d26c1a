/*
 * Tests the controller's playback behaviour on a harness of fakes. It covers publishing a played
 * file, muting, rates, pause reasons and the status text they give, change signals, and seeking.
 * It also covers turning off with and without a fade, saving and restoring the selection in
 * defaults, launch, playlists and progress polling. Screens and defaults are set in the harness's
 * before callback, which runs before the controller is constructed. Most cases play with
 * playAndSettle and then call revealAll, so every current player has shown a frame before rates,
 * seeks or fades are checked.
 */
#include "tests/engine/ControllerHarness.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace dp;
using test::ControllerHarness;

namespace {
// Writes a file under the fake bundle's LivePresets folder, where the controller looks for
// presets, and returns its path.
QString presetPath(ControllerHarness& h, const QString& filename)
{
    return h.fakes.writeFile(QStringLiteral("bundle/LivePresets/") + filename);
}
// A preset file name whose catalogue entry shows a name other than the file name, as
// PresetsAreRecognisedOnlyInsideTheBundle checks.
const QString racing = QStringLiteral("Car 4k wallpaper.mp4");
} // namespace

TEST(ControllerPlayback, PlayingAFilePublishesItAndRevealsItOnEveryScreen)
{
    // Two screens give two renderers. The default fake asset is expected to publish 20 s, 1920 ×
    // 1080 and 30 frames per second.
    ControllerHarness h([](ControllerHarness& h) { h.screens.list = {test::fakeScreen(1), test::fakeScreen(2)}; });
    const QString clip = h.file("Beach.mov");
    h.playAndSettle(clip);
    auto& c = *h.controller;
    EXPECT_TRUE(c.isActive());
    EXPECT_FALSE(c.isLoading());
    EXPECT_EQ(c.currentVideoName(), QString("Beach"));
    EXPECT_EQ(c.currentVideoURL(), clip);
    EXPECT_EQ(c.currentDuration(), 20);
    EXPECT_EQ(c.videoResolution(), QString("1920 × 1080"));
    EXPECT_EQ(c.videoFrameRate(), 30);
    EXPECT_EQ(c.statusText(), QString("Playing"));
    ASSERT_EQ(c.renderers().size(), 2u);
    h.revealAll();
    for (const auto& [id, renderer] : c.renderers()) {
        EXPECT_TRUE(renderer->stageShown) << id;
        EXPECT_EQ(h.currentPlayer(id)->rate(), 1.0f) << id;
    }
    // A played file is expected to enter the recents and become the saved selection.
    ASSERT_EQ(h.library->recents().size(), 1);
    EXPECT_TRUE(c.hasSavedSelection());
}

TEST(ControllerPlayback, OnlyThePrimaryDisplayIsAudible)
{
    // Muting is switched off in defaults before the controller exists. Only the player on screen
    // 7, first in the list, is expected to have sound. setIsMuted(true) then mutes it too.
    ControllerHarness h([](ControllerHarness& h) {
        h.screens.list = {test::fakeScreen(7), test::fakeScreen(3)};
        h.fakes.defaults.setBool("isMuted", false);
    });
    h.playAndSettle(h.file("a.mp4"));
    EXPECT_FALSE(h.currentPlayer(7)->isMuted());
    EXPECT_TRUE(h.currentPlayer(3)->isMuted());
    h.controller->setIsMuted(true);
    EXPECT_TRUE(h.currentPlayer(7)->isMuted());
}

TEST(ControllerPlayback, PlayersRunAtTheSpeedShown)
{
    struct Case {
        const char* name;
        double stored;
        float rate;
    };
    // Stored speeds that are not a known speed play at rate 1 but stay stored as given. These are
    // 3, 0, a value past float range and NaN. Setting half and then the stored value again checks
    // that the same mapping applies while playing.
    const Case cases[] = {
        {"a speed", 1.5, 1.5f},
        {"3, no speed", 3, 1.0f},
        {"0, no speed", 0, 1.0f},
        {"too large for a player rate", 1e300, 1.0f},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerHarness h([&](ControllerHarness& h) { h.fakes.defaults.setDouble("playbackSpeedRaw", c.stored); });
        h.playAndSettle(h.file("a.mp4"));
        h.revealAll();
        EXPECT_EQ(h.currentPlayer(1)->rate(), c.rate);
        EXPECT_EQ(h.controller->statusText(), QString("Playing"));
        const double kept = h.controller->playbackSpeedRaw();
        // NaN never equals itself, so a stored NaN is matched with isnan on both sides.
        EXPECT_TRUE(kept == c.stored || (std::isnan(kept) && std::isnan(c.stored))) << "the stored value stays";

        h.controller->setPlaybackSpeed(PlaybackSpeed::half);
        EXPECT_EQ(h.currentPlayer(1)->rate(), 0.5f);
        h.controller->setPlaybackSpeedRaw(c.stored);
        EXPECT_EQ(h.currentPlayer(1)->rate(), c.rate) << "set while playing";
    }
}

TEST(ControllerPlayback, PauseAndResumeFollowTheFlagRules)
{
    ControllerHarness h;
    auto& c = *h.controller;
    // pause does nothing while idle. With a video it sets user and drops the rate to 0.
    c.pause();
    EXPECT_EQ(c.pauseReasons(), PauseReasons()) << "pause while idle does nothing";

    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    c.pause();
    EXPECT_EQ(c.pauseReasons(), PauseReason::user);
    EXPECT_EQ(h.currentPlayer(1)->rate(), 0.0f);
    EXPECT_EQ(c.statusText(), QString("Paused"));

    h.events.handlers.screenLocked();
    // resume clears only user, so a lock reported on top of the pause stays, and so does the rate
    // of 0.
    c.resume();
    EXPECT_EQ(c.pauseReasons(), PauseReason::screenLocked) << "only the monitor lifts a lock";
    EXPECT_EQ(c.statusText(), QString("Paused"));
    EXPECT_EQ(h.currentPlayer(1)->rate(), 0.0f);
}

TEST(ControllerPlayback, StatusTextPriorities)
{
    struct Case {
        PauseReasons reasons;
        const char* text;
    };
    // With several reasons set, the text follows a priority. User reads Paused over schedule.
    // Schedule beats battery, battery beats Low Power Mode, and Low Power Mode beats finished.
    // Finished beats a lock, and displayAsleep with sessionInactive reads plain Paused.
    const Case cases[] = {
        {PauseReasons(), "Playing"},
        {PauseReasons{PauseReason::schedule, PauseReason::onBattery}, "Paused by schedule"},
        {PauseReasons{PauseReason::schedule, PauseReason::onBattery, PauseReason::user}, "Paused"},
        {PauseReasons{PauseReason::onBattery, PauseReason::lowPower}, "Paused on battery"},
        {PauseReasons{PauseReason::lowPower, PauseReason::finished}, "Paused in Low Power Mode"},
        {PauseReasons{PauseReason::finished, PauseReason::screenLocked}, "Finished"},
        {PauseReasons{PauseReason::displayAsleep, PauseReason::sessionInactive}, "Paused"},
    };
    for (const Case& c : cases) {
        ControllerHarness h;
        h.playAndSettle(h.file("a.mp4"));
        h.controller->forcePauseReasons(c.reasons);
        // toInt prints the flag bits so a failing case can be told apart.
        EXPECT_EQ(h.controller->statusText(), QString::fromUtf8(c.text)) << c.reasons.toInt();
    }
    // A harness that never plays reads the idle text, and reads Loading… right after playSingle,
    // before any settle.
    ControllerHarness idle;
    EXPECT_EQ(idle.controller->statusText(), QString("No wallpaper active"));
    idle.controller->playSingle(idle.file("a.mp4"));
    EXPECT_EQ(idle.controller->statusText(), QString("Loading…"));
}

TEST(ControllerPlayback, RunningAndStatusTextAreToldOnlyWhenTheyChange)
{
    ControllerHarness h;
    auto& c = *h.controller;
    QStringList texts;
    std::vector<bool> running;
    // The lambdas record each value at the moment it is told, so a repeated emission would show as
    // a duplicate entry.
    QObject::connect(&c, &WallpaperController::statusTextChanged, [&] { texts << c.statusText(); });
    QObject::connect(&c, &WallpaperController::isRunningChanged, [&] { running.push_back(c.isRunning()); });
    c.playSingle(h.file("a.mp4"));
    EXPECT_EQ(texts, QStringList{"Loading…"});
    h.settle();
    h.revealAll();
    EXPECT_EQ(texts.last(), QString("Playing"));
    EXPECT_EQ(running, std::vector<bool>{true});

    texts.clear();
    c.pause();
    // The lock comes after the pause. The text stays Paused, so nothing new is recorded.
    h.events.handlers.screenLocked();
    EXPECT_EQ(texts, QStringList{"Paused"}) << "a lock on top of a pause still reads Paused";
    EXPECT_EQ(running, (std::vector<bool>{true, false}));

    // Running was already false from the pause, so turning off adds a text but no running change.
    c.turnOff(true, 0);
    EXPECT_EQ(texts, (QStringList{"Paused", "No wallpaper active"}));
    EXPECT_EQ(running.size(), 2u);
}

TEST(ControllerPlayback, TheStatusLinePassesOnlyThroughStatesThatWere)
{
    struct Case {
        const char* name;
        std::function<void(ControllerHarness&)> before;
        std::function<void(ControllerHarness&)> change;
        QStringList seen;
    };
    // The case runs with a look lambda hooked to every state signal, noting the status text
    // whenever it differs from the last one noted. No reading may fall between the real states.
    // During a later load the text still reads Playing, and turning off goes straight to No
    // wallpaper active.
    const Case cases[] = {
        {"firstLoad", [](ControllerHarness&) {},
         [](ControllerHarness& h) {
             h.controller->playSingle(h.file("a.mp4"));
             h.settle();
         },
         {"No wallpaper active", "Loading…", "Playing"}},
        {"turnedOffDuringALaterLoad",
         [](ControllerHarness& h) {
             h.playAndSettle(h.file("a.mp4"));
             h.controller->playSingle(h.file("b.mp4"));
         },
         [](ControllerHarness& h) { h.controller->turnOff(true, 0); }, {"Playing", "No wallpaper active"}},
    };
    for (const Case& t : cases) {
        ControllerHarness h;
        auto& c = *h.controller;
        t.before(h);
        // What every observer of the state reads when it is told, each new reading noted.
        QStringList seen{c.statusText()};
        const auto look = [&] {
            if (seen.last() != c.statusText())
                seen << c.statusText();
        };
        for (auto signal : {&WallpaperController::isActiveChanged, &WallpaperController::pauseReasonsChanged,
                            &WallpaperController::currentVideoNameChanged, &WallpaperController::currentVideoURLChanged,
                            &WallpaperController::currentDurationChanged, &WallpaperController::videoResolutionChanged,
                            &WallpaperController::videoFrameRateChanged, &WallpaperController::isLoadingChanged,
                            &WallpaperController::currentTimeChanged, &WallpaperController::playlistChanged,
                            &WallpaperController::isPlaylistModeChanged, &WallpaperController::isRunningChanged,
                            &WallpaperController::statusTextChanged})
            QObject::connect(&c, signal, look);
        t.change(h);
        EXPECT_EQ(seen, t.seen) << t.name;
    }
}

TEST(ControllerPlayback, ResumingAFinishedVideoSeeksEveryDisplayToTheStart)
{
    // With looping off, playToEnd leaves the video finished. An end on display 1 pauses display 2
    // too. resume is expected to seek both to 0 and run them at rate 1.
    ControllerHarness h([](ControllerHarness& h) {
        h.screens.list = {test::fakeScreen(1), test::fakeScreen(2)};
        h.fakes.defaults.setBool("loopPlayback", false);
    });
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    h.currentPlayer(1)->playToEnd();
    h.settle();
    EXPECT_EQ(h.controller->pauseReasons(), PauseReason::finished);
    EXPECT_EQ(h.currentPlayer(2)->rate(), 0.0f) << "every display pauses";
    h.controller->resume();
    EXPECT_EQ(h.controller->pauseReasons(), PauseReasons());
    for (quint32 id : {1u, 2u}) {
        ASSERT_FALSE(h.currentPlayer(id)->seeks.empty());
        EXPECT_EQ(h.currentPlayer(id)->seeks.back().time.seconds(), 0.0);
        EXPECT_EQ(h.currentPlayer(id)->rate(), 1.0f);
    }
}

TEST(ControllerPlayback, SeekClampsAndClearsFinished)
{
    ControllerHarness h([](ControllerHarness& h) { h.fakes.defaults.setBool("loopPlayback", false); });
    auto& c = *h.controller;
    c.seekToFraction(0.5);
    EXPECT_EQ(c.currentTime(), 0) << "no seek while idle";
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    // Fractions are clamped to [0, 1] of the 20 s default duration: 1.5 gives 20 s, -1 gives 0 s
    // and 0.25 gives 5 s. Each seek uses timescale 600 and zero tolerance before.
    const struct {
        double fraction;
        double seconds;
    } cases[] = {{1.5, 20}, {-1, 0}, {0.25, 5}};
    for (const auto& s : cases) {
        c.seekToFraction(s.fraction);
        EXPECT_EQ(h.currentPlayer(1)->seeks.back().time.seconds(), s.seconds) << s.fraction;
        EXPECT_EQ(h.currentPlayer(1)->seeks.back().time.timescale, 600);
        EXPECT_EQ(h.currentPlayer(1)->seeks.back().toleranceBefore.seconds(), 0);
        EXPECT_EQ(c.currentTime(), s.seconds);
    }
    const auto seeks = h.currentPlayer(1)->seeks.size();
    c.seekToFraction(std::nan(""));
    EXPECT_EQ(h.currentPlayer(1)->seeks.size(), seeks) << "not a number: nothing happens";

    // A seek on a finished video is expected to clear finished and start it again at rate 1.
    h.currentPlayer(1)->playToEnd();
    h.settle();
    ASSERT_TRUE(c.pauseReasons().testFlag(PauseReason::finished));
    c.seekToFraction(0.1);
    EXPECT_EQ(c.pauseReasons(), PauseReasons());
    EXPECT_EQ(h.currentPlayer(1)->rate(), 1.0f);
}

TEST(ControllerPlayback, TurnOffVariants)
{
    struct Case {
        bool clearSelection;
        double fade;
        bool smooth;
        bool closesAtOnce;
    };
    // Fields are {clearSelection, fade, smooth, closesAtOnce}. The window closes during turnOff
    // when there is no fade, a 0.01 s fade, or a renderer that never revealed. A revealed renderer
    // with a 0.45 s fade keeps its window open until the animations advance.
    const Case cases[] = {{false, 0, true, true}, {true, 0.45, true, false}, {true, 0.01, true, true},
                          {true, 0.45, false, true}};
    for (const Case& t : cases) {
        ControllerHarness h;
        h.playAndSettle(h.file("a.mp4"));
        if (t.smooth)
            h.revealAll();
        // The renderer and window are taken before turnOff, since turnOff empties renderers().
        auto renderer = h.controller->renderers().at(1);
        auto* window = h.windows.windows.front();
        h.controller->turnOff(t.clearSelection, t.fade);
        EXPECT_TRUE(renderer->closed);
        EXPECT_FALSE(renderer->occlusionObserver);
        EXPECT_EQ(window->isClosed(), t.closesAtOnce) << t.fade << " smooth " << t.smooth;
        // Advancing 0.5 s in 0.05 s steps outlasts the 0.45 s fade, after which every case has
        // closed its window.
        h.animations.advanceInSteps(0.5, 0.05);
        EXPECT_TRUE(window->isClosed());
        EXPECT_EQ(h.controller->hasSavedSelection(), !t.clearSelection);
        EXPECT_FALSE(h.controller->isActive());
        EXPECT_EQ(h.controller->currentVideoName(), QString("No Wallpaper"));
        EXPECT_TRUE(h.controller->renderers().empty());
    }
}

TEST(ControllerPlayback, RenderersStillFadingOutGoWithTheController)
{
    ControllerHarness h;
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    // A weak pointer lets the test see when the renderer is released without keeping it alive.
    const std::weak_ptr<WallpaperRenderer> renderer = h.controller->renderers().at(1);
    h.controller->turnOff(true, 0.45);
    h.animations.advance(0.2);
    ASSERT_FALSE(renderer.expired()) << "kept while it fades";
    // Destroying the controller mid-fade must release the fading renderer and every player.
    h.controller.reset();
    EXPECT_TRUE(renderer.expired());
    EXPECT_TRUE(h.players().empty());
}

TEST(ControllerPlayback, ATurnOffFadeDissolvesTheStageAndClosesTheRendererWhenItEnds)
{
    ControllerHarness h;
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    // Letting the fade-in end first means the opacity read later comes from the turn-off fade
    // alone.
    h.animations.advance(1); // the stage's own fade in is over
    std::weak_ptr<WallpaperRenderer> renderer = h.controller->renderers().at(1);
    auto* window = h.windows.windows.front();
    h.controller->turnOff(true, 0.45);
    // 0.3 s into a 0.45 s fade, the opacity lies strictly between 0.1 and 0.9. The next 0.15 s
    // reaches the end.
    h.animations.advance(0.3);
    ASSERT_FALSE(renderer.expired()) << "kept while it fades";
    EXPECT_FALSE(window->isClosed());
    EXPECT_GT(renderer.lock()->stage->presentationOpacity(), 0.1);
    EXPECT_LT(renderer.lock()->stage->presentationOpacity(), 0.9);
    h.animations.advance(0.15);
    EXPECT_TRUE(renderer.expired()) << "closed and let go when its fade has ended";
}

TEST(ControllerPlayback, TurningOffWhileIdleStillRestoresPicturesAndForgetsTheSelection)
{
    ControllerHarness h;
    h.controller->saveSelection(h.file("a.mp4"));
    const int generation = h.store->generation();
    // With nothing playing, turnOff still clears the selection and restores the pictures, seen as
    // one generation step in the store.
    h.controller->turnOff(true, 0);
    EXPECT_FALSE(h.controller->hasSavedSelection());
    EXPECT_EQ(h.store->generation(), generation + 1) << "a restore bumps the store's generation";
}

TEST(ControllerPlayback, SelectionRoundTrips)
{
    ControllerHarness h;
    auto& c = *h.controller;
    const QString user = h.file("Beach.mov");
    // A user file is saved as a bookmark and a preset by its file name alone.
    c.saveSelection(user);
    EXPECT_EQ(c.restoreSelection(), user);

    const QString preset = presetPath(h, racing);
    c.saveSelection(preset);
    EXPECT_EQ(h.fakes.defaults.dataValue("driftpane_current_selection_v3"),
              QByteArray("{\"presetFilename\":\"Car 4k wallpaper.mp4\"}"));
    EXPECT_EQ(c.restoreSelection(), preset);

    // A file whose bookmark can't be made: an empty object, "saved" but restoring nothing.
    const QString stubborn = h.file("stubborn.mp4");
    h.fakes.bookmarks.failScopedCreate.insert(stubborn);
    h.fakes.bookmarks.failPlainCreate.insert(stubborn);
    c.saveSelection(stubborn);
    EXPECT_EQ(h.fakes.defaults.dataValue("driftpane_current_selection_v3"), QByteArray("{}"));
    EXPECT_TRUE(c.hasSavedSelection());
    EXPECT_EQ(c.restoreSelection(), std::nullopt);

    // A preset that left the catalogue, and data that do not decode.
    h.fakes.defaults.setData("driftpane_current_selection_v3", "{\"presetFilename\":\"Gone.mp4\"}");
    EXPECT_EQ(c.restoreSelection(), std::nullopt);
    h.fakes.defaults.setData("driftpane_current_selection_v3", "{\"presetFilename\":3}");
    EXPECT_EQ(c.restoreSelection(), std::nullopt);
    h.fakes.defaults.setData("driftpane_current_selection_v3", "not json");
    EXPECT_EQ(c.restoreSelection(), std::nullopt);
    // With no restorable selection, resume starts no load.
    c.resume();
    EXPECT_FALSE(c.isLoading()) << "nothing to resume";
}

TEST(ControllerPlayback, AStoredFieldThatIsNullIsAFieldWithoutValue)
{
    enum class Gives { userFile, preset, nothing };
    struct Case {
        const char* name;
        const char* json; // BOOKMARK and PRESET stand for the user file's bookmark and the preset's file name
        Gives gives;
    };
    // A null field counts as absent, so the other field decides. A field of the wrong type makes
    // the selection restore nothing even when the other field is valid. A preset wins over a
    // bookmark when both are present.
    const Case cases[] = {
        {"presetOnly", R"({"presetFilename":"PRESET"})", Gives::preset},
        {"bookmarkOnly", R"({"bookmark":"BOOKMARK"})", Gives::userFile},
        {"presetBesideBookmark", R"({"presetFilename":"PRESET","bookmark":"BOOKMARK"})", Gives::preset},
        {"nullPresetBesideBookmark", R"({"presetFilename":null,"bookmark":"BOOKMARK"})", Gives::userFile},
        {"nullBookmarkBesidePreset", R"({"presetFilename":"PRESET","bookmark":null})", Gives::preset},
        {"bothNull", R"({"presetFilename":null,"bookmark":null})", Gives::nothing},
        {"presetOfAnotherType", R"({"presetFilename":3,"bookmark":"BOOKMARK"})", Gives::nothing},
        {"bookmarkOfAnotherType", R"({"presetFilename":"PRESET","bookmark":[]})", Gives::nothing},
    };
    for (const Case& t : cases) {
        ControllerHarness h;
        auto& c = *h.controller;
        const QString user = h.file("Beach.mov");
        const QString preset = presetPath(h, racing);
        c.saveSelection(user);
        // A real bookmark is taken from a saved user selection, so the cases' JSON can point at
        // the user file through it.
        const QByteArray saved = *h.fakes.defaults.dataValue("driftpane_current_selection_v3");
        const QByteArray bookmark = QJsonDocument::fromJson(saved).object().value("bookmark").toString().toUtf8();
        ASSERT_FALSE(bookmark.isEmpty()) << saved.constData();

        QByteArray json(t.json);
        // QByteArray::replace returns the array itself, so both placeholders are swapped in one
        // chain.
        json.replace("BOOKMARK", bookmark).replace("PRESET", racing.toUtf8());
        h.fakes.defaults.setData("driftpane_current_selection_v3", json);
        const std::optional<QString> expected = t.gives == Gives::userFile ? std::optional(user)
                                                : t.gives == Gives::preset  ? std::optional(preset)
                                                                            : std::nullopt;
        EXPECT_EQ(c.restoreSelection(), expected) << t.name;
    }
}

TEST(ControllerPlayback, PresetsAreRecognisedOnlyInsideTheBundle)
{
    ControllerHarness h;
    // A sibling folder whose name starts with the bundle's is not the bundle.
    const QString outside = h.fakes.writeFile(QStringLiteral("bundle-x/LivePresets/") + racing);
    // Outside the bundle no presetFilename is stored, and the file shows its own name without
    // extension. Inside the bundle, the same file name shows the catalogue's name.
    h.controller->saveSelection(outside);
    EXPECT_FALSE(h.fakes.defaults.dataValue("driftpane_current_selection_v3")->contains("presetFilename"));
    h.playAndSettle(outside);
    EXPECT_EQ(h.controller->currentVideoName(), QString("Car 4k wallpaper"));
    h.playAndSettle(presetPath(h, racing));
    EXPECT_EQ(h.controller->currentVideoName(), QString("Racing at Dusk"));
}

TEST(ControllerPlayback, LaunchRestoresPicturesOrPlaysTheSavedSelection)
{
    struct Case {
        bool saved;
        bool matchLockScreen;
        bool restoresPictures;
        bool plays;
    };
    // Fields are {saved, matchLockScreen, restoresPictures, plays}. Launch restores pictures
    // unless a selection is saved and matchLockScreen is on. It starts a load only when a
    // selection was saved.
    const Case cases[] = {{true, false, true, true}, {true, true, false, true}, {false, false, true, false}};
    for (const Case& t : cases) {
        ControllerHarness h([&](ControllerHarness& h) { h.fakes.defaults.setBool("matchLockScreen", t.matchLockScreen); });
        if (t.saved)
            h.controller->saveSelection(h.file("a.mp4"));
        const int generation = h.store->generation();
        h.controller->handleLaunch();
        EXPECT_EQ(h.store->generation() > generation, t.restoresPictures) << t.saved << t.matchLockScreen;
        EXPECT_EQ(h.controller->isLoading(), t.plays);
    }
}

TEST(ControllerPlayback, PlaylistsStepAndWrap)
{
    ControllerHarness h;
    auto& c = *h.controller;
    c.nextItem();
    EXPECT_FALSE(c.isLoading()) << "outside playlist mode nothing happens";

    const QStringList three = {h.file("1.mp4"), h.file("2.mp4"), h.file("3.mp4")};
    c.playPlaylist(three);
    h.settle();
    EXPECT_TRUE(c.isPlaylistMode());
    EXPECT_EQ(c.currentVideoURL(), three[0]);
    // From index 0, previous wraps to the last entry, 2. From 2, next wraps back to 0.
    c.previousItem();
    h.settle();
    EXPECT_EQ(c.currentPlaylistIndex(), 2);
    EXPECT_EQ(c.currentVideoURL(), three[2]);
    c.nextItem();
    h.settle();
    EXPECT_EQ(c.currentPlaylistIndex(), 0);
    // Index 7 is past the three entries, so the call is ignored and the index stays 0.
    c.playPlaylistItem(7);
    EXPECT_EQ(c.currentPlaylistIndex(), 0);

    // A one-entry playlist plays as a single video, leaves the list empty and starts no playlist
    // timer.
    c.playPlaylist({h.file("only.mp4")});
    h.settle();
    EXPECT_FALSE(c.isPlaylistMode()) << "one URL plays as a single video";
    EXPECT_TRUE(c.playlist().isEmpty());
    EXPECT_TRUE(h.fakes.scheduler.activeTimers().empty()) << "and starts no playlist timer";
}

TEST(ControllerPlayback, ShuffleUsesTheRandomSource)
{
    ControllerHarness h([](ControllerHarness& h) { h.fakes.defaults.setBool("shufflePlaylist", true); });
    QStringList files;
    for (int i = 0; i < 8; ++i)
        files << h.file(QString::number(i) + ".mp4");
    h.controller->playPlaylist(files);
    // The test relies on the harness's random source giving an order other than the original.
    // Sorting both lists then checks that the same eight files are kept.
    EXPECT_NE(h.controller->playlist(), files);
    QStringList sorted = h.controller->playlist();
    sorted.sort();
    QStringList expected = files;
    expected.sort();
    EXPECT_EQ(sorted, expected);
}

TEST(ControllerPlayback, ProgressCopiesThePrimaryPositionWhileTheDashboardWatches)
{
    ControllerHarness h;
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    h.currentPlayer(1)->setCurrentTime(media::MediaTime::fromSeconds(3.5, 600));
    // Turning updates on copies the primary player's time at once.
    h.controller->setProgressUpdates(true);
    EXPECT_EQ(h.controller->currentTime(), 3.5);
    h.currentPlayer(1)->setCurrentTime(media::MediaTime::fromSeconds(4, 600));
    // While updates are on, a 0.5 s advance of the scheduler picks up the new time.
    h.advance(0.5);
    EXPECT_EQ(h.controller->currentTime(), 4);
    h.controller->setProgressUpdates(false);
    h.currentPlayer(1)->setCurrentTime(media::MediaTime::fromSeconds(9, 600));
    // Once updates are off, a 2 s advance leaves currentTime at its last value, 4.
    h.advance(2);
    EXPECT_EQ(h.controller->currentTime(), 4);
}
