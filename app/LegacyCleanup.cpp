/*
 * Clears what older versions left behind, once per user: runIfNeeded checks a marker setting, then
 * removes lock-screen posters, obsolete settings keys and cache folders in that order, and finally
 * sets the marker. Each step returns quietly when its base folder is unknown, removal failures are
 * not reported, and only the posters folder's removal is written to the log.
 */
#include "app/LegacyCleanup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace dp {

namespace {

const QString logPrefix = QStringLiteral("Driftpane v3: ");

bool existsAt(const QString& path)
{
    const QFileInfo info(path);
    // A dangling link reports that it doesn't exist, yet is still an entry on disk, so isSymLink
    // counts it too.
    return info.exists() || info.isSymLink();
}

// Removes a file, a link (never what it points to) or a folder with everything inside.
bool removeItem(const QString& path)
{
    const QFileInfo info(path);
    // A link to a folder also reports isDir, so the isSymLink check sends it to QFile::remove,
    // which deletes the link and leaves its target.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

LegacyCleanup::LegacyCleanup(UserDefaults& defaults, const Locations& locations, SystemLog& log,
                             const Screens& screens, const DesktopPictures& desktopPictures)
    : defaults_(defaults), locations_(locations), log_(log), screens_(screens), desktopPictures_(desktopPictures)
{
}

QStringList LegacyCleanup::obsoleteDefaultsKeys()
{
    return {
        QStringLiteral("autoLockMirror"),
        QStringLiteral("lockScreenLastResult"),
        QStringLiteral("lockScreenVideoURL"),
        QStringLiteral("lockScreenPosterURL"),
        QStringLiteral("lockScreenEnabled"),
        QStringLiteral("lockScreenMirror"),
        QStringLiteral("lockScreenDaemonActive"),
        QStringLiteral("driftpane_original_wallpaper_map_v1"),
        QStringLiteral("driftpane_restore_pending"),
        QStringLiteral("videoBookmark"),
        QStringLiteral("driftpane_recent_videos"),
        QStringLiteral("driftpane_favorite_videos"),
        QStringLiteral("driftpane_library_videos"),
        QStringLiteral("muteWhenOtherAudio"),
        QStringLiteral("audioReactive"),
        QStringLiteral("moodRaw"),
    };
}

void LegacyCleanup::runIfNeeded()
{
    // Only a stored true skips the steps; any other value, a missing key included, runs them.
    if (defaults_.boolValue(markerKey()) == true)
        return;
    removeLockScreenPosters();
    removeObsoleteDefaults();
    removeObsoleteCaches();
    // Set whatever the steps achieved, so that the clean-up never runs twice. Every set is written through.
    defaults_.setBool(markerKey(), true);
    log_.write(logPrefix + QStringLiteral("legacy cleanup completed"));
}

void LegacyCleanup::removeLockScreenPosters()
{
    const std::optional<QString> applicationFolder = locations_.programDataDirectory();
    if (!applicationFolder)
        return;
    const QString postersFolder = *applicationFolder + QStringLiteral("/LockScreenPosters");

    // A desktop picture still taken from the old folder keeps the folder and every image.
    for (const ScreenInfo& screen : screens_.screens()) {
        const std::optional<QString> url = desktopPictures_.pictureURL(screen);
        // QUrl::toLocalFile gives an empty string for a URL that is not a file URL.
        if (url && isPathInside(QUrl(*url).toLocalFile(), postersFolder))
            return;
    }

    // A missing folder skips both the removal and the log line; a failed removal is not logged.
    if (existsAt(postersFolder) && removeItem(postersFolder))
        log_.write(logPrefix + QStringLiteral("removed ") + postersFolder);

    // PNG files lying directly in the program data folder are removed too, without logging and
    // without looking into subfolders.
    QDir folder(*applicationFolder);
    if (!folder.exists())
        return;
    // Hidden and system entries are listed as well. The suffix test ignores case, so "a.PNG" goes
    // too, and a folder whose name ends in ".png" is removed with its contents.
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                       QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.suffix().toLower() == QLatin1String("png"))
            removeItem(entry.filePath());
    }
}

void LegacyCleanup::removeObsoleteDefaults()
{
    for (const QString& key : obsoleteDefaultsKeys())
        defaults_.remove(key);
}

void LegacyCleanup::removeObsoleteCaches()
{
    const std::optional<QString> applicationSupport = locations_.applicationSupportDirectory();
    if (!applicationSupport)
        return;
    // Each folder is removed only when present, and a failed removal is ignored.
    for (const char* relative : {"Driftpane/LockScreenCache", "Driftpane/DynamicDesktop"}) {
        const QString path = *applicationSupport + QLatin1Char('/') + QLatin1String(relative);
        if (existsAt(path))
            removeItem(path);
    }
}

} // namespace dp
