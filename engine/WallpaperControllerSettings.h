#pragma once

// Every persisted setting of WallpaperController, one entry each, in the order they are read at creation:
//
//   X(type, property, setter, user-defaults key, default, when the follow-up runs, follow-up)
//
// From this list come the properties with their getters, setters and change signals, the fields, the reading at
// creation and resetAllSettings. A set stores the value, tells observers only when it changed, writes it to the user
// defaults at once, then runs the follow-up: after every set (everySet), or only when the value changed (ifChanged).
// The follow-up is a statement in the controller, where `value` is the value just set; "/* none */" when nothing
// follows.
//
// clang-format off
#define DRIFTPANE_CONTROLLER_SETTINGS(X)                                                                               \
    X(double,  volume,                  setVolume,                  "wallpaperVolume",         0.5,                    \
      everySet,  applyPlaybackSettings())                                                                              \
    X(bool,    isMuted,                 setIsMuted,                 "isMuted",                 true,                   \
      everySet,  applyPlaybackSettings())                                                                              \
    X(bool,    restoreOnLaunch,         setRestoreOnLaunch,         "restoreOnLaunch",         true,                   \
      everySet,  /* none */)                                                                                           \
    X(bool,    loopPlayback,            setLoopPlayback,            "loopPlayback",            true,                   \
      ifChanged, setPauseReasons(pauseReasons_ & ~PauseReasons(PauseReason::finished)); scheduleRebuild())             \
    X(double,  fpsLimit,                setFpsLimit,                "fpsLimit",                0.0,                    \
      ifChanged, scheduleRebuild())                                                                                    \
    X(bool,    pauseOnBattery,          setPauseOnBattery,          "pauseOnBattery",          false,                  \
      everySet,  evaluateSystemPause())                                                                                \
    X(bool,    pauseOnLowPower,         setPauseOnLowPower,         "pauseOnLowPower",         true,                   \
      everySet,  evaluateSystemPause())                                                                                \
    X(bool,    pauseWhenHidden,         setPauseWhenHidden,         "pauseWhenHidden",         true,                   \
      everySet,  applyPlaybackSettings())                                                                              \
    X(bool,    applyAllDisplays,        setApplyAllDisplays,        "applyAllDisplays",        true,                   \
      ifChanged, syncRenderers(true))                                                                                  \
    X(QString, videoFitModeRaw,         setVideoFitModeRaw,         "videoFitMode",            "Fill Screen",          \
      everySet,  applyVideoGravityToRenderers())                                                                       \
    X(double,  playbackSpeedRaw,        setPlaybackSpeedRaw,        "playbackSpeedRaw",        1.0,                    \
      everySet,  applyPlaybackSettings())                                                                              \
    X(double,  wallpaperBrightness,     setWallpaperBrightness,     "wallpaperBrightness",     1.0,                    \
      everySet,  applyLook(false))                                                                                     \
    X(double,  wallpaperOpacity,        setWallpaperOpacity,        "wallpaperOpacity",        1.0,                    \
      everySet,  applyLook(false))                                                                                     \
    X(double,  blurRadius,              setBlurRadius,              "blurAmount",              0.0,                    \
      everySet,  applyLook(false))                                                                                     \
    X(double,  saturation,              setSaturation,              "saturation",              1.0,                    \
      everySet,  applyLook(false))                                                                                     \
    X(double,  vignetteAmount,          setVignetteAmount,          "vignetteAmount",          0.0,                    \
      everySet,  applyLook(false))                                                                                     \
    X(double,  grainAmount,             setGrainAmount,             "grainAmount",             0.0,                    \
      everySet,  applyLook(false))                                                                                     \
    X(QString, tintColorHex,            setTintColorHex,            "tintColorHex",            "#000000",              \
      everySet,  applyLook(false))                                                                                     \
    X(double,  tintIntensity,           setTintIntensity,           "tintIntensity",           0.0,                    \
      everySet,  applyLook(false))                                                                                     \
    X(bool,    idleDim,                 setIdleDim,                 "idleDim",                 false,                  \
      everySet,  updateIdleTimer())                                                                                    \
    X(double,  idleDimDelay,            setIdleDimDelay,            "idleDimDelay",            60.0,                   \
      everySet,  /* none */)                                                                                           \
    X(bool,    smoothTransitions,       setSmoothTransitions,       "smoothTransitions",       true,                   \
      everySet,  /* none */)                                                                                           \
    X(bool,    showOverlayClock,        setShowOverlayClock,        "showOverlayClock",        false,                  \
      everySet,  applyClockVisibilityToRenderers(); updateClockTimer())                                                \
    X(bool,    matchLockScreen,         setMatchLockScreen,         "matchLockScreen",         false,                  \
      ifChanged, if (value) updateLockScreenStill(); else restoreDesktopPictures())                                    \
    X(double,  playlistIntervalMinutes, setPlaylistIntervalMinutes, "playlistIntervalMinutes", 30.0,                   \
      everySet,  schedulePlaylistTimer())                                                                              \
    X(bool,    shufflePlaylist,         setShufflePlaylist,         "shufflePlaylist",         false,                  \
      everySet,  /* none */)                                                                                           \
    X(bool,    scheduleEnabled,         setScheduleEnabled,         "scheduleEnabled",         false,                  \
      everySet,  updateScheduleTimer())                                                                                \
    X(qint64,  scheduleStartHour,       setScheduleStartHour,       "scheduleStartHour",       9,                      \
      everySet,  evaluateSchedule())                                                                                   \
    X(qint64,  scheduleEndHour,         setScheduleEndHour,         "scheduleEndHour",         22,                     \
      everySet,  evaluateSchedule())
// clang-format on
