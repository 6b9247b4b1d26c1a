#include "tests/e2e/PageTour.h"

#include "tests/ui/gallery/GalleryGeometry.h"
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
        tour.push_back({sections[row], dashboard::rowPoint(row), QRect()});
        if (row == 1) {
            // The gallery: its hero plays all the time (and a sheet's header while it is open); a chip, the next
            // featured preset, the detail sheet and its close button.
            const QPoint page(dashboard::sidebarWidth, 0);
            const QSize rootView(1080, 700);
            const QRect hero = QRect(QPoint(0, 0), QSize(gallery::pageWidth, gallery::heroHeight)).translated(page);
            tour.back().moving = hero;
            tour.push_back({QStringLiteral("Live Wallpapers: Cars"), page + gallery::carsChipPoint(), hero});
            tour.push_back({QStringLiteral("Live Wallpapers: next"), page + gallery::heroRightArrow(), hero});
            tour.push_back({QStringLiteral("Live Wallpapers: details"), page + gallery::heroDetails(), hero});
            tour.push_back({QStringLiteral("Live Wallpapers: details closed"),
                            gallery::sheetCloseButton(rootView), hero});
        }
        if (sections[row] == QStringLiteral("Settings")) {
            // The page opens on General, so the tabs are visited from the second on and General last.
            const QString tabs[] = {QStringLiteral("General"), QStringLiteral("Playback"), QStringLiteral("Look"),
                                    QStringLiteral("Automation"), QStringLiteral("About")};
            for (int tab : {1, 2, 3, 4, 0})
                tour.push_back({QStringLiteral("Settings: ") + tabs[tab],
                                QPoint(dashboard::sidebarWidth, 0) + settingsLayout::tab(tab), QRect()});
        }
    }
    return tour;
}

} // namespace dp::test
