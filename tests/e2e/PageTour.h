#pragma once

#include <QPoint>
#include <QString>
#include <vector>

namespace dp::test {

// One stop of a tour of the dashboard: what a person clicks (in the root view's coordinates) to get there.
struct TourStop {
    QString name;
    QPoint click;
};

// Every page and tab of the dashboard, in an order a person could click through them: each sidebar row, and after
// a page's row the tabs or views that page has. A page that gains tabs adds them here, so that the tests that walk
// the tour (opening every page leaves the settings file as it was) cover them too.
std::vector<TourStop> dashboardTour();

} // namespace dp::test
