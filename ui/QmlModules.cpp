#include "ui/QmlModules.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// The modules are static plugins: importing them here registers their types and resources with Qt's plugin
// loader, and calling prepareEngine keeps this file in the program. A new module is one more line here.
Q_IMPORT_QML_PLUGIN(Driftpane_ControlsPlugin)
Q_IMPORT_QML_PLUGIN(Driftpane_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Driftpane_GalleryPlugin)
Q_IMPORT_QML_PLUGIN(Driftpane_OnboardingPlugin)
Q_IMPORT_QML_PLUGIN(Driftpane_SettingsPlugin)

namespace dp::ui {

void prepareEngine(QQmlEngine& engine)
{
    // The modules' resources lie under ":/qt-project.org/imports", which every engine searches already.
    Q_UNUSED(engine);
}

QUrl typeUrl(const QString& uri, const QString& type)
{
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/") + QString(uri).replace(QLatin1Char('.'), QLatin1Char('/')) +
                QLatin1Char('/') + type + QStringLiteral(".qml"));
}

void chooseSceneGraphBackend()
{
    static const bool chosen = [] {
        if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
            return false;
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    Q_UNUSED(chosen);
}

} // namespace dp::ui
