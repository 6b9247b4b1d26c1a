#pragma once

#include "app/AppServices.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace dp {

class QuitSignals;

// Runs the start-up sequence, opens the files handed to the program, carries the actions the menus send and
// quits in order. Main thread only.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    static const QString onboardingKey;

    explicit AppDelegate(AppServices& services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch sequence, in its fixed order.
    void applicationDidFinishLaunching();
    // Stops the wallpaper at once, keeping the saved selection for the next launch. Runs when the program quits.
    void applicationWillTerminate();
    // Files handed to the program (paths or file URLs); other URLs are ignored.
    void applicationOpenURLs(const QStringList& urls);
    // Another launch without files: bring the dashboard forward.
    void applicationShouldHandleReopen();

    // Plays what the user opened, dropped or picked: nothing playable is an error text, one file plays alone,
    // several start a playlist.
    void openVideos(const QStringList& urls);
    void showDashboardWindow();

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
    void chooseVideos();
    void showAbout();
    // Quits through the orderly path (applicationWillTerminate runs first).
    void terminate();

signals:
    // The dashboard window is asked for (it is shown by the dashboard, when there is one).
    void dashboardRequested();
    // The first-run introduction is asked for.
    void onboardingRequested();
    void chooseVideosRequested();
    void aboutRequested();

private:
    void installSignalHandlers();

    AppServices& services_;
    QuitSignals* signalSources_ = nullptr;
    bool terminated_ = false;
};

} // namespace dp
