#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace dp {

// The rounded design of the interface font among the installed `families`: the interface family's own rounded
// cut ("<family> Rounded") when there is one, else the first family (in the given order) with a word "Rounded" or
// "Round" in its name, else the interface family itself.
QString roundedFontFamily(const QStringList& families, const QString& interfaceFamily);

// The interface fonts for QML: InterfaceFonts.rounded, the family of the desktop's rounded design (its interface
// font when it has none).
class InterfaceFonts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString rounded READ rounded CONSTANT)
public:
    using QObject::QObject;
    QString rounded() const;

private:
    mutable QString rounded_; // looked up once: the installed families don't change while the program runs
};

} // namespace dp
