#include "library/VideoLibraryManager.h"

#include "library/LivePreset.h"
#include "library/LocalFileUrl.h"
#include "library/PresetLibrary.h"
#include "library/StoredLibrary.h"
#include "platform/foundation/FreshPages.h"
#include "platform/foundation/ParallelFor.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace dp {
namespace {

// Enough stored bookmarks for one worker task to be worth its hand-over (each takes a few microseconds).
constexpr qsizetype kBookmarksPerTask = 64;

// The path a single-URL operation works on: the local file a "file:" URL names, else the text itself.
QString pathOf(const QString& url)
{
    return localFilePath(url).value_or(url);
}

QString lastPathComponent(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Entries sorted latest first by a date, keeping the library order for equal dates.
template <typename DateOf>
QList<VideoItem> sortedLatestFirst(QList<VideoItem> items, DateOf dateOf)
{
    std::stable_sort(items.begin(), items.end(),
                     [&](const VideoItem& a, const VideoItem& b) { return dateOf(a) > dateOf(b); });
    return items;
}

template <typename Keep>
QList<VideoItem> filtered(const QList<VideoItem>& items, Keep keep)
{
    QList<VideoItem> result;
    for (const VideoItem& item : items) {
        if (keep(item))
            result.append(item);
    }
    return result;
}

// Gives every entry whose id an earlier entry has a new id of its own, so that each id stands for one entry; gives
// how many it gave.
qsizetype renewRepeatedIds(QList<VideoItem>& items)
{
    QSet<QUuid> seen;
    seen.reserve(items.size());
    qsizetype renewed = 0;
    for (VideoItem& item : items) {
        const qsizetype before = seen.size();
        seen.insert(item.id);
        if (seen.size() != before)
            continue;
        do
            item.id = QUuid::createUuid();
        while (seen.contains(item.id));
        seen.insert(item.id);
        ++renewed;
    }
    return renewed;
}

} // namespace

// A bookmark resolved for reading, with the path and key its file's access is started and recorded under.
struct VideoLibraryManager::ResolvedFile {
    BookmarkForReading file;
    QString accessPath;
    QString accessKey;

    // The file-system half of resolving a bookmark, safe on worker threads when the bookmarks are.
    static std::optional<ResolvedFile> resolve(Bookmarks& bookmarks, const QByteArray& bytes)
    {
        std::optional<BookmarkForReading> file = bookmarks.resolveForReading(bytes);
        if (!file)
            return std::nullopt;
        QString accessPath = pathOf(file->path);
        QString accessKey = standardizedPath(accessPath);
        return ResolvedFile{std::move(*file), std::move(accessPath), std::move(accessKey)};
    }
};

VideoLibraryManager::VideoLibraryManager(const Foundation& foundation, const PresetLibrary& presets, QObject* parent)
    : QObject(parent), foundation_(foundation), presets_(presets)
{
    load();
}

void VideoLibraryManager::load()
{
    if (!foundation_.defaults.contains(storageKey))
        return;
    const std::optional<QByteArray> stored = foundation_.defaults.dataValue(storageKey);
    std::optional<QList<VideoItem>> decoded;
    if (stored)
        decoded = decodeStoredLibrary(*stored);
    if (!decoded) {
        moveUnreadableStoredValueAside();
        return;
    }

    QList<VideoItem>& items = *decoded;
    bool needsSave = false;
    // An id stands for one entry: one stored under an id seen before (a hand-edited file) gets a new one, written
    // back at once.
    if (const qsizetype renewed = renewRepeatedIds(items)) {
        foundation_.log.write(
            QStringLiteral("Driftpane: entries of the stored library shared ids; new ids were given to %1 of them")
                .arg(renewed));
        needsSave = true;
    }
    const std::vector<std::optional<ResolvedFile>> resolved = resolveStoredBookmarks(items);
    // Entries are kept in place, moved forward over the presets that are dropped.
    std::vector<QString> standardizedUrls;
    standardizedUrls.reserve(size_t(items.size()));
    qsizetype kept = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        VideoItem& item = items[i];
        QString standardizedUrl;
        if (item.presetFilename) {
            if (const std::optional<LivePreset> preset = presets_.presetForFilename(*item.presetFilename))
                item.url = preset->url(foundation_.locations);
            // A preset no longer in the catalogue, or whose video is missing, is dropped.
            if (!item.url)
                continue;
            standardizedUrl = standardizedPath(*item.url);
        } else if (item.bookmark) {
            const std::optional<ResolvedFile>& file = resolved[size_t(i)];
            if (std::optional<ResolvedLibraryBookmark> opened = openForReading(file)) {
                item.url = opened->url;
                standardizedUrl = file->accessPath == *item.url ? file->accessKey : standardizedPath(*item.url);
                if (opened->renewedBookmark) {
                    item.bookmark = std::move(opened->renewedBookmark);
                    needsSave = true;
                }
            }
        }
        if (kept != i)
            items[kept] = std::move(item);
        ++kept;
        standardizedUrls.push_back(std::move(standardizedUrl));
    }
    items.resize(kept);
    setItems(std::move(items), std::move(standardizedUrls));
    if (needsSave)
        save();
}

