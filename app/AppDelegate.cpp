/*
 * Runs the program's launch sequence and handles what follows it. The delegate opens handed files
 * through an OpenedFilesQueue, shows the dashboard and introduction windows, carries the menu and
 * hot-key actions, and stops the wallpaper on quit. Launch work that would slow the first frame is
 * put off: finishLaunchAfterTheWallpaper and waitForTheWallpaperThen share a timer and two signal
 * connections, and whichever of them fires first tears the others down. Each window lives in a
 * QPointer slot that its willClose clears, and the activation policy is recomputed a turn after
 * every close. The quitting_ and terminated_ flags are set by the event filter, aboutToQuit and
 * terminate; they keep a quit from counting as the user closing the introduction, and from
 * stopping the wallpaper twice.
 */
#include "app/AppDelegate.h"

#include "app/AboutPanel.h"
#include "app/AppShellSwitches.h"
#include "app/HotKeyManager.h"
#include "app/LegacyCleanup.h"
#include "app/MainMenu.h"
#include "app/ShellWindow.h"
#include "app/StatusBarController.h"
#include "engine/WallpaperController.h"
#include "library/LocalFileUrl.h"
#include "library/PresetLibrary.h"
#include "library/VideoLibraryManager.h"
#include "navigation/DashboardRouter.h"
#include "platform/desktop/FileManager.h"
#include "platform/foundation/QuitSignals.h"
#include "platform/foundation/StepLog.h"
#include "ui/controls/OpenPanel.h"
#include "ui/controls/ShellActions.h"

#include <QCoreApplication>
#include <QEvent>

