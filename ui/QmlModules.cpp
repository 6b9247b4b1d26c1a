#include "ui/QmlModules.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// The modules are static plugins: importing them here registers their types and resources with Qt's plugin
// loader, and calling prepareEngine keeps this file in the program.
Q_IMPORT_QML_PLUGIN(Driftpane_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Driftpane_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Driftpane_GalleryPlugin)
Q_IMPORT_QML_PLUGIN(Driftpane_OnboardingPlugin)

namespace dp::ui {

void prepareEngine(QQmlEngine& engine)
{
    // The modules' resources lie under ":/qt-project.org/imports", which every engine searches already.
    Q_UNUSED(engine);
}

} // namespace dp::ui
