/*
 * Tests the texts the dashboard shows for one library entry: the menu each kind of entry gets, the
 * subtitles of cards and recent rows, and when an entry counts as the current video. The helpers
 * build a user's file or a preset, optionally favourite or without a url. Menus are flattened to
 * titles, with dividers as "—", so a whole menu compares as one list.
 */
#include "platform/foundation/DateFormats.h"
#include "ui/dashboard/VideoItemTexts.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace dp;

namespace {

// Seconds in a day, used as offsets for Date arithmetic.
constexpr double day = 86400;

// With available false the item keeps no url, which is how these tests model a file that is gone.
VideoItem userFile(bool available = true, bool favorite = false)
{
    VideoItem item;
    item.id = QUuid::createUuid();
    item.name = QStringLiteral("Beach");
    item.isFavorite = favorite;
    if (available)
        item.url = QStringLiteral("/home/me/Videos/Beach.mp4");
    return item;
}

// A user's file plus a preset filename; the expected menus show such entries get "Remove from
// List" and no file manager entry.
VideoItem preset(bool available = true, bool favorite = false)
{
    VideoItem item = userFile(available, favorite);
    item.presetFilename = QStringLiteral("aurora.mp4");
    return item;
}

QStringList titles(const QList<VideoMenuEntry>& entries)
{
    QStringList shown;
    for (const VideoMenuEntry& entry : entries)
        shown << (entry.action == VideoMenuEntry::Action::divider ? QStringLiteral("—") : entry.title);
    return shown;
}

} // namespace

TEST(VideoItemMenu, ItemsPerKindOfEntry)
{
    const struct {
        const char* what;
        VideoItem item;
        QStringList titles;
    } cases[] = {
        {"a file of the user's",
         userFile(),
         {"Set as Wallpaper", "Add to Favorites", "Show in File Manager", "—", "Remove from Library"}},
        {"a favourite file",
         userFile(true, true),
         {"Set as Wallpaper", "Remove from Favorites", "Show in File Manager", "—", "Remove from Library"}},
        {"a preset video", preset(), {"Set as Wallpaper", "Add to Favorites", "—", "Remove from List"}},
        {"a favourite preset", preset(true, true), {"Set as Wallpaper", "Remove from Favorites", "—", "Remove from List"}},
        {"a file that is gone", userFile(false, true), {"Remove from Library"}},
        {"a preset that is gone", preset(false), {"Remove from List"}},
    };
    for (const auto& c : cases) {
        const QList<VideoMenuEntry> entries = videoItemMenu(c.item);
        EXPECT_EQ(titles(entries), c.titles) << c.what;
        // In every menu here, an entry is marked destructive exactly when its action is remove.
        for (const VideoMenuEntry& entry : entries)
            EXPECT_EQ(entry.destructive, entry.action == VideoMenuEntry::Action::remove) << c.what;
    }
}

TEST(VideoItemTexts, SubtitlesOfCardsAndRecentRows)
{
    DateFormats english("en_US", "UTC");
    // A fixed reference time keeps the relative texts the same on every run, read in en_US and
    // UTC.
    const Date now = Date::fromReferenceSeconds(800'000'000);
    VideoItem played = userFile();
    // Added three days and played one day before now, giving "Added 3 days ago" and "Played
    // yesterday".
    played.addedDate = now.addingSeconds(-3 * day);
    played.lastPlayed = now.addingSeconds(-day);
    VideoItem neverPlayed = played;
    neverPlayed.lastPlayed.reset();
    VideoItem gone = played;
    gone.url.reset();

    EXPECT_EQ(cardSubtitle(played, false, now, english), QStringLiteral("Added 3 days ago"));
    EXPECT_EQ(cardSubtitle(played, true, now, english), QStringLiteral("Current wallpaper"));
    // A card's subtitle still shows the added date when the file is gone.
    EXPECT_EQ(cardSubtitle(gone, false, now, english), QStringLiteral("Added 3 days ago"));

    const struct {
        const char* what;
        // Held by reference: each row points at one of the locals above, which outlive the loop.
        const VideoItem& item;
        bool isCurrent;
        const char* subtitle;
    } rows[] = {
        {"played yesterday", played, false, "Played yesterday"},
        {"the current video", played, true, "Current wallpaper"},
        {"never played", neverPlayed, false, ""},
        {"never played, current", neverPlayed, true, "Current wallpaper"},
        {"a file that is gone", gone, false, "File not found"},
        {"gone comes before current", gone, true, "File not found"},
    };
    // Traced from the rows: a missing file wins over current, current wins over a played date, and
    // a never played entry that is not current shows an empty text.
    for (const auto& r : rows)
        EXPECT_EQ(recentRowSubtitle(r.item, r.isCurrent, now, english), QString(r.subtitle)) << r.what;
}

TEST(VideoItemTexts, AnEntryIsCurrentOnlyWithALocationThatIsTheCurrentVideos)
{
    const VideoItem available = userFile();
    const VideoItem gone = userFile(false);
    EXPECT_TRUE(isCurrentVideo(available, QStringLiteral("/home/me/Videos/Beach.mp4")));
    EXPECT_FALSE(isCurrentVideo(available, QStringLiteral("/home/me/Videos/Forest.mp4")));
    EXPECT_FALSE(isCurrentVideo(available, QString()));
    // An entry with no url never matches, not even an empty current path.
    EXPECT_FALSE(isCurrentVideo(gone, QString())) << "no location and no current video are not a match";
}
