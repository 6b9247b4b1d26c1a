#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace dp {

// The tint colours the Look tab offers, identified by their hex text. "None" (#000000) stands for no tint.
struct TintSwatch {
    QString name;
    QString hex;
};
const std::vector<TintSwatch>& tintSwatches();

// A swatch's circle: its colour lightened 35 % of the way toward white (black for a text that is no colour), so
// that the very dark tints can be told apart.
QColor tintSwatchFill(const QString& hex);

// Whether a swatch shows as chosen for the tint `hex` at `intensity`: None whenever the intensity is 0, whatever
// the colour; any other swatch only while the intensity is above 0 and the colour is its own (in any letter case).
bool isTintSwatchSelected(const QString& swatchHex, const QString& hex, double intensity);

// What choosing a swatch writes: the colour, then an intensity: 0 for None, 0.3 for a colour chosen while the
// intensity is 0; none for a colour chosen while a tint is on, whose intensity stays.
struct TintChoice {
    QString hex;
    std::optional<double> intensity;
};
TintChoice tintSwatchChoice(const QString& swatchHex, double intensity);

// The same for QML: TintSwatches.names, .hexes, .fill(hex), .isSelected(…), .choose(…) gives {hex, intensity}
// with `intensity` left out when it stays.
class TintSwatches : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names CONSTANT)
    Q_PROPERTY(QStringList hexes READ hexes CONSTANT)
public:
    using QObject::QObject;
    static QStringList names();
    static QStringList hexes();
    Q_INVOKABLE QColor fill(const QString& hex) const { return tintSwatchFill(hex); }
    Q_INVOKABLE bool isSelected(const QString& swatchHex, const QString& hex, double intensity) const
    {
        return isTintSwatchSelected(swatchHex, hex, intensity);
    }
    Q_INVOKABLE QVariantMap choose(const QString& swatchHex, double intensity) const;
};

} // namespace dp