namespace dp {

const QString AppDelegate::onboardingKey = QStringLiteral("hasCompletedOnboarding");

// The queue calls openHandedFiles on a later scheduler turn, not inside applicationOpenURLs.
AppDelegate::AppDelegate(AppServices& services, QObject* parent)
    : QObject(parent), services_(services), shellSwitches_(std::make_unique<AppShellSwitches>(services)),
      shellActions_(new ShellActions(this)),
      openedFiles_(new OpenedFilesQueue(
          services.foundation().scheduler, [this](const OpenedFiles& opened) { openHandedFiles(opened); }, this))
{
    shellActions_->setSwitches(shellSwitches_.get());
    connect(shellActions_, &ShellActions::openVideosRequested, this, &AppDelegate::openVideos);
    connect(shellActions_, &ShellActions::chooseVideosRequested, this, &AppDelegate::chooseVideos);
    connect(shellActions_, &ShellActions::showInFileManagerRequested, this,
            [this](const QString& path) { services_.fileManager().showItem(path); });
    // Every quit, whatever asked for it, passes here before the event loop ends; a quit closes the windows on
    // its way, which then is not the user closing them.
    if (auto* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
        application->installEventFilter(this);
    }
}

AppDelegate::~AppDelegate()
{
    // The windows show what the delegate hands them: they go first.
    for (ShellWindow* window : openWindows())
        delete window;
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Event filters run before the object's own handling, so the flag is set before the quit
    // closes any window.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        quitting_ = true;
    return QObject::eventFilter(watched, event);
}

void AppDelegate::applicationDidFinishLaunching(const QStringList& urls)
{
    services_.legacyCleanup().runIfNeeded();
    logStep("legacy-cleanup-done");
    // Called only so that the preset library is made at this point in the sequence; the result is
    // unused.
    services_.presets();
    PresetLibrary::removeLegacyPresetsFolder(services_.foundation().locations);
    logStep("presets-made");
    mainMenu_ = std::make_unique<MainMenu>(*this, services_.otherWindows());
    logStep("main-menu-made");
    services_.statusBar().install(this);
    logStep("tray-installed");
    installSignalHandlers();
    const OpenedFiles opened = sortOpenedFiles(urls);
    // With no files named, the library isn't touched at all.
    const QStringList videos = opened.files.isEmpty() ? QStringList() : addVideos(opened.files);
    logStep("videos-added");
    // The controller learns whether command-line videos will replace the saved selection.
    services_.controller().handleLaunch(!videos.isEmpty());
    // Plays when files were named, or when all of them were refused; for example, a single text
    // file leaves videos empty and playVideos then sets the error text.
    if (!opened.files.isEmpty() || opened.refused)
        playVideos(videos);
    services_.controller().tellUnreadableSettings();

    // The flag is read once, here.
    const bool onboarded = services_.foundation().defaults.boolValue(onboardingKey).value_or(false);
    // Not onboarded gives the introduction, even at a login launch. Onboarded gives the dashboard
    // unless the login item started the process, in which case no window opens.
    const bool openDashboard = onboarded && !services_.wasLaunchedAsLoginItem();
    finishLaunchAfterTheWallpaper(!onboarded    ? LaunchWindow::onboarding
                                  : openDashboard ? LaunchWindow::dashboard
                                                  : LaunchWindow::none);
}

// Building a window keeps the main thread busy for a good tenth of a second, and registering the hot keys waits for
// a dozen answers from the X server; either would hold back the wallpaper's load and first drawing, which need
// neither. So they wait until the wallpaper shows its first picture (and that picture has had a moment to be drawn),
// until the load ends without one, or at most two seconds; without a load they come a turn of the event loop later.
void AppDelegate::finishLaunchAfterTheWallpaper(LaunchWindow window)
{
    Scheduler& scheduler = services_.foundation().scheduler;
    // The guarded pointer lets every deferred step do nothing once the delegate is gone.
    QPointer<AppDelegate> self(this);
    const auto finish = [self, window] {
        if (!self || self->terminated_)
            return;
        // The timer and the two connections are cleared here. Whichever trigger runs first does
        // the work, and the others find nothing left to fire; the failed-load check sees
        // launchWindowWatch_ empty.
        QObject::disconnect(std::exchange(self->launchWindowWatch_, {}));
        QObject::disconnect(std::exchange(self->launchLoadWatch_, {}));
        if (const auto waiting = std::exchange(self->launchWindow_, nullptr))
            waiting->cancel();
        self->services_.hotKeys().registerAll();
        emit self->launchFinished();
        logStep("deferred-launch-work-done");
        if (window == LaunchWindow::dashboard)
            self->showDashboardWindow();
        else if (window == LaunchWindow::onboarding)
            self->showOnboardingWindow();
    };
    // Whether a load runs (the saved selection's or that of files named on the command line) is looked at a turn of
    // the event loop later, when the launch steps have all run.
    scheduler.post([self, finish] {
        // Skipped after a quit has begun, so no window or hot key appears on the way out.
        if (self && !self->terminated_)
            self->waitForTheWallpaperThen(finish);
    });
}

void AppDelegate::waitForTheWallpaperThen(const std::function<void()>& show)
{
    // Both times are in seconds.
    constexpr double drawingTime = 0.1;
    constexpr double longestWait = 2.0;
    WallpaperController& controller = services_.controller();
    // With no load running, nothing will come to wait for.
    if (!controller.isLoading()) {
        show();
        return;
    }
    // The cap: the work runs after two seconds even if no picture appears.
    launchWindow_ = services_.foundation().scheduler.scheduleAfter(longestWait, show);
    launchWindowWatch_ = connect(&controller, &WallpaperController::wallpaperShown, this, [this, show] {
        // Only the first picture matters, so the watch removes itself.
        QObject::disconnect(std::exchange(launchWindowWatch_, {}));
        if (launchWindow_)
            launchWindow_->cancel();
        // The two-second cap is replaced by a 0.1 s delay, giving the first frame time to be
        // drawn.
        launchWindow_ = services_.foundation().scheduler.scheduleAfter(drawingTime, show);
    });
    // A load that ends without a wallpaper (the video can't be played) has no picture to wait for; whether it has
    // one is known once the load's result has been taken in.
    launchLoadWatch_ = connect(&controller, &WallpaperController::isLoadingChanged, this, [this, show] {
        // Only the change to not loading counts; the start of a load is ignored.
        if (services_.controller().isLoading())
            return;
        QObject::disconnect(std::exchange(launchLoadWatch_, {}));
        QPointer<AppDelegate> self(this);
        // Posted, so that the controller has taken in the load's result before isActive is read.
        services_.foundation().scheduler.post([self, show] {
            // A live launchWindowWatch_ means no picture has arrived and the deferred work hasn't
            // run yet. A controller that is not active means the load produced no wallpaper.
            if (self && self->launchWindowWatch_ && !self->services_.controller().isActive())
                show();
        });
    });
}

void AppDelegate::installSignalHandlers()
{
    // The signal sources are made at most once.
    if (signalSources_)
        return;
    signalSources_ = new QuitSignals(this);
    connect(signalSources_, &QuitSignals::quitRequested, this, &AppDelegate::terminate);
}

void AppDelegate::terminate()
{
    // The wallpaper stops before the loop ends; aboutToQuit then calls this again, and terminated_
    // makes that second call a no-op.
    applicationWillTerminate();
    QCoreApplication::quit();
}

void AppDelegate::applicationWillTerminate()
{
    // Set on every call, even a repeated one, so windows closing during the quit leave the
    // onboarding flag alone.
    quitting_ = true;
    if (std::exchange(terminated_, true))
        return;
    // Keeps the selection (false) and fades for 0 seconds.
    services_.controller().turnOff(false, 0);
}

void AppDelegate::applicationOpenURLs(const QStringList& urls)
{
    openedFiles_->add(urls);
}

void AppDelegate::openHandedFiles(const OpenedFiles& opened)
{
    // Files open as videos; if only refused entries came, the error text is shown; if neither,
    // nothing happens.
    if (!opened.files.isEmpty())
        openVideos(opened.files);
    else if (opened.refused)
        playVideos({});
}

void AppDelegate::applicationShouldHandleReopen()
{
    showDashboardWindow();
}

void AppDelegate::openVideos(const QStringList& urls)
{
    playVideos(addVideos(urls));
}

QStringList AppDelegate::addVideos(const QStringList& urls)
{
    // File URLs (a drop gives those) become the paths the controller plays.
    QStringList paths;
    for (const QString& url : urls)
        paths << localFilePath(url).value_or(url);
    return services_.library().add(paths);
}

void AppDelegate::playVideos(const QStringList& kept)
{
    WallpaperController& controller = services_.controller();
    // Empty means nothing was playable, so the message goes both to the controller, for display,
    // and to the log.
    if (kept.isEmpty()) {
        const QString message = QStringLiteral("That file isn't a video Driftpane can play. Supported: ") +
                                WallpaperController::supportedFormatsText + QLatin1Char('.');
        controller.setLastError(message);
        services_.foundation().log.write(QStringLiteral("Driftpane: ") + message);
    } else if (kept.size() == 1) {
        controller.playSingle(kept.front());
    } else {
        controller.playPlaylist(kept);
    }
}

ShellHooks AppDelegate::hooks()
{
    return ShellHooks{mainMenu_.get(), shellActions_};
}

void AppDelegate::showWindow(QPointer<ShellWindow>& slot, ShellWindow* (ShellWindows::*make)(const ShellHooks&))
{
    if (!slot) {
        // The slot is filled by calling the given ShellWindows maker through its member-function
        // pointer.
        ShellWindow* window = (services_.windows().*make)(hooks());
        // The close hook clears the slot, so the next show builds a new window.
        connect(window, &ShellWindow::willClose, this, [this, window] { windowWillClose(window); });
        slot = window;
    }
    // A window that already exists is only presented again.
    presentWindow(*slot);
}

void AppDelegate::showDashboardWindow()
{
    showWindow(dashboardWindow_, &ShellWindows::makeDashboard);
}

void AppDelegate::showOnboardingWindow()
{
    // Read before showWindow fills the slot, so that finished is connected only for a newly built
    // window and never twice.
    const bool made = !onboardingWindow_;
    showWindow(onboardingWindow_, &ShellWindows::makeOnboarding);
    if (made)
        connect(onboardingWindow_, &ShellWindow::finished, this, &AppDelegate::onboardingDidFinish);
}

void AppDelegate::presentWindow(ShellWindow& window)
{
    setActivationPolicy(ActivationPolicy::regular);
    window.present();
}

void AppDelegate::windowWillClose(ShellWindow* window)
{
    if (window == dashboardWindow_) {
        dashboardWindow_ = nullptr;
    } else if (window == onboardingWindow_) {
        onboardingWindow_ = nullptr;
        // Closing the introduction counts as finishing it, unless the program is quitting.
        if (!quitting_)
            services_.foundation().defaults.setBool(onboardingKey, true);
    }
    // Posted, so that the policy is judged after the close has finished. For example, closing the
    // dashboard while the introduction is open keeps the policy regular.
    QPointer<AppDelegate> self(this);
    services_.foundation().scheduler.post([self] {
        if (self)
            self->updateActivationPolicy();
    });
}

void AppDelegate::updateActivationPolicy()
{
    if (!dashboardWindow_ && !onboardingWindow_)
        setActivationPolicy(ActivationPolicy::accessory);
}

void AppDelegate::setActivationPolicy(ActivationPolicy policy)
{
    // Emits only when the policy actually changes.
    if (std::exchange(activationPolicy_, policy) != policy)
        emit activationPolicyChanged();
}

void AppDelegate::onboardingDidFinish()
{
    services_.foundation().defaults.setBool(onboardingKey, true);
    // Closing the window runs windowWillClose, which sets the same flag again.
    if (onboardingWindow_)
        onboardingWindow_->close();
    openGallery();
}

QList<ShellWindow*> AppDelegate::openWindows() const
{
    QList<ShellWindow*> windows;
    // The fixed order puts the dashboard first, then the introduction.
    for (ShellWindow* window : {dashboardWindow_.data(), onboardingWindow_.data()})
        if (window)
            windows << window;
    return windows;
}

ShellWindow* AppDelegate::keyWindow() const
{
    for (ShellWindow* window : openWindows())
        if (window->isActive())
            return window;
    return nullptr;
}

void AppDelegate::togglePause()
{
    WallpaperController& controller = services_.controller();
    // Anything not running resumes; this reads isRunning, not the pause reasons the hot key uses.
    if (controller.isRunning())
        controller.pause();
    else
        controller.resume();
}

void AppDelegate::stopWallpaper()
{
    WallpaperController& controller = services_.controller();
    // Clears the selection; the fade is 0.45 s when smooth transitions are on, otherwise 0.
    controller.turnOff(true, controller.smoothTransitions() ? 0.45 : 0);
}

void AppDelegate::nextPlaylist()
{
    services_.controller().nextItem();
}

void AppDelegate::prevPlaylist()
{
    services_.controller().previousItem();
}

void AppDelegate::toggleMute()
{
    WallpaperController& controller = services_.controller();
    controller.setIsMuted(!controller.isMuted());
}

void AppDelegate::openPreferences()
{
    services_.router().setSection(SidebarSection::settings);
    showDashboardWindow();
}

void AppDelegate::openGallery()
{
    services_.router().setSection(SidebarSection::liveWallpapers);
    showDashboardWindow();
}

void AppDelegate::openDashboard()
{
    showDashboardWindow();
}

void AppDelegate::playMenuItem(const QVariant& representedObject)
{
    // Only a non-empty string plays.
    if (representedObject.typeId() == QMetaType::QString && !representedObject.toString().isEmpty())
        services_.controller().playSingle(representedObject.toString());
}

void AppDelegate::chooseVideos()
{
    // A single panel is made and reused, so its chosen signal is connected only once.
    if (!openPanel_) {
        auto* panel = new OpenPanel(this);
        panel->setTitle(QStringLiteral("Choose Videos"));
        panel->setMessage(QStringLiteral("Pick one video, or several to rotate through as a playlist."));
        panel->setPrompt(QStringLiteral("Set as Wallpaper"));
        connect(panel, &OpenPanel::chosen, this, &AppDelegate::openVideos);
        openPanel_ = panel;
    }
    openPanel_->open();
}

void AppDelegate::showAbout()
{
    showAboutPanel();
}

} // namespace dp