// The library starts empty when its stored value can't be read; the value is kept under a key of its own first,
// so that the next save doesn't destroy the user's library.
void VideoLibraryManager::moveUnreadableStoredValueAside()
{
    UserDefaults& defaults = foundation_.defaults;
    const QString stamp = foundation_.scheduler.now().toDateTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base = QString(storageKey) + QStringLiteral(".unreadable-") + stamp;
    QString backupKey = base;
    for (int n = 2; defaults.contains(backupKey); ++n)
        backupKey = base + QLatin1Char('-') + QString::number(n);
    defaults.setValue(backupKey, defaults.value(storageKey));
    defaults.remove(storageKey);
    unreadableValueKeptAs_ = backupKey;
    foundation_.log.write(QStringLiteral("Driftpane: the stored library could not be read and was moved to the "
                                         "setting \"%1\"; the library starts empty")
                              .arg(backupKey));
}

void VideoLibraryManager::save()
{
    // The bytes are kept for the next save to encode into: a list of thousands of entries takes megabytes, and
    // fresh pages cost more than the encoding.
    QByteArray encoded = encodeStoredLibrary(items_, std::move(saveBuffer_));
    foundation_.defaults.setData(storageKey, encoded);
    saveBuffer_ = std::move(encoded);
}

void VideoLibraryManager::setItems(QList<VideoItem> items, std::vector<QString> standardizedUrls)
{
    const bool changed = items != items_;
    items_ = std::move(items);
    standardizedUrls_ = std::move(standardizedUrls);
    firstEntryOfPath_.clear();
    firstEntryOfPathMade_ = false;
    if (changed)
        emit itemsChanged();
}

template <typename Remove>
void VideoLibraryManager::removeEntriesIf(Remove remove)
{
    qsizetype kept = 0;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (remove(items_[i]))
            continue;
        if (kept != i) {
            items_[kept] = std::move(items_[i]);
            standardizedUrls_[size_t(kept)] = std::move(standardizedUrls_[size_t(i)]);
        }
        ++kept;
    }
    items_.resize(kept);
    standardizedUrls_.resize(size_t(kept));
    firstEntryOfPath_.clear();
    firstEntryOfPathMade_ = false;
}

std::optional<QString> VideoLibraryManager::presetFilenameFor(const QString& path) const
{
    if (!isPathInside(path, foundation_.locations.bundleDirectory()))
        return std::nullopt;
    const QString fileName = lastPathComponent(path);
    if (!presets_.presetForFilename(fileName))
        return std::nullopt;
    return fileName;
}

QStringList VideoLibraryManager::add(const QStringList& urls)
{
    QStringList kept;
    // A file handed over many times (a playlist of repeats) is read once.
    QHash<QString, bool> isMovie;
    for (const QString& url : urls) {
        auto known = isMovie.constFind(url);
        if (known == isMovie.cend()) {
            const std::optional<QString> path = localFilePath(url);
            const std::optional<QString> type =
                path ? foundation_.contentTypes.typeOfFileOrName(*path) : std::optional<QString>();
            known = isMovie.insert(url, type && ContentTypes::isMovieType(*type));
        }
        if (*known)
            kept.append(url);
    }
    if (kept.isEmpty())
        return kept;
    const qsizetype countBefore = items_.size();
    for (const QString& url : kept)
        addEntry(url);
    if (items_.size() != countBefore)
        emit itemsChanged();
    save();
    return kept;
}

qsizetype VideoLibraryManager::add(const QString& url)
{
    const qsizetype countBefore = items_.size();
    const qsizetype i = addEntry(url);
    if (items_.size() != countBefore)
        emit itemsChanged();
    return i;
}

qsizetype VideoLibraryManager::addEntry(const QString& url)
{
    if (const std::optional<qsizetype> existing = index(url))
        return *existing;
    const QString path = pathOf(url);
    VideoItem item;
    item.id = QUuid::createUuid();
    item.name = splitExtension(lastPathComponent(path)).name;
    item.addedDate = foundation_.scheduler.now();
    item.url = path;
    if (const std::optional<QString> presetFilename = presetFilenameFor(path)) {
        item.presetFilename = presetFilename;
        item.name = presets_.presetForFilename(*presetFilename)->title;
    } else {
        startSecurityScope(path);
        item.bookmark = foundation_.bookmarks.createReadOnlyOrPlain(path);
    }
    QString standardizedUrl = standardizedPath(path);
    const qsizetype i = items_.size();
    if (firstEntryOfPathMade_ && !firstEntryOfPath_.contains(standardizedUrl))
        firstEntryOfPath_.insert(standardizedUrl, i);
    items_.append(std::move(item));
    standardizedUrls_.push_back(std::move(standardizedUrl));
    return i;
}

