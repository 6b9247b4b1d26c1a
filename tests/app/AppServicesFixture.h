/*
 * Fakes for the application's service layer, for app tests. FakeShellWindows hands out
 * FakeShellWindow objects and keeps only QPointers to them, so a closed window reads as null once
 * its deferred deletion has run. FakeAppServices implements AppServices over a ControllerFixture
 * and fake platform pieces. It builds the cleanup, controller, status bar and hot key manager on
 * first request and appends each one's name to madeInOrder, so tests can check start-up order. Hot
 * keys reach the controller through a lambda, so building them does not build the controller.
 */
#pragma once

#include "app/AppServices.h"
#include "app/ControllerHotKeyTarget.h"
#include "app/HotKeyManager.h"
#include "app/LaunchAtLoginManager.h"
#include "app/LegacyCleanup.h"
#include "app/ShellWindow.h"
#include "app/StatusBarController.h"
#include "navigation/DashboardRouter.h"
#include "platform/desktop/FakeFileManager.h"
#include "platform/desktop/FakeLoginItem.h"
#include "platform/desktop/FileManager.h"
#include "platform/x11/FakeGlobalHotKeys.h"
#include "platform/x11/FakeOtherWindows.h"
#include "platform/x11/GlobalHotKeys.h"
#include "platform/x11/OtherWindows.h"
#include "tests/support/ControllerFixture.h"

namespace dp::test {

// A window that records what is done to it.
class FakeShellWindow final : public ShellWindow {
public:
    enum class Kind { dashboard, onboarding };
    // kind records which factory method made the window; hooks are kept as given so a test can
    // inspect them.
    FakeShellWindow(Kind kind, ShellHooks hooks) : kind(kind), hooks(hooks) {}

    const Kind kind;
    const ShellHooks hooks;
    int presented = 0;
    bool hidden = true;
    bool minimized = false;
    bool zoomed = false;
    bool active = false;
    bool closed = false;

    // Only the dashboard kind has a title; an onboarding window returns an empty string.
    QString title() const override { return kind == Kind::dashboard ? QStringLiteral("Driftpane") : QString(); }
    void present() override
    {
        ++presented;
        // Presenting un-hides, un-minimizes and activates in one step, while presented counts
        // calls so a test can tell a repeated present from the first.
        hidden = minimized = false;
        active = true;
    }
    // As a real window does: tells it closes, then goes once the event loop is back.
    void close() override
    {
        // std::exchange returns the old flag, so a second close returns here: willClose is emitted
        // and deleteLater scheduled once only.
        if (std::exchange(closed, true))
            return;
        hidden = true;
        // hidden is set before the signal, so slots connected to willClose already see a hidden
        // window.
        emit willClose();
        // Deletion waits for the event loop; until then the QPointer in FakeShellWindows::made is
        // still valid and closed is what marks the window as gone.
        deleteLater();
    }
    void hide() override { hidden = true; }
    void show() override { hidden = false; }
    bool isHidden() const override { return hidden; }
    void minimize() override { minimized = true; }
    // zoom toggles, so two calls bring zoomed back to its start value.
    void zoom() override { zoomed = !zoomed; }
    bool isActive() const override { return active; }
    // Lets a test emit finished at a moment of its choosing.
    void finish() { emit finished(); }
};

class FakeShellWindows final : public ShellWindows {
public:
    // Entries are never removed, so creation order is kept; an entry turns null once its window
    // has been deleted.
    QList<QPointer<FakeShellWindow>> made;
    ShellWindow* makeDashboard(const ShellHooks& hooks) override { return make(FakeShellWindow::Kind::dashboard, hooks); }
    ShellWindow* makeOnboarding(const ShellHooks& hooks) override { return make(FakeShellWindow::Kind::onboarding, hooks); }
    int count(FakeShellWindow::Kind kind) const
    {
        int n = 0;
        for (const auto& window : made)
            n += window && window->kind == kind && !window->closed;
        return n;
    }
    // Returns the most recently made window, or nullptr when none was made or that window has
    // already been deleted.
    FakeShellWindow* last() const { return made.isEmpty() ? nullptr : made.last().data(); }

private:
    ShellWindow* make(FakeShellWindow::Kind kind, const ShellHooks& hooks)
    {
        // The fake holds only a QPointer, so it never deletes the window itself.
        auto* window = new FakeShellWindow(kind, hooks);
        made << window;
        return window;
    }
};

// The program's single instances over fakes, made on first use like the real ones, with a record of the order
// in which they came to life.
class FakeAppServices final : public AppServices {
public:
    ControllerFixture fixture;
    FakeGlobalHotKeys globalHotKeys;
    FakeLoginItem loginItem;
    FakeShellWindows shellWindows;
    FakeOtherWindows others;
    FakeFileManager files;
    bool launchedAsLoginItem = false;
    // Names appended when a lazily built service is first created, plus "presets" as described
    // below.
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
        // Each call moves "presets" to the end, so the list shows the latest request for presets
        // rather than the first; nothing is built here.
        madeInOrder.removeAll("presets");
        madeInOrder << "presets";
        return fixture.presets;
    }
    VideoLibraryManager& library() override
    {
        // The result is discarded; the call comes before fixture.library is dereferenced.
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
            // The status bar receives this whole object as its AppServices.
            statusBar_ = std::make_unique<StatusBarController>(*this);
        }
        return *statusBar_;
    }
    HotKeyManager& hotKeys() override
    {
        if (!hotKeys_) {
            madeInOrder << "hotKeys";
            // The lambda calls controller() only when the target uses it, so "hotKeys" can appear
            // in madeInOrder without "controller".
            target_ = std::make_unique<ControllerHotKeyTarget>([this]() -> WallpaperController& { return controller(); });
            hotKeys_ = std::make_unique<HotKeyManager>(globalHotKeys, fixture.fakes.defaults, fixture.fakes.scheduler,
                                                       *target_);
        }
        return *hotKeys_;
    }
    // Plain members such as this and router_ exist from construction and never appear in
    // madeInOrder.
    LaunchAtLoginManager& launchAtLogin() override { return launchAtLogin_; }
    ShellWindows& windows() override { return shellWindows; }
    OtherWindows& otherWindows() override { return others; }
    FileManager& fileManager() override { return files; }
    bool wasLaunchedAsLoginItem() const override { return launchedAsLoginItem; }

private:
    std::unique_ptr<LegacyCleanup> cleanup_;
    std::unique_ptr<WallpaperController> controller_;
    DashboardRouter router_;
    std::unique_ptr<ControllerHotKeyTarget> target_;
    // Declared after target_, so it is destroyed before the target it holds a reference to.
    std::unique_ptr<HotKeyManager> hotKeys_;
    std::unique_ptr<StatusBarController> statusBar_;
    // loginItem and fixture are declared earlier in the class, so they are already constructed
    // when this initializer runs.
    LaunchAtLoginManager launchAtLogin_{loginItem, fixture.fakes.log};
};

} // namespace dp::test
