/*
 * Derives the texts and context menu that a library card or recent row shows, from a VideoItem and
 * the current video's location. Each function works only on its arguments. Relative dates come
 * from the DateFormats passed in, with the caller supplying now, so the caller can compare the
 * texts for two instants.
 */
#include "ui/dashboard/VideoItemTexts.h"

#include "platform/foundation/DateFormats.h"

namespace dp {

bool isCurrentVideo(const VideoItem& item, const QString& currentVideoURL)
{
    // An empty current location never matches, so no entry counts as current while nothing plays,
    // even one whose location is empty.
    return item.url && !currentVideoURL.isEmpty() && *item.url == currentVideoURL;
}

QString cardSubtitle(const VideoItem& item, bool isCurrent, Date now, const DateFormats& dates)
{
    if (isCurrent)
        return QStringLiteral("Current wallpaper");
    return QStringLiteral("Added ") + dates.relativeDate(item.addedDate, now);
}

QString recentRowSubtitle(const VideoItem& item, bool isCurrent, Date now, const DateFormats& dates)
{
    // The missing file is checked first. Such an entry can't be current anyway, since
    // isCurrentVideo needs a location.
    if (!item.url)
        return QStringLiteral("File not found");
    if (isCurrent)
        return QStringLiteral("Current wallpaper");
    if (!item.lastPlayed)
        return QString();
    return QStringLiteral("Played ") + dates.relativeDate(*item.lastPlayed, now);
}

QList<VideoMenuEntry> videoItemMenu(const VideoItem& item)
{
    using Action = VideoMenuEntry::Action;
    QList<VideoMenuEntry> entries;
    if (item.url) {
        entries << VideoMenuEntry{Action::play, QStringLiteral("Set as Wallpaper")};
        // The favourite item's title follows the entry's present state.
        entries << VideoMenuEntry{Action::toggleFavorite, item.isFavorite ? QStringLiteral("Remove from Favorites")
                                                                          : QStringLiteral("Add to Favorites")};
        // A preset never gets the file manager item.
        if (!item.presetFilename)
            entries << VideoMenuEntry{Action::showInFileManager, QStringLiteral("Show in File Manager")};
        entries << VideoMenuEntry{Action::divider, QString()};
    }
    // Only this item is marked destructive. A preset leaves only the list, while any other entry
    // leaves the library.
    entries << VideoMenuEntry{Action::remove,
                              item.presetFilename ? QStringLiteral("Remove from List") : QStringLiteral("Remove from Library"),
                              true};
    return entries;
}

QString actionName(VideoMenuEntry::Action action)
{
    switch (action) {
    case VideoMenuEntry::Action::play: return QStringLiteral("play");
    case VideoMenuEntry::Action::toggleFavorite: return QStringLiteral("toggleFavorite");
    case VideoMenuEntry::Action::showInFileManager: return QStringLiteral("showInFileManager");
    case VideoMenuEntry::Action::divider: return QStringLiteral("divider");
    // remove breaks out to the shared return, so a value outside the enum also yields "remove".
    case VideoMenuEntry::Action::remove: break;
    }
    return QStringLiteral("remove");
}

} // namespace dp
