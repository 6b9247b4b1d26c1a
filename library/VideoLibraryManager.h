#pragma once

#include "library/VideoItem.h"
#include "platform/foundation/Foundation.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <vector>

namespace dp {

class PresetLibrary;

// A stored bookmark turned back into a readable file, with fresh bytes when the stored ones had gone stale.
struct ResolvedLibraryBookmark {
    QString url;
    std::optional<QByteArray> renewedBookmark;
};

// The user's persistent list of videos: files the user opened, dropped or picked, and preset videos once played
// or marked as favourite. Keeps a bookmark of every user file and turns the stored bookmarks back into readable
// files when it is made. URLs are local file paths; "file:" URLs are accepted too. Main thread only.
class VideoLibraryManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<dp::VideoItem> items READ items NOTIFY itemsChanged)

public:
    static constexpr QLatin1StringView storageKey{"driftpane_library_v3"};
    static constexpr int maxRecents = 20;

    // Runs the load step. The services and the catalogue must outlive the library.
    VideoLibraryManager(const Foundation& foundation, const PresetLibrary& presets, QObject* parent = nullptr);

    const QList<VideoItem>& items() const { return items_; }

    // Adds the movie and video files among `urls` and saves when any was kept; gives the kept URLs in input order.
    QStringList add(const QStringList& urls);
    // The index of the entry for `url`, made and appended when there is none. Does not save.
    qsizetype add(const QString& url);
    // The index of the entry that stands for `url`.
    std::optional<qsizetype> index(const QString& url) const;

    void toggleFavorite(const QString& url);
    void remove(const QUuid& id);
    void recordPlay(const QString& url);
    // Forgets every play and drops the preset entries that are not favourites.
    void clearRecents();

    // The user's own files, newest added first.
    QList<VideoItem> nonPresetItems() const;
    // The favourites, presets included, newest added first.
    QList<VideoItem> favorites() const;
    // Played entries, most recently played first, at most `maxRecents`.
    QList<VideoItem> recents() const;

    // Turns bookmark bytes into a readable file, renewing them when they are stale.
    std::optional<ResolvedLibraryBookmark> resolveBookmark(const QByteArray& bookmark);
    // Starts this process's access to a file, once per standardized path.
    void startSecurityScope(const QString& url);
    const QSet<QString>& accessedScopePaths() const { return accessedScopePaths_; }

    void load();
    void save();
    // The setting the stored value was kept under when a load couldn't read it; empty when none was.
    const QString& unreadableValueKeptAs() const { return unreadableValueKeptAs_; }

signals:
    void itemsChanged();

private:
    std::optional<QString> presetFilenameFor(const QString& path) const;
    qsizetype addEntry(const QString& url);
    void setItems(QList<VideoItem> items, std::vector<QString> standardizedUrls);
    template <typename Remove>
    void removeEntriesIf(Remove remove);
    void moveUnreadableStoredValueAside();
    struct ResolvedFile;
    std::vector<std::optional<ResolvedFile>> resolveStoredBookmarks(const QList<VideoItem>& items) const;
    std::optional<ResolvedLibraryBookmark> openForReading(const std::optional<ResolvedFile>& resolved);
    void startSecurityScope(const QString& path, const QString& key);

    Foundation foundation_;
    const PresetLibrary& presets_;
    QList<VideoItem> items_;
    // Each entry's location standardized, in step with items_ (empty for an entry without one), and the first
    // entry of each, made when a lookup first needs it and dropped when entries are removed.
    std::vector<QString> standardizedUrls_;
    mutable QHash<QString, qsizetype> firstEntryOfPath_;
    mutable bool firstEntryOfPathMade_ = false;
    QSet<QString> accessedScopePaths_;
    QByteArray saveBuffer_;
    QString unreadableValueKeptAs_;
};

} // namespace dp
