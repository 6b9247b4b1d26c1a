#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace dp {

// The options of the settings' pickers and which one a stored value selects. An index of -1 selects none: the
// stored value is shown as it is, never rewritten.

// A frame-rate cap the Playback tab offers: its label and its frames per second (0: the video's own rate).
struct FrameRateChoice {
    QString label;
    double framesPerSecond;
};
const std::vector<FrameRateChoice>& frameRateChoices();
// The choice whose rate equals `fps` exactly; -1 for any other value (25, say).
int frameRateIndex(double fps);

// The fit modes' labels in order, and the one a stored raw value reads as (Fill Screen for an unknown one).
QStringList fitModeLabels();
int fitModeIndex(const QString& raw);

// The speeds' labels ("0.25×" … "2×") in order, the rate of each, and the one a stored rate reads as (1× for any
// rate that is not exactly one of them).
QStringList playbackSpeedLabels();
double playbackSpeedRate(int index);
int playbackSpeedIndex(double rate);

// The hour pickers' row of a stored hour: the hour itself for 0…23, else -1.
int hourIndex(double hour);

// The same for QML: SettingsChoices.frameRateLabels, SettingsChoices.frameRateIndex(fps), …
class SettingsChoices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList frameRateLabels READ frameRateLabels CONSTANT)
    Q_PROPERTY(QStringList fitModeLabels READ fitModes CONSTANT)
    Q_PROPERTY(QStringList playbackSpeedLabels READ playbackSpeeds CONSTANT)
    Q_PROPERTY(QStringList hourLabels READ hourLabels CONSTANT)
public:
    using QObject::QObject;

    static QStringList frameRateLabels();
    static QStringList fitModes() { return fitModeLabels(); }
    static QStringList playbackSpeeds() { return playbackSpeedLabels(); }
    // hourLabel of 0 … 23.
    static QStringList hourLabels();

    Q_INVOKABLE int frameRateIndex(double fps) const { return dp::frameRateIndex(fps); }
    Q_INVOKABLE double frameRate(int index) const;
    Q_INVOKABLE int fitModeIndex(const QString& raw) const { return dp::fitModeIndex(raw); }
    Q_INVOKABLE int playbackSpeedIndex(double rate) const { return dp::playbackSpeedIndex(rate); }
    Q_INVOKABLE double playbackSpeedRate(int index) const { return dp::playbackSpeedRate(index); }
    Q_INVOKABLE int hourIndex(double hour) const { return dp::hourIndex(hour); }
};

} // namespace dp
