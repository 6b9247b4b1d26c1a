/*
 * Turns the build's UTF-8 settings into URLs and text, built anew on each call. The constant QML
 * properties therefore read the same values every time.
 */
#include "ui/settings/AboutLinks.h"

#include "ui/settings/AboutBuildSettings.h"

namespace dp {

QUrl AboutLinks::website()
{
    return QUrl(QString::fromUtf8(aboutbuild::website));
}

QUrl AboutLinks::support()
{
    return QUrl(QString::fromUtf8(aboutbuild::support));
}

QUrl AboutLinks::privacy()
{
    return QUrl(QString::fromUtf8(aboutbuild::privacy));
}

QString AboutLinks::copyright()
{
    return QString::fromUtf8(aboutbuild::copyright);
}

} // namespace dp
