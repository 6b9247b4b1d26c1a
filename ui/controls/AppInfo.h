#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dp {

// The program's version as the build gave it (QCoreApplication::applicationVersion), "3.0" when it has none.
QString appVersionString();
// The program's build number; the build gives none, so "1".
QString appBuildString();

// The same for QML: AppInfo.version, AppInfo.build.
class AppInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString build READ build CONSTANT)
public:
    using QObject::QObject;
    QString version() const { return appVersionString(); }
    QString build() const { return appBuildString(); }
};

} // namespace dp
