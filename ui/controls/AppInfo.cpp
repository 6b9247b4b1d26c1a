/*
 * Gives the version and build texts, the version falling back to "3.0" when unset.
 */
#include "ui/controls/AppInfo.h"

#include <QCoreApplication>

namespace dp {

QString appVersionString()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("3.0") : version;
}

QString appBuildString()
{
    return QStringLiteral("1");
}

} // namespace dp
