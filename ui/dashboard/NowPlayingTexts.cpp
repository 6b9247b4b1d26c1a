/*
 * Turns the controller's raw playback values into the strings, fractions and lists the Now Playing
 * page shows. The free functions do the work on plain C++ types. The NowPlayingTexts singleton
 * only adapts them for QML: it turns an undefined or null drag fraction into an empty optional,
 * and each tile or speed item into a map keyed by its field names. Nothing here keeps state, so
 * the calls may come in any order.
 */
#include "ui/dashboard/NowPlayingTexts.h"

#include "engine/MoodPreset.h"
#include "engine/PlaybackSpeed.h"
#include "engine/VideoFitMode.h"
#include "engine/WallpaperController.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <limits>

namespace dp {

// Minutes are not split into hours: 3725.9 seconds truncates to 3725 and prints "62:05".
QString formatTime(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("0:00");
    // Whole seconds; beyond what 64 bits count, the largest count (no video is that long).
    const double whole = std::min(std::trunc(seconds), 9.0e18);
    const qint64 t = static_cast<qint64>(whole);
    // The seconds are padded to two digits in base 10, so 65 seconds reads "1:05".
    return QStringLiteral("%1:%2").arg(t / 60).arg(t % 60, 2, 10, QLatin1Char('0'));
}

QString frameRateText(double fpsLimit, double videoFrameRate)
{
    // A cap of 0 or less, or NaN, means no cap. With a cap of 60 and a 29.97 video the rate stays
    // 29.97 and shows "30 fps". With a cap of 24 the cap wins.
    const double rate = fpsLimit > 0 ? std::min(fpsLimit, videoFrameRate) : videoFrameRate;
    // std::round takes halves away from zero.
    const double rounded = std::isfinite(rate) ? std::round(rate) : 0;
    return QString::number(rounded, 'f', 0) + QStringLiteral(" fps");
}

QList<StatTile> displayTiles(qsizetype screenCount, bool applyAllDisplays, const QString& videoResolution,
                             double videoFrameRate, double fpsLimit, const QString& videoFitModeRaw)
{
    QList<StatTile> tiles;
    // With applyAllDisplays off, one display is counted whatever screenCount says.
    tiles << StatTile{QStringLiteral("display"), QString::number(applyAllDisplays ? screenCount : 1),
                      QStringLiteral("Displays")};
    if (!videoResolution.isEmpty())
        tiles << StatTile{QStringLiteral("aspectratio"), videoResolution, QStringLiteral("Resolution")};
    // A rate of 0 or less counts as unknown and drops the tile; NaN fails the test too.
    if (videoFrameRate > 0)
        tiles << StatTile{QStringLiteral("gauge.with.needle"), frameRateText(fpsLimit, videoFrameRate),
                          QStringLiteral("Frame Rate")};
    // Any raw fit value other than fit's or stretch's, an empty one included, shows as Fill.
    QString fit = QStringLiteral("Fill");
    if (videoFitModeRaw == rawValue(VideoFitMode::fit))
        fit = QStringLiteral("Fit");
    else if (videoFitModeRaw == rawValue(VideoFitMode::stretch))
        fit = QStringLiteral("Stretch");
    tiles << StatTile{QStringLiteral("rectangle.on.rectangle"), fit, QStringLiteral("Fit")};
    return tiles;
}

QString playlistSummary(qsizetype count, double intervalMinutes)
{
    constexpr double sliderLowest = 1;
    constexpr double sliderHighest = 180;
    // A double truncates to a 64-bit whole number from -2^63 up to below 2^63.
    constexpr double beyond = 9223372036854775808.0;
    qint64 minutes = 0;
    // NaN takes the slider's lowest minute.
    if (std::isnan(intervalMinutes))
        minutes = qint64(sliderLowest);
    else if (intervalMinutes >= beyond || intervalMinutes < -beyond)
        minutes = qint64(intervalMinutes > 0 ? sliderHighest : sliderLowest);
    else
        minutes = static_cast<qint64>(std::trunc(intervalMinutes));
    return QStringLiteral("%1 videos \u00B7 changes every %2 min").arg(count).arg(minutes);
}

double transportProgress(std::optional<double> scrubFraction, double currentTime, double duration)
{
    // A drag fraction wins over the playback time; a non-finite one shows as 0.
    if (scrubFraction)
        return std::isfinite(*scrubFraction) ? std::clamp(*scrubFraction, 0.0, 1.0) : 0.0;
    // Written as !(duration > 0) so that a NaN duration also returns 0 and the division below
    // never divides by zero. For example, 45 seconds of 180 gives 0.25.
    if (!(duration > 0) || !std::isfinite(currentTime))
        return 0;
    return std::clamp(currentTime / duration, 0.0, 1.0);
}

double scrubberFraction(double x, double width)
{
    if (!std::isfinite(x))
        return 0;
    // Widths below 1, 0 included, divide by 1. So x = 50 on width 200 gives 0.25, and x = 50 on
    // width 0 clamps to 1.
    return std::clamp(x / std::max(width, 1.0), 0.0, 1.0);
}

QString statusLine(bool isActive, const QString& videoName, const QString& statusText)
{
    // The name and status are joined by a spaced em dash.
    return isActive ? videoName + QStringLiteral(" \u2014 ") + statusText : statusText;
}

QString speedMenuLabel(double playbackSpeedRaw)
{
    // A raw rate that matches no PlaybackSpeed shows the normal speed's label.
    return label(playbackSpeedFromRawValue(playbackSpeedRaw).value_or(PlaybackSpeed::normal));
}

QList<SpeedChoice> speedChoices(double playbackSpeedRaw)
{
    // The same fallback as the label, so an unmatched rate marks normal as the current choice.
    const PlaybackSpeed current = playbackSpeedFromRawValue(playbackSpeedRaw).value_or(PlaybackSpeed::normal);
    QList<SpeedChoice> choices;
    for (PlaybackSpeed speed : allPlaybackSpeeds)
        choices << SpeedChoice{label(speed), rawValue(speed), speed == current};
    return choices;
}

QString muteSymbol(bool isMuted, double volume)
{
    // The test for 0 is exact: a volume of 0.001 still shows the sound waves.
    return isMuted || volume == 0 ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill");
}

QString moodName(std::optional<MoodPreset> mood)
{
    // A matched mood shows its raw value as its name.
    return mood ? rawValue(*mood) : QStringLiteral("Custom");
}

QString NowPlayingTexts::supportedFormats()
{
    // A static read of the controller's text, which backs the CONSTANT property.
    return WallpaperController::supportedFormatsText;
}

// screenCount arrives from QML as an int and widens to qsizetype for the free function.
QVariantList NowPlayingTexts::displayTiles(int screenCount, bool applyAllDisplays, const QString& videoResolution,
                                           double videoFrameRate, double fpsLimit, const QString& videoFitModeRaw) const
{
    QVariantList tiles;
    for (const StatTile& tile :
         dp::displayTiles(screenCount, applyAllDisplays, videoResolution, videoFrameRate, fpsLimit, videoFitModeRaw))
        tiles << QVariantMap{{QStringLiteral("symbol"), tile.symbol},
                             {QStringLiteral("value"), tile.value},
                             {QStringLiteral("title"), tile.title}};
    return tiles;
}

double NowPlayingTexts::transportProgress(const QVariant& scrubFraction, double currentTime, double duration) const
{
    std::optional<double> fraction;
    if (scrubFraction.isValid() && !scrubFraction.isNull())
        fraction = scrubFraction.toDouble();
    return dp::transportProgress(fraction, currentTime, duration);
}

QVariantList NowPlayingTexts::speedChoices(double playbackSpeedRaw) const
{
    QVariantList items;
    for (const SpeedChoice& choice : dp::speedChoices(playbackSpeedRaw))
        items << QVariantMap{{QStringLiteral("label"), choice.label},
                             {QStringLiteral("rate"), choice.rate},
                             {QStringLiteral("isCurrent"), choice.isCurrent}};
    return items;
}

} // namespace dp
