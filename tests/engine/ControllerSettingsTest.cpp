/*
 * Checks how the wallpaper controller reads, writes and reacts to its stored settings, over a
 * fixture of fake services. RecordingController overrides each follow-up that the setters trigger
 * (playback, look, renderer sync, timers, schedule and pause evaluation) so that it appends its
 * name instead. A test calls a setter and compares the names returned by take(). The tests cover
 * the defaults of an empty store, fallback for stored values of the wrong type, the key and
 * follow-up of each setter, and the properties with their notify signals. They also cover writing
 * without notifying on unchanged values, moods and reset.
 */
#include "engine/WallpaperController.h"
#include "tests/support/ControllerFixture.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <functional>

using namespace dp;

namespace {

// Records which follow-up each set runs instead of driving renderers and timers.
class RecordingController final : public WallpaperController {
public:
    using WallpaperController::WallpaperController;
    // Names are recorded in call order. take() returns and clears them, so a test can drop the
    // calls made during construction before it acts.
    std::vector<std::string> calls;

    void applyPlaybackSettings() override { calls.push_back("applyPlaybackSettings"); }
    void applyLook(bool animated) override
    {
        // suppressLook() is read at the call, so look changes batched by a mood or reset show as
        // "applyLook suppressed", distinct from a lone set.
        calls.push_back(std::string(animated ? "applyLook(animated)" : "applyLook") +
                        (suppressLook() ? " suppressed" : ""));
    }
    void syncRenderers(bool startNew) override { calls.push_back(startNew ? "syncRenderers(startNew)" : "syncRenderers"); }
    void scheduleRebuild() override { calls.push_back("scheduleRebuild"); }
    void evaluateSystemPause() override { calls.push_back("evaluateSystemPause"); }
    void evaluateSchedule() override { calls.push_back("evaluateSchedule"); }
    void updateIdleTimer() override { calls.push_back("updateIdleTimer"); }
    void updateClockTimer() override { calls.push_back("updateClockTimer"); }
    void updateScheduleTimer() override { calls.push_back("updateScheduleTimer"); }
    void schedulePlaylistTimer() override { calls.push_back("schedulePlaylistTimer"); }
    void updateLockScreenStill() override { calls.push_back("updateLockScreenStill"); }
    void applyVideoGravityToRenderers() override { calls.push_back("applyVideoGravityToRenderers"); }
    void applyClockVisibilityToRenderers() override { calls.push_back("applyClockVisibilityToRenderers"); }
    void restoreDesktopPictures() override { calls.push_back("restoreDesktopPictures"); }