std::optional<qsizetype> VideoLibraryManager::index(const QString& url) const
{
    const QString path = pathOf(url);
    if (const std::optional<QString> presetFilename = presetFilenameFor(path)) {
        for (qsizetype i = 0; i < items_.size(); ++i) {
            if (items_[i].presetFilename == presetFilename)
                return i;
        }
        return std::nullopt;
    }
    if (!firstEntryOfPathMade_) {
        firstEntryOfPath_.reserve(qsizetype(standardizedUrls_.size()));
        for (size_t i = 0; i < standardizedUrls_.size(); ++i) {
            if (!standardizedUrls_[i].isEmpty() && !firstEntryOfPath_.contains(standardizedUrls_[i]))
                firstEntryOfPath_.insert(standardizedUrls_[i], qsizetype(i));
        }
        firstEntryOfPathMade_ = true;
    }
    const auto found = firstEntryOfPath_.constFind(standardizedPath(path));
    if (found == firstEntryOfPath_.constEnd())
        return std::nullopt;
    return *found;
}

void VideoLibraryManager::toggleFavorite(const QString& url)
{
    const qsizetype i = addEntry(url);
    items_[i].isFavorite = !items_[i].isFavorite;
    emit itemsChanged();
    save();
}

void VideoLibraryManager::remove(const QUuid& id)
{
    removeEntriesIf([&](const VideoItem& item) { return item.id == id; });
    emit itemsChanged();
    save();
}

void VideoLibraryManager::recordPlay(const QString& url)
{
    const qsizetype i = addEntry(url);
    items_[i].lastPlayed = foundation_.scheduler.now();
    emit itemsChanged();
    save();
}

void VideoLibraryManager::clearRecents()
{
    for (VideoItem& item : items_)
        item.lastPlayed.reset();
    removeEntriesIf([](const VideoItem& item) { return item.presetFilename && !item.isFavorite; });
    emit itemsChanged();
    save();
}

QList<VideoItem> VideoLibraryManager::nonPresetItems() const
{
    return sortedLatestFirst(filtered(items_, [](const VideoItem& item) { return !item.presetFilename; }),
                             [](const VideoItem& item) { return item.addedDate; });
}

QList<VideoItem> VideoLibraryManager::favorites() const
{
    return sortedLatestFirst(filtered(items_, [](const VideoItem& item) { return item.isFavorite; }),
                             [](const VideoItem& item) { return item.addedDate; });
}

QList<VideoItem> VideoLibraryManager::recents() const
{
    QList<VideoItem> played = sortedLatestFirst(
        filtered(items_, [](const VideoItem& item) { return item.lastPlayed.has_value(); }),
        [](const VideoItem& item) { return *item.lastPlayed; });
    if (played.size() > maxRecents)
        played.resize(maxRecents);
    return played;
}

std::optional<ResolvedLibraryBookmark> VideoLibraryManager::resolveBookmark(const QByteArray& bookmark)
{
    return openForReading(ResolvedFile::resolve(foundation_.bookmarks, bookmark));
}

// Each user entry's bookmark resolved, at the entry's index (none for presets and entries without a bookmark). The
// file-system work is spread over the worker pool.
std::vector<std::optional<VideoLibraryManager::ResolvedFile>> VideoLibraryManager::resolveStoredBookmarks(
    const QList<VideoItem>& items) const
{
    std::vector<const QByteArray*> bookmarks(size_t(items.size()), nullptr);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i].presetFilename && items[i].bookmark)
            bookmarks[size_t(i)] = &*items[i].bookmark;
    }
    std::vector<std::optional<ResolvedFile>> resolved;
    resolved.reserve(bookmarks.size());
    populatePages(resolved.data(), qsizetype(bookmarks.size() * sizeof(std::optional<ResolvedFile>)));
    resolved.resize(bookmarks.size());
    Bookmarks& files = foundation_.bookmarks;
    parallelFor(foundation_.background, qsizetype(bookmarks.size()), kBookmarksPerTask, [&](qsizetype i) {
        if (const QByteArray* bytes = bookmarks[size_t(i)])
            resolved[size_t(i)] = ResolvedFile::resolve(files, *bytes);
    });
    return resolved;
}

// The main-thread half of resolving a bookmark: access to a resolved file starts even when it turns out unreadable.
std::optional<ResolvedLibraryBookmark> VideoLibraryManager::openForReading(const std::optional<ResolvedFile>& resolved)
{
    if (!resolved)
        return std::nullopt;
    startSecurityScope(resolved->accessPath, resolved->accessKey);
    if (!resolved->file.isReadable)
        return std::nullopt;
    return ResolvedLibraryBookmark{resolved->file.path, resolved->file.renewedBytes};
}

void VideoLibraryManager::startSecurityScope(const QString& url)
{
    const QString path = pathOf(url);
    startSecurityScope(path, standardizedPath(path));
}

void VideoLibraryManager::startSecurityScope(const QString& path, const QString& key)
{
    if (accessedScopePaths_.contains(key))
        return;
    if (foundation_.bookmarks.startAccessing(path))
        accessedScopePaths_.insert(key);
}

} // namespace dp
