#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace dp {

enum class MoodPreset;

// A playback position or length as minutes and seconds, "62:05"; "0:00" for a negative or non-finite value.
QString formatTime(double seconds);

// The frame rate shown: the cap while one is set below the video's own rate, else the video's rate, to the
// nearest whole number, "30 fps".
QString frameRateText(double fpsLimit, double videoFrameRate);

// One statistics tile of the display card.
struct StatTile {
    QString symbol;
    QString value;
    QString title;

    friend bool operator==(const StatTile&, const StatTile&) = default;
};

// The display card's tiles in order: displays, resolution (when known), frame rate (when known) and fit.
QList<StatTile> displayTiles(qsizetype screenCount, bool applyAllDisplays, const QString& videoResolution,
                             double videoFrameRate, double fpsLimit, const QString& videoFitModeRaw);

// The playlist card's summary, "5 videos · changes every 30 min". The minutes are the interval without its
// fraction; an interval that is not finite or lies beyond a 64-bit whole number shows as the nearest of the
// interval slider's whole minutes (1 to 180; 1, as the playlist timer uses, when it is not a number).
QString playlistSummary(qsizetype count, double intervalMinutes);

// Where the scrubber stands, 0…1: the fraction being dragged, else the time over the duration (0 without one).
double transportProgress(std::optional<double> scrubFraction, double currentTime, double duration);
// The fraction of the scrubber at `x` across `width`, clamped to 0…1.
double scrubberFraction(double x, double width);

// The header's status line: the video's name and the status while a wallpaper is active, else the status alone.
QString statusLine(bool isActive, const QString& videoName, const QString& statusText);

// The speed menu: the label of the current speed (a stored rate of no speed counts as 1×) and its items.
struct SpeedChoice {
    QString label;
    double rate = 1;
    bool isCurrent = false;

    friend bool operator==(const SpeedChoice&, const SpeedChoice&) = default;
};
QString speedMenuLabel(double playbackSpeedRaw);
QList<SpeedChoice> speedChoices(double playbackSpeedRaw);

// The mute button's symbol: struck through while muted or at volume 0.
QString muteSymbol(bool isMuted, double volume);

// The name of the mood the look matches, "Custom" when it matches none.
QString moodName(std::optional<MoodPreset> mood);

// The Now Playing texts for QML: NowPlayingTexts.formatTime(t), NowPlayingTexts.displayTiles(...), ...
class NowPlayingTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The formats the program plays, "MP4, MOV, M4V", as the load pipeline names them.
    Q_PROPERTY(QString supportedFormats READ supportedFormats CONSTANT)
public:
    using QObject::QObject;

    static QString supportedFormats();

    Q_INVOKABLE QString formatTime(double seconds) const { return dp::formatTime(seconds); }
    Q_INVOKABLE QString frameRateText(double fpsLimit, double videoFrameRate) const
    {
        return dp::frameRateText(fpsLimit, videoFrameRate);
    }
    // Each tile as {symbol, value, title}.
    Q_INVOKABLE QVariantList displayTiles(int screenCount, bool applyAllDisplays, const QString& videoResolution,
                                          double videoFrameRate, double fpsLimit, const QString& videoFitModeRaw) const;
    Q_INVOKABLE QString playlistSummary(int count, double intervalMinutes) const
    {
        return dp::playlistSummary(count, intervalMinutes);
    }
    // `scrubFraction` is a number while the user drags, else undefined or null.
    Q_INVOKABLE double transportProgress(const QVariant& scrubFraction, double currentTime, double duration) const;
    Q_INVOKABLE double scrubberFraction(double x, double width) const { return dp::scrubberFraction(x, width); }
    Q_INVOKABLE QString statusLine(bool isActive, const QString& videoName, const QString& statusText) const
    {
        return dp::statusLine(isActive, videoName, statusText);
    }
    Q_INVOKABLE QString speedMenuLabel(double playbackSpeedRaw) const { return dp::speedMenuLabel(playbackSpeedRaw); }
    // Each item as {label, rate, isCurrent}.
    Q_INVOKABLE QVariantList speedChoices(double playbackSpeedRaw) const;
    Q_INVOKABLE QString muteSymbol(bool isMuted, double volume) const { return dp::muteSymbol(isMuted, volume); }
};

} // namespace dp
