#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace dp {

// What the About tab shows beside the version, as the build sets it (DRIFTPANE_WEBSITE_URL, DRIFTPANE_SUPPORT_URL,
// DRIFTPANE_PRIVACY_URL, DRIFTPANE_COPYRIGHT): the maker's three web pages and the copyright line, which may be
// empty. QML: AboutLinks.website, …
class AboutLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl website READ website CONSTANT)
    Q_PROPERTY(QUrl support READ support CONSTANT)
    Q_PROPERTY(QUrl privacy READ privacy CONSTANT)
    Q_PROPERTY(QString copyright READ copyright CONSTANT)
public:
    using QObject::QObject;
    static QUrl website();
    static QUrl support();
    static QUrl privacy();
    static QString copyright();
};

} // namespace dp