    // Reaches the protected setter so a test can start from any reasons, such as finished plus
    // screenLocked.
    void forcePauseReasons(PauseReasons reasons) { setPauseReasons(reasons); }
    // std::exchange hands back the recorded calls and leaves the list empty.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

} // namespace

TEST(ControllerSettings, AFreshStoreGivesTheDefaultsAndWritesNothing)
{
    test::ControllerFixture fixture;
    auto& fakes = fixture.fakes;
    RecordingController controller(fixture.environment());
    EXPECT_EQ(controller.volume(), 0.5);
    EXPECT_TRUE(controller.isMuted());
    EXPECT_TRUE(controller.restoreOnLaunch());
    EXPECT_TRUE(controller.loopPlayback());
    EXPECT_EQ(controller.fpsLimit(), 0);
    EXPECT_FALSE(controller.pauseOnBattery());
    EXPECT_TRUE(controller.pauseOnLowPower());
    EXPECT_TRUE(controller.pauseWhenHidden());
    EXPECT_TRUE(controller.applyAllDisplays());
    EXPECT_EQ(controller.videoFitModeRaw(), QString("Fill Screen"));
    EXPECT_EQ(controller.playbackSpeedRaw(), 1.0);
    EXPECT_EQ(controller.wallpaperBrightness(), 1.0);
    EXPECT_EQ(controller.wallpaperOpacity(), 1.0);
    EXPECT_EQ(controller.blurRadius(), 0);
    EXPECT_EQ(controller.saturation(), 1.0);
    EXPECT_EQ(controller.vignetteAmount(), 0);
    EXPECT_EQ(controller.grainAmount(), 0);
    EXPECT_EQ(controller.tintColorHex(), QString("#000000"));
    EXPECT_EQ(controller.tintIntensity(), 0);
    EXPECT_FALSE(controller.idleDim());
    EXPECT_EQ(controller.idleDimDelay(), 60);
    EXPECT_TRUE(controller.smoothTransitions());
    EXPECT_FALSE(controller.showOverlayClock());
    EXPECT_FALSE(controller.matchLockScreen());
    EXPECT_EQ(controller.playlistIntervalMinutes(), 30);
    EXPECT_FALSE(controller.shufflePlaylist());
    EXPECT_FALSE(controller.scheduleEnabled());
    EXPECT_EQ(controller.scheduleStartHour(), 9);
    EXPECT_EQ(controller.scheduleEndHour(), 22);
    EXPECT_EQ(controller.currentVideoName(), QString("No Wallpaper"));
    EXPECT_EQ(controller.pauseReasons(), PauseReasons());
    // Reading the defaults must not write anything: the store's write count stays 0.
    EXPECT_EQ(fakes.defaults.writeCount(), 0);
}

TEST(ControllerSettings, StoredValuesAreTakenUnclampedAndWrongTypesGiveTheDefault)
{
    test::ControllerFixture fixture;
    auto& fakes = fixture.fakes;
    // fpsLimit is stored as a string, a wrong type, so it reads as the default 0.
    fakes.defaults.setValue("fpsLimit", QString("60"));
    // 2.5 is not a whole hour, so it reads as the default 9. Values of the right type but out of
    // range are kept: end hour 45, volume 7, brightness −3.
    fakes.defaults.setValue("scheduleStartHour", 2.5);
    fakes.defaults.setValue("scheduleEndHour", 45);
    fakes.defaults.setValue("wallpaperVolume", 7);
    fakes.defaults.setValue("wallpaperBrightness", -3);
    // Raw values are kept as stored while the typed accessors fall back: "Zoom" reads as fill and
    // speed 3 reads as normal.
    fakes.defaults.setValue("videoFitMode", QString("Zoom"));
    fakes.defaults.setValue("playbackSpeedRaw", 3);
    // An integer 0 under a bool key is a wrong type, so isMuted keeps its default, true, rather
    // than reading false.
    fakes.defaults.setValue("isMuted", 0);
    // Store keys and property names differ here: blurAmount feeds blurRadius, as wallpaperVolume
    // feeds volume.
    fakes.defaults.setValue("blurAmount", 4.5);
    RecordingController controller(fixture.environment());
    EXPECT_EQ(controller.fpsLimit(), 0);
    EXPECT_EQ(controller.scheduleStartHour(), 9);
    EXPECT_EQ(controller.scheduleEndHour(), 45);
    EXPECT_EQ(controller.volume(), 7);
    EXPECT_EQ(controller.wallpaperBrightness(), -3);
    EXPECT_EQ(controller.videoFitModeRaw(), QString("Zoom"));
    EXPECT_EQ(controller.videoFitMode(), VideoFitMode::fill);
    EXPECT_EQ(controller.playbackSpeedRaw(), 3);
    EXPECT_EQ(controller.playbackSpeed(), PlaybackSpeed::normal);
    EXPECT_TRUE(controller.isMuted());
    EXPECT_EQ(controller.blurRadius(), 4.5);
}

TEST(ControllerSettings, EverySetWritesItsKeyAndRunsItsFollowUp)
{
    // Each row holds the store key, the setter, the JSON value expected in the store and the
    // follow-up calls expected, in order.
    struct Case {
        const char* key;
        std::function<void(WallpaperController&)> set;
        QJsonValue stored;
        Calls followUp;
    };
    const std::vector<Case> cases = {
        {"wallpaperVolume", [](auto& c) { c.setVolume(0.2); }, 0.2, {"applyPlaybackSettings"}},
        {"isMuted", [](auto& c) { c.setIsMuted(false); }, false, {"applyPlaybackSettings"}},
        {"restoreOnLaunch", [](auto& c) { c.setRestoreOnLaunch(false); }, false, {}},
        {"loopPlayback", [](auto& c) { c.setLoopPlayback(false); }, false, {"scheduleRebuild"}},
        {"fpsLimit", [](auto& c) { c.setFpsLimit(30); }, 30, {"scheduleRebuild"}},
        {"pauseOnBattery", [](auto& c) { c.setPauseOnBattery(true); }, true, {"evaluateSystemPause"}},
        {"pauseOnLowPower", [](auto& c) { c.setPauseOnLowPower(false); }, false, {"evaluateSystemPause"}},
        {"pauseWhenHidden", [](auto& c) { c.setPauseWhenHidden(false); }, false, {"applyPlaybackSettings"}},
        {"applyAllDisplays", [](auto& c) { c.setApplyAllDisplays(false); }, false, {"syncRenderers(startNew)"}},
        {"videoFitMode", [](auto& c) { c.setVideoFitMode(VideoFitMode::fit); }, "Fit to Screen",
         {"applyVideoGravityToRenderers"}},
        {"playbackSpeedRaw", [](auto& c) { c.setPlaybackSpeed(PlaybackSpeed::half); }, 0.5, {"applyPlaybackSettings"}},
        {"wallpaperBrightness", [](auto& c) { c.setWallpaperBrightness(0.8); }, 0.8, {"applyLook"}},
        {"wallpaperOpacity", [](auto& c) { c.setWallpaperOpacity(0.5); }, 0.5, {"applyLook"}},
        {"blurAmount", [](auto& c) { c.setBlurRadius(6); }, 6, {"applyLook"}},
        {"saturation", [](auto& c) { c.setSaturation(1.2); }, 1.2, {"applyLook"}},
        {"vignetteAmount", [](auto& c) { c.setVignetteAmount(0.4); }, 0.4, {"applyLook"}},
        {"grainAmount", [](auto& c) { c.setGrainAmount(0.1); }, 0.1, {"applyLook"}},
        {"tintColorHex", [](auto& c) { c.setTintColorHex("#112233"); }, "#112233", {"applyLook"}},
        {"tintIntensity", [](auto& c) { c.setTintIntensity(0.3); }, 0.3, {"applyLook"}},
        {"idleDim", [](auto& c) { c.setIdleDim(true); }, true, {"updateIdleTimer"}},
        {"idleDimDelay", [](auto& c) { c.setIdleDimDelay(120); }, 120, {}},
        {"smoothTransitions", [](auto& c) { c.setSmoothTransitions(false); }, false, {}},
        {"showOverlayClock", [](auto& c) { c.setShowOverlayClock(true); }, true,
         {"applyClockVisibilityToRenderers", "updateClockTimer"}},
        {"matchLockScreen", [](auto& c) { c.setMatchLockScreen(true); }, true, {"updateLockScreenStill"}},
        {"playlistIntervalMinutes", [](auto& c) { c.setPlaylistIntervalMinutes(5); }, 5, {"schedulePlaylistTimer"}},
        {"shufflePlaylist", [](auto& c) { c.setShufflePlaylist(true); }, true, {}},
        {"scheduleEnabled", [](auto& c) { c.setScheduleEnabled(true); }, true, {"updateScheduleTimer"}},
        {"scheduleStartHour", [](auto& c) { c.setScheduleStartHour(8); }, 8, {"evaluateSchedule"}},
        {"scheduleEndHour", [](auto& c) { c.setScheduleEndHour(23); }, 23, {"evaluateSchedule"}},
    };
    // Every value set differs from the default, so the settings that act only on a change still
    // run their follow-up. A fresh fixture per case means each setter starts from an untouched
    // store.
    for (const Case& c : cases) {
        test::ControllerFixture fixture;
    auto& fakes = fixture.fakes;
        RecordingController controller(fixture.environment());
        controller.take();
        c.set(controller);
        // videoFitMode is stored under its display name "Fit to Screen", and half speed is stored
        // as 0.5.
        EXPECT_EQ(fakes.defaults.value(c.key), c.stored) << c.key;
        EXPECT_EQ(controller.take(), c.followUp) << c.key;
    }
}

TEST(ControllerSettings, EverySettingIsAPropertyQmlCanBindAndWrite)
{
    // The settings are grouped by property type: 12 doubles, 13 bools, 2 strings and 2 qint64
    // hours.
    const std::pair<QMetaType, std::vector<const char*>> settings[] = {
        {QMetaType::fromType<double>(),
         {"volume", "fpsLimit", "playbackSpeedRaw", "wallpaperBrightness", "wallpaperOpacity", "blurRadius",
          "saturation", "vignetteAmount", "grainAmount", "tintIntensity", "idleDimDelay", "playlistIntervalMinutes"}},
        {QMetaType::fromType<bool>(),
         {"isMuted", "restoreOnLaunch", "loopPlayback", "pauseOnBattery", "pauseOnLowPower", "pauseWhenHidden",
          "applyAllDisplays", "idleDim", "smoothTransitions", "showOverlayClock", "matchLockScreen", "shufflePlaylist",
          "scheduleEnabled"}},
        {QMetaType::fromType<QString>(), {"videoFitModeRaw", "tintColorHex"}},
        {QMetaType::fromType<qint64>(), {"scheduleStartHour", "scheduleEndHour"}},
    };
    const QMetaObject& meta = WallpaperController::staticMetaObject;
    size_t count = 0;
    for (const auto& [type, names] : settings) {
        for (const char* name : names) {
            // indexOfProperty gives −1 for an unknown name, and property(−1) is invalid, which the
            // next assert catches.
            const QMetaProperty property = meta.property(meta.indexOfProperty(name));
            ASSERT_TRUE(property.isValid()) << name;
            EXPECT_EQ(property.metaType(), type) << name;
            EXPECT_TRUE(property.isWritable()) << name;
            // Each notify signal is checked by name as the property name plus "Changed".
            EXPECT_EQ(property.notifySignal().name(), QByteArray(name) + "Changed");
            ++count;
        }
    }
    // 12 + 13 + 2 + 2 = 29, so a property added to or dropped from the lists changes this count.
    EXPECT_EQ(count, 29u);

    test::ControllerFixture fixture;
    RecordingController controller(fixture.environment());
    controller.take();
    QSignalSpy changed(&controller, &WallpaperController::scheduleEndHourChanged);
    // setProperty goes through the meta-object, converting the int 20 to qint64. It takes the same
    // path as the setter: one signal, one store write and evaluateSchedule.
    EXPECT_TRUE(controller.setProperty("scheduleEndHour", 20));
    EXPECT_EQ(controller.scheduleEndHour(), 20);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(fixture.fakes.defaults.integerValue("scheduleEndHour"), 20);
    EXPECT_EQ(controller.take(), Calls{"evaluateSchedule"});
}

TEST(ControllerSettings, SettingTheSameValueWritesButTellsNoObserver)
{
    test::ControllerFixture fixture;
    auto& fakes = fixture.fakes;
    RecordingController controller(fixture.environment());
    QSignalSpy brightness(&controller, &WallpaperController::wallpaperBrightnessChanged);
    // 1.0 is already the value. It is stored again and applyLook still runs, but no change signal
    // is emitted.
    controller.setWallpaperBrightness(1.0);
    EXPECT_EQ(brightness.count(), 0);
    EXPECT_EQ(fakes.defaults.doubleValue("wallpaperBrightness"), 1.0);
    EXPECT_EQ(controller.take(), Calls{"applyLook"});
    controller.setWallpaperBrightness(0.9);
    EXPECT_EQ(brightness.count(), 1);
    controller.take();

    // The four settings that act only on a change.
    controller.setApplyAllDisplays(true);
    controller.setLoopPlayback(true);
    controller.setFpsLimit(0);
    controller.setMatchLockScreen(false);
    EXPECT_TRUE(controller.take().empty());
    EXPECT_EQ(fakes.defaults.boolValue("applyAllDisplays"), true);
    EXPECT_EQ(fakes.defaults.boolValue("matchLockScreen"), false);
    // Turning matchLockScreen on updates the lock-screen still; turning it off restores the
    // desktop pictures.
    controller.setMatchLockScreen(true);
    controller.setMatchLockScreen(false);
    EXPECT_EQ(controller.take(), (Calls{"updateLockScreenStill", "restoreDesktopPictures"}));
}

TEST(ControllerSettings, TurningLoopingBackOnClearsFinished)
{
    test::ControllerFixture fixture;
    RecordingController controller(fixture.environment());
    // Turning looping off does not set finished by itself.
    controller.setLoopPlayback(false);
    EXPECT_FALSE(controller.pauseReasons().testFlag(PauseReason::finished));
    controller.forcePauseReasons(PauseReasons{PauseReason::finished, PauseReason::screenLocked});
    QSignalSpy reasons(&controller, &WallpaperController::pauseReasonsChanged);
    // Only finished is dropped; screenLocked stays, with a single change signal.
    controller.setLoopPlayback(true);
    EXPECT_EQ(controller.pauseReasons(), PauseReason::screenLocked);
    EXPECT_EQ(reasons.count(), 1);
}

TEST(ControllerSettings, MoodsMatchOnExactValues)
{
    test::ControllerFixture fixture;
    auto& fakes = fixture.fakes;
    RecordingController controller(fixture.environment());
    // The default settings match the original mood.
    EXPECT_EQ(controller.matchingMood(), MoodPreset::original);
    controller.take();

    // A mood sets seven look settings with the look suppressed, then applies the look once,
    // animated.
    controller.applyMood(MoodPreset::cinematic);
    const Calls calls = controller.take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "applyLook suppressed"), 7);
    EXPECT_EQ(calls.back(), "applyLook(animated)");
    // The tint is stored exactly as the mood spells it, in upper case.
    EXPECT_EQ(fakes.defaults.stringValue("tintColorHex"), QString("#0A0A14"));
    EXPECT_EQ(controller.matchingMood(), MoodPreset::cinematic);

    // The test expects opacity 0.4 to leave the cinematic match intact.
    controller.setWallpaperOpacity(0.4);
    EXPECT_EQ(controller.matchingMood(), MoodPreset::cinematic);
    // 0.8500001 breaks the match: values compare exactly, with no tolerance.
    controller.setSaturation(0.8500001);
    EXPECT_EQ(controller.matchingMood(), std::nullopt);

    controller.applyMood(MoodPreset::cinematic);
    // Hex colours compare without regard to case, so the lowercase form still matches.
    controller.setTintColorHex("#0a0a14");
    EXPECT_EQ(controller.matchingMood(), MoodPreset::cinematic);

    controller.applyMood(MoodPreset::original);
    // With tint intensity 0 the tint colour does not count; setting 0.25 makes it count, and the
    // match is lost.
    controller.setTintColorHex("#FF0000");
    EXPECT_EQ(controller.matchingMood(), MoodPreset::original) << "no tint intensity: the tint is not compared";
    controller.setTintIntensity(0.25);
    EXPECT_EQ(controller.matchingMood(), std::nullopt);
}

