#pragma once

#include "app/HotKeyManager.h"
#include "engine/WallpaperController.h"

#include <functional>

namespace dp {

// The hot keys act on the wallpaper controller itself, which is made when a key is first pressed if it does not
// exist by then.
class ControllerHotKeyTarget final : public HotKeyTarget {
public:
    explicit ControllerHotKeyTarget(std::function<WallpaperController&()> controller) : controller_(std::move(controller)) {}

    bool isActive() const override { return controller_().isActive(); }
    PauseReasons pauseReasons() const override { return controller_().pauseReasons(); }
    void pause() override { controller_().pause(); }
    void resume() override { controller_().resume(); }
    void turnOff(bool clearSelection, double fade) override { controller_().turnOff(clearSelection, fade); }
    bool smoothTransitions() const override { return controller_().smoothTransitions(); }
    void nextItem() override { controller_().nextItem(); }
    void previousItem() override { controller_().previousItem(); }
    bool isMuted() const override { return controller_().isMuted(); }
    void setIsMuted(bool muted) override { controller_().setIsMuted(muted); }

private:
    std::function<WallpaperController&()> controller_;
};

} // namespace dp
