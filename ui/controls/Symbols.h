#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dp {

// The symbol table as QML sees it: the glyph that draws a symbol name and the font family that holds the glyphs.
class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
public:
    explicit Symbols(QObject* parent = nullptr);

    // The family of the icon font; empty when the font can't be loaded.
    QString fontFamily() const;
    // The text of the glyph that draws `name`; empty for a name the table does not hold.
    Q_INVOKABLE QString glyph(const QString& name) const;
};

} // namespace dp
