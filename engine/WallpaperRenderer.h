#pragma once

#include "engine/OverlayLook.h"
#include "engine/WallpaperHostView.h"
#include "platform/compositor/AnimationClock.h"
#include "platform/compositor/GradientLayer.h"
#include "platform/compositor/Layer.h"
#include "platform/compositor/ObserverToken.h"
#include "platform/compositor/PlayerLayer.h"
#include "platform/compositor/TextLayer.h"
#include "platform/compositor/Transaction.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/QueuePlayer.h"
#include "platform/x11/DesktopWindow.h"

#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dp {

class DateFormats;

// What a renderer needs from the platform.
struct RendererEnvironment {
    DesktopWindowFactory& windows;
    media::MediaEngine& media;
    AnimationClock& clock;
    Scheduler& scheduler;
    DateFormats* dateFormats = nullptr; // null: the process's shared formats
};

// Draws the wallpaper on one screen: a desktop-level window whose layers stack, back to front, a black backdrop,
// the video (one player layer per generation), a radial vignette, a flat tint, a black dim layer and the clock.
// Created, driven and closed by the controller on the main thread only. Callbacks it hands out hold it weakly.
class WallpaperRenderer final : public std::enable_shared_from_this<WallpaperRenderer> {
public:
    // One player generation: a player, the layer that shows it, and its observations.
    class Slot {
    public:
        Slot(std::shared_ptr<media::QueuePlayer> player, std::shared_ptr<PlayerLayer> layer)
            : player(std::move(player)), layer(std::move(layer))
        {
        }
        // Stops and releases the generation: observations ended, looping off, player paused and emptied,
        // layer detached and removed. Once only.
        void teardown();

        const std::shared_ptr<media::QueuePlayer> player;
        const std::shared_ptr<PlayerLayer> layer;
        std::unique_ptr<media::PlayerLooper> looper;
        std::unique_ptr<ObserverToken> readyObservation;
        std::unique_ptr<ObserverToken> statusObservation;
        std::unique_ptr<ObserverToken> endObserver;
        bool revealed = false;
        bool tornDown = false;
    };

    static constexpr const char* decodeFailureMessage = "The video could not be decoded.";

    // Builds the window, the view and the layers for a screen, shows the window at the bottom and starts
    // following its occlusion. The renderer is not registered anywhere.
    static std::shared_ptr<WallpaperRenderer> create(const ScreenInfo& screen, const RendererEnvironment& environment);
    ~WallpaperRenderer();
    WallpaperRenderer(const WallpaperRenderer&) = delete;
    WallpaperRenderer& operator=(const WallpaperRenderer&) = delete;

    const quint32 displayID;
    std::function<void(const QString& message)> onFailure;
    std::function<void()> onPlayedToEnd;
    // Called with the program's name (empty when nothing names it) when another program's desktop comes to be
    // drawn over the window, hiding it entirely.
    std::function<void(const QString& program)> onDesktopDrawnOver;
    // Called once, when the window first shows a picture of the video.
    std::function<void()> onFirstPicture;
    const std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<WallpaperHostView> host;
    const std::shared_ptr<Layer> stage;
    const std::shared_ptr<Layer> backdrop;
    const std::shared_ptr<Layer> videoContainer;
    const std::shared_ptr<GradientLayer> vignetteLayer;
    const std::shared_ptr<Layer> tintLayer;
    const std::shared_ptr<Layer> dimLayer;
    const std::shared_ptr<Layer> clockContainer;
    const std::shared_ptr<TextLayer> clockTime;
    const std::shared_ptr<TextLayer> clockDate;
    std::shared_ptr<Slot> slot;
    std::vector<std::shared_ptr<Slot>> retiring;
    // The occlusion registration; removing it (or resetting the pointer) stops occlusion changes reaching here.
    std::unique_ptr<ObserverToken> occlusionObserver;
    OverlayLook look;
    bool idleDimmed = false;
    bool stageShown = false;
    bool isVisible = true;
    // The program whose own desktop hides the window entirely, while one does (see DesktopWindow).
    std::optional<QString> desktopDrawnOver;
    bool closed = false;
    bool wantsPlayback = true;
    bool pauseWhenHidden = true;
    float rate = 1.0f;
    float volume = 0.0f;
    bool isMuted = true;
    media::VideoGravity gravity = media::VideoGravity::resizeAspectFill;
    bool showsClock = false;

    // --- window and layers
    void applyLook(const OverlayLook& newLook, bool animated);
    void setGravity(media::VideoGravity newGravity);
    void updateClock();
    void layoutLayers(const QRectF& bounds);
    // Reads the window's visibility and any desktop drawn over it, then updatePlayback; tells onDesktopDrawnOver
    // when a desktop came to be drawn over it.
    void occlusionChanged();
    void fadeOpacity(Layer& layer, float target, double duration);
    void close();

    // --- playback
    void play(std::shared_ptr<media::PlayerItem> item, bool loop, media::MediaTime resumeTime, bool fromStart,
              double crossfade);
    void updatePlayback();

    // The clock that this renderer's layers animate on; open a Transaction on it to batch or animate changes.
    AnimationClock& animationClock() const { return clock_; }
    // The dim layer's opacity for the current look and idle state (the dim rule).
    double dimOpacity() const { return OverlayLook::dimOpacity(look.dim, idleDimmed); }

private:
    WallpaperRenderer(const ScreenInfo& screen, const RendererEnvironment& environment);
    void buildLayers(double scale);
    void reveal(const std::shared_ptr<Slot>& revealed, double crossfade);
    void observe(const std::shared_ptr<Slot>& newSlot, const std::shared_ptr<media::PlayerItem>& item, bool loop,
                 double crossfade);

    AnimationClock& clock_;
    Scheduler& scheduler_;
    media::MediaEngine& media_;
    DateFormats& dateFormats_;
    std::shared_ptr<Layer> root_;
};

} // namespace dp
