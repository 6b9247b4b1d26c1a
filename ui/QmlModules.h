#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;

namespace dp::ui {

// Readies an engine for the program's QML modules (Driftpane.Controls, Driftpane.Dashboard, ...), which are compiled
// into the program. Every engine the program or a test makes goes through here.
void prepareEngine(QQmlEngine& engine);

// Where the QML file of `type` in the module `uri` lies in the program's resources, e.g.
// typeUrl("Driftpane.Dashboard", "DashboardRoot") for a QQuickView's source.
QUrl typeUrl(const QString& uri, const QString& type);

// Picks the scene graph's backend before the first window is made, unless the environment names one
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND): the software renderer, which redraws only what changed and costs a
// fraction of OpenGL on a machine without a graphics driver.
void chooseSceneGraphBackend();

} // namespace dp::ui