TEST(ControllerSettings, ResetPutsEverySettingBackThroughItsSetter)
{
    test::ControllerFixture fixture;
    auto& fakes = fixture.fakes;
    // These stored values differ from the defaults, so the reset has changes to make. The
    // selection key is not a setting.
    fakes.defaults.setValue("showOverlayClock", true);
    fakes.defaults.setValue("matchLockScreen", true);
    fakes.defaults.setValue("loopPlayback", false);
    fakes.defaults.setValue("fpsLimit", 30);
    fakes.defaults.setValue("driftpane_current_selection_v3", QString("kept"));
    RecordingController controller(fixture.environment());
    controller.resetAllSettings();
    const Calls calls = controller.take();

    // index gives calls.size() for a missing name, so the first check proves
    // restoreDesktopPictures ran.
    auto index = [&](const std::string& name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
    EXPECT_LT(index("restoreDesktopPictures"), static_cast<long>(calls.size()));
    // Clock visibility is applied before the desktop pictures are restored.
    EXPECT_LT(index("applyClockVisibilityToRenderers"), index("restoreDesktopPictures"));
    // Look setters run suppressed during the reset, followed by one animated applyLook at the end.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "applyLook"), 0) << "look changes are batched";
    EXPECT_EQ(calls.back(), "applyLook(animated)");
    // Of the act-on-change settings, only loop (false→true) and fps (30→0) changed here, and each
    // schedules one rebuild, making 2.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "scheduleRebuild"), 2) << "loop and cap changed";
    EXPECT_FALSE(controller.showOverlayClock());
    EXPECT_FALSE(controller.matchLockScreen());
    EXPECT_TRUE(controller.loopPlayback());
    // The reset writes each default into the store rather than deleting its key.
    EXPECT_EQ(fakes.defaults.doubleValue("wallpaperVolume"), 0.5) << "written again, not removed";
    EXPECT_EQ(fakes.defaults.integerValue("scheduleEndHour"), 22);
    // Keys outside the settings survive the reset.
    EXPECT_EQ(fakes.defaults.stringValue("driftpane_current_selection_v3"), QString("kept"));
}
