#pragma once

#include "app/AppServices.h"
#include "app/ControllerHotKeyTarget.h"
#include "app/DashboardRouter.h"
#include "app/HotKeyManager.h"
#include "app/LegacyCleanup.h"
#include "app/StatusBarController.h"
#include "platform/x11/GlobalHotKeys.h"
#include "tests/support/ControllerFixture.h"

namespace dp::test {

// The program's single instances over fakes, made on first use like the real ones, with a record of the order
// in which they came to life.
class FakeAppServices final : public AppServices {
public:
    ControllerFixture fixture;
    FakeGlobalHotKeys globalHotKeys;
    bool launchedAsLoginItem = false;
    QStringList madeInOrder;

    Foundation foundation() override { return fixture.fakes.foundation(); }
    LegacyCleanup& legacyCleanup() override
    {
        if (!cleanup_) {
            madeInOrder << "cleanup";
            cleanup_ = std::make_unique<LegacyCleanup>(fixture.fakes.defaults, fixture.fakes.locations, fixture.fakes.log,
                                                       fixture.screens, fixture.pictures);
        }
        return *cleanup_;
    }
    const PresetLibrary& presets() override
    {
        madeInOrder.removeAll("presets");
        madeInOrder << "presets";
        return fixture.presets;
    }
    VideoLibraryManager& library() override
    {
        fixture.environment();
        return *fixture.library;
    }
    WallpaperController& controller() override
    {
        if (!controller_) {
            madeInOrder << "controller";
            controller_ = std::make_unique<WallpaperController>(fixture.environment());
        }
        return *controller_;
    }
    DashboardRouter& router() override { return router_; }
    StatusBarController& statusBar() override
    {
        if (!statusBar_) {
            madeInOrder << "statusBar";
            statusBar_ = std::make_unique<StatusBarController>(*this);
        }
        return *statusBar_;
    }
    HotKeyManager& hotKeys() override
    {
        if (!hotKeys_) {
            madeInOrder << "hotKeys";
            target_ = std::make_unique<ControllerHotKeyTarget>([this]() -> WallpaperController& { return controller(); });
            hotKeys_ = std::make_unique<HotKeyManager>(globalHotKeys, fixture.fakes.defaults, fixture.fakes.scheduler,
                                                       *target_);
        }
        return *hotKeys_;
    }
    bool wasLaunchedAsLoginItem() const override { return launchedAsLoginItem; }

private:
    std::unique_ptr<LegacyCleanup> cleanup_;
    std::unique_ptr<WallpaperController> controller_;
    DashboardRouter router_;
    std::unique_ptr<ControllerHotKeyTarget> target_;
    std::unique_ptr<HotKeyManager> hotKeys_;
    std::unique_ptr<StatusBarController> statusBar_;
};

} // namespace dp::test
