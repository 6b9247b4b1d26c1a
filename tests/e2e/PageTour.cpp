#include "tests/e2e/PageTour.h"

#include "tests/ui/settings/SettingsGeometry.h"
#include "tests/ui/support/DashboardGeometry.h"

namespace dp::test {

std::vector<TourStop> dashboardTour()
{
    const QString sections[] = {QStringLiteral("Now Playing"), QStringLiteral("Live Wallpapers"),
                                QStringLiteral("Library"),     QStringLiteral("Recents"),
                                QStringLiteral("Favorites"),   QStringLiteral("Settings")};
    std::vector<TourStop> tour;
    // Now Playing is shown first; the tour ends back on it.
    for (int row : {1, 2, 3, 4, 5, 0}) {
        tour.push_back({sections[row], dashboard::rowPoint(row)});
        if (sections[row] == QStringLiteral("Settings")) {
            // The page opens on General, so the tabs are visited from the second on and General last.
            const QString tabs[] = {QStringLiteral("General"), QStringLiteral("Playback"), QStringLiteral("Look"),
                                    QStringLiteral("Automation"), QStringLiteral("About")};
            for (int tab : {1, 2, 3, 4, 0})
                tour.push_back({QStringLiteral("Settings: ") + tabs[tab],
                                QPoint(dashboard::sidebarWidth, 0) + settingsLayout::tab(tab)});
        }
    }
    return tour;
}

} // namespace dp::test
