#pragma once

#include "app/AppServices.h"
#include "app/OpenedFiles.h"
#include "app/ShellWindow.h"
#include "ui/controls/OpenPanel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace dp {

class AppShellSwitches;
class MainMenu;
class QuitSignals;

// Runs the start-up sequence, owns the program's windows (the dashboard and the first-run introduction) while they
// are open, opens the files handed to the program, carries the actions the menus send and quits in order. Main
// thread only.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    // Whether the program presents itself as a regular application (a window is open) or lives in the tray only.
    enum class ActivationPolicy { regular, accessory };

    static const QString onboardingKey;

    explicit AppDelegate(AppServices& services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence, in its fixed order. The hot keys are registered and the window it opens is built once
    // the wallpaper shows its first picture (or its load ended without one; see launchFinished). `urls` are the
    // files named on the command line, opened as
    // applicationOpenURLs opens them: when they hold a video, it plays in place of the saved selection, which is
    // then not loaded first.
    void applicationDidFinishLaunching(const QStringList& urls = {});
    // Stops the wallpaper at once, keeping the saved selection for the next launch. Runs when the program quits.
    void applicationWillTerminate();
    // Files handed to the program (paths or file URLs) by another launch. They are looked at on later turns of the
    // event loop, so this returns at once whatever `urls` holds: what is not an existing file (a relative path,
    // one longer than the system allows, nothing or no regular file there) counts as no video, and other URLs are
    // ignored.
    void applicationOpenURLs(const QStringList& urls);
    // Another launch without files: bring the dashboard forward.
    void applicationShouldHandleReopen();

    // Plays what the user opened, dropped or picked: nothing playable is an error text, one file plays alone,
    // several start a playlist.
    void openVideos(const QStringList& urls);
    // Brings the dashboard forward, building its window when there is none.
    void showDashboardWindow();
    // Makes the program regular, then shows the window, un-minimised, in front, with the keyboard.
    void presentWindow(ShellWindow& window);
    // The introduction's "Get Started": marks it done, closes it and opens the dashboard on the gallery.
    void onboardingDidFinish();

    // --- the actions the menus send
    void togglePause();
    void stopWallpaper();
    void nextPlaylist();
    void prevPlaylist();
    void toggleMute();
    void openPreferences();
    void openGallery();
    void openDashboard();
    // Plays the URL a menu item carries; anything else does nothing.
    void playMenuItem(const QVariant& representedObject);
    // The "Choose Videos" panel; it never blocks, and what the user picks goes to openVideos.
    void chooseVideos();
    // The About panel, brought to the front.
    void showAbout();
    // Quits through the orderly path (applicationWillTerminate runs first).
    void terminate();

    ActivationPolicy activationPolicy() const { return activationPolicy_; }
    ShellWindow* dashboardWindow() const { return dashboardWindow_; }
    ShellWindow* onboardingWindow() const { return onboardingWindow_; }
    // The open windows, the dashboard first.
    QList<ShellWindow*> openWindows() const;
    // The open window that has the keyboard; null when none has.
    ShellWindow* keyWindow() const;
    // Built at launch; null before.
    MainMenu* mainMenu() const { return mainMenu_.get(); }
    OpenPanel* openPanel() const { return openPanel_; }

signals:
    void activationPolicyChanged();
    // The launch has done what it put off until the wallpaper's first picture; its window, if any, comes next.
    void launchFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installSignalHandlers();
    // The videos among `urls` (file URLs or paths), added to the library; then what openVideos does with them.
    QStringList addVideos(const QStringList& urls);
    void playVideos(const QStringList& videos);
    void openHandedFiles(const OpenedFiles& opened);
    void showOnboardingWindow();
    void windowWillClose(ShellWindow* window);
    void updateActivationPolicy();
    void setActivationPolicy(ActivationPolicy policy);
    // Presents the window in `slot`, making it first when there is none.
    void showWindow(QPointer<ShellWindow>& slot, ShellWindow* (ShellWindows::*make)(const ShellHooks&));
    ShellHooks hooks();
    enum class LaunchWindow { none, dashboard, onboarding };
    void finishLaunchAfterTheWallpaper(LaunchWindow window);
    void waitForTheWallpaperThen(const std::function<void()>& show);

    AppServices& services_;
    QuitSignals* signalSources_ = nullptr;
    std::unique_ptr<MainMenu> mainMenu_;
    QPointer<ShellWindow> dashboardWindow_;
    QPointer<ShellWindow> onboardingWindow_;
    QPointer<OpenPanel> openPanel_;
    std::unique_ptr<AppShellSwitches> shellSwitches_;
    ShellActions* shellActions_;
    OpenedFilesQueue* openedFiles_;
    ActivationPolicy activationPolicy_ = ActivationPolicy::accessory;
    // The launch's window, waiting for the wallpaper's first picture.
    std::shared_ptr<DelayedWork> launchWindow_;
    QMetaObject::Connection launchWindowWatch_;
    QMetaObject::Connection launchLoadWatch_;
    bool terminated_ = false;
    // The program is on its way out: windows closing now are not the user's doing.
    bool quitting_ = false;
};

} // namespace dp
