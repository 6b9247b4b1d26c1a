/*
 * Keeps a list model of library entries (recents, favourites or non-preset items, chosen by kind)
 * in step with the library and the current video, and passes row actions back to them. reconcile
 * reshapes the rows into the library's new order through removals, updates, moves and inserts, so
 * views keep their delegates. Subtitles hold relative dates: while the page is active, one
 * scheduled refresh fires at the earliest instant any shown date's text may change. refreshed_ is
 * the instant the rows were last told from.
 */
#include "ui/dashboard/VideoListModel.h"

#include "engine/WallpaperController.h"
#include "library/VideoLibraryManager.h"
#include "platform/foundation/DateFormats.h"
#include "platform/foundation/QtScheduler.h"
#include "ui/dashboard/VideoItemTexts.h"

#include <QSet>
#include <QVariantMap>
#include <algorithm>

namespace dp {

namespace {

// Whether a row shows the same as before (the library's own equality leaves out the name and the dates).
bool showsTheSame(const VideoItem& a, const VideoItem& b)
{
    return a == b && a.name == b.name && a.addedDate == b.addedDate && a.presetFilename == b.presetFilename;
}

QString locationText(const QUrl& url)
{
    // A local file becomes a plain path, anything else its fully encoded URL, the strings
    // addVideoPaths hands to the library.
    return url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
}

} // namespace

// scheduler_ refers to the owned QtScheduler. refreshed_ starts at its current time, so the first
// tellChangedDates has a base.
VideoListModel::VideoListModel(QObject* parent)
    : QAbstractListModel(parent), ownScheduler_(std::make_unique<QtScheduler>(this)), scheduler_(*ownScheduler_),
      refreshed_(scheduler_.now())
{
}

// With an outside scheduler, nothing is owned and ownScheduler_ stays empty.
VideoListModel::VideoListModel(Scheduler& scheduler, QObject* parent)
    : QAbstractListModel(parent), scheduler_(scheduler), refreshed_(scheduler_.now())
{
}

VideoListModel::~VideoListModel()
{
    // Cancels the pending refresh; its callback also guards against a destroyed model.
    if (nextRefresh_)
        nextRefresh_->cancel();
}

void VideoListModel::setLibrary(VideoLibraryManager* library)
{
    if (library_ == library)
        return;
    // The old library's itemsChanged must stop reaching this model before the new one connects.
    disconnect(libraryConnection_);
    library_ = library;
    if (library_)
        libraryConnection_ = connect(library_, &VideoLibraryManager::itemsChanged, this, &VideoListModel::reconcile);
    emit libraryChanged();
    // A null library reconciles to an empty list, because query returns nothing.
    reconcile();
}

void VideoListModel::setController(WallpaperController* controller)
{
    if (controller_ == controller)
        return;
    disconnect(controllerConnection_);
    controller_ = controller;
    if (controller_)
        controllerConnection_ = connect(controller_, &WallpaperController::currentVideoURLChanged, this,
                                        &VideoListModel::currentVideoChanged);
    emit controllerChanged();
    // Reads the current location afresh, or an empty one without a controller, and re-tells the
    // rows it affects.
    currentVideoChanged();
}

void VideoListModel::setKind(Kind kind)
{
    if (kind_ == kind)
        return;
    kind_ = kind;
    emit kindChanged();
    reconcile();
}

void VideoListModel::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    emit activeChanged();
    // Going away, scheduleRefresh finds nothing to wait for because active_ is false, and cancels
    // the pending refresh.
    if (active_)
        refreshDates(); // the texts may have aged while the page was away
    else
        scheduleRefresh();
}

QString VideoListModel::subtitle(const VideoItem& item, Date now) const
{
    return kind_ == Kind::Recents ? recentRowSubtitle(item, isCurrent(item), now, DateFormats::shared())
                                  : cardSubtitle(item, isCurrent(item), now, DateFormats::shared());
}

std::optional<Date> VideoListModel::shownDate(const VideoItem& item) const
{
    // A current row shows "Current wallpaper" and no date, so nothing on it ages.
    if (isCurrent(item))
        return std::nullopt;
    if (kind_ != Kind::Recents)
        return item.addedDate;
    // A recent row without a location shows "File not found", so it has no date either.
    return item.url ? item.lastPlayed : std::nullopt;
}

void VideoListModel::refreshDates()
{
    tellChangedDates();
    scheduleRefresh();
}

void VideoListModel::tellChangedDates()
{
    const Date before = refreshed_;
    refreshed_ = scheduler_.now();
    // No time has passed, so no text can have changed.
    if (refreshed_ == before)
        return;
    // Only a row whose next possible change has come (or any, when the clock went back) is worth saying again.
    const auto aged = [&](int row) {
        const std::optional<Date> date = shownDate(rows_[row]);
        // Rows are skipped cheaply until the next possible change, counted from before, has come.
        // Then the old and new texts are formatted and compared, so only a real change is told.
        return date && (refreshed_ < before || nextRelativeOffsetChange(*date, before) <= refreshed_)
               && subtitle(rows_[row], before) != subtitle(rows_[row], refreshed_);
    };
    // Neighbouring rows whose text changed are told in one run.
    for (int row = 0; row < rows_.size(); ++row) {
        if (!aged(row))
            continue;
        int last = row;
        while (last + 1 < rows_.size() && aged(last + 1))
            ++last;
        emit dataChanged(index(row), index(last), {SubtitleRole});
        row = last;
    }
}

void VideoListModel::scheduleRefresh()
{
    std::optional<Date> next;
    // No refresh is wanted while the page is away; next stays empty.
    if (active_) {
        for (const VideoItem& item : rows_)
            if (const std::optional<Date> date = shownDate(item)) {
                const Date change = nextRelativeOffsetChange(*date, refreshed_);
                if (!next || change < *next)
                    next = change;
            }
    }
    // The same instant is already pending, so the timer is kept rather than restarted.
    if (next && nextRefresh_ && *next == nextRefreshDate_)
        return;
    if (nextRefresh_)
        nextRefresh_->cancel();
    nextRefresh_.reset();
    if (!next)
        return; // nothing on the page ages, or the page is away
    nextRefreshDate_ = *next;
    QPointer<VideoListModel> self(this);
    // The delay counts from the scheduler's now, not from refreshed_, and is never negative, so an
    // instant already past fires at once.
    nextRefresh_ = scheduler_.scheduleAfter(std::max(0.0, next->secondsSince(scheduler_.now())), [self] {
        if (!self)
            return;
        // Cleared before refreshDates, so its scheduleRefresh sees nothing pending and always
        // schedules the next change.
        self->nextRefresh_.reset();
        self->refreshDates();
    });
}

QList<VideoItem> VideoListModel::query() const
{
    if (!library_)
        return {};
    switch (kind_) {
    // Each kind asks the library for its own list; Library takes the non-preset items.
    case Kind::Recents: return library_->recents();
    case Kind::Favorites: return library_->favorites();
    case Kind::Library: break;
    }
    return library_->nonPresetItems();
}

void VideoListModel::reconcile()
{
    // The rows' dates are brought up to now first, so that the rows about to change are told from there.
    if (active_)
        tellChangedDates();
    const QList<VideoItem> next = query();
    const qsizetype countBefore = rows_.size();

    // When both lists are empty, nothing is told.
    if (rows_.isEmpty() || next.isEmpty()) {
        // Filling an empty list, or emptying one: one change says it all.
        if (!rows_.isEmpty() || !next.isEmpty()) {
            beginResetModel();
            rows_ = next;
            endResetModel();
        }
    } else {
        // Rows whose entry is gone, in runs from the end.
        QSet<QUuid> kept;
        kept.reserve(next.size());
        for (const VideoItem& item : next)
            kept.insert(item.id);
        // Going from the end keeps the lower indexes valid after each removal. With rows A B C D
        // and kept {A, D}, rows 1–2 go in one removal.
        for (qsizetype last = rows_.size() - 1; last >= 0;) {
            if (kept.contains(rows_[last].id)) {
                --last;
                continue;
            }
            qsizetype first = last;
            while (first > 0 && !kept.contains(rows_[first - 1].id))
                --first;
            beginRemoveRows(QModelIndex(), int(first), int(last));
            rows_.remove(first, last - first + 1);
            endRemoveRows();
            last = first - 1;
        }

        // Then row by row in the new order: the same entry stays (updated when it shows something new), an entry
        // further down moves up, and runs of new entries come in.
        QSet<QUuid> present;
        present.reserve(rows_.size());
        for (const VideoItem& item : rows_)
            present.insert(item.id);
        // The rows before i always equal next's rows before i, so the rows above i are never
        // touched again.
        for (qsizetype i = 0; i < next.size();) {
            if (i < rows_.size() && rows_[i].id == next[i].id) {
                if (!showsTheSame(rows_[i], next[i])) {
                    rows_[i] = next[i];
                    emit dataChanged(index(int(i)), index(int(i)));
                }
                ++i;
                continue;
            }
            if (!present.contains(next[i].id)) {
                qsizetype end = i + 1;
                while (end < next.size() && !present.contains(next[end].id))
                    ++end;
                beginInsertRows(QModelIndex(), int(i), int(end - 1));
                for (qsizetype k = i; k < end; ++k)
                    rows_.insert(k, next[k]);
                endInsertRows();
                i = end;
                continue;
            }
            // The id is present but not at i. Rows above i already match, so its copy is looked
            // for from i + 1.
            qsizetype from = i + 1;
            while (from < rows_.size() && rows_[from].id != next[i].id)
                ++from;
            if (from >= rows_.size()) {
                // An id the list holds more often than the rows did: one more row for it.
                beginInsertRows(QModelIndex(), int(i), int(i));
                rows_.insert(i, next[i]);
                endInsertRows();
                ++i;
                continue;
            }
            // Moves the row up to i. i does not advance, so with rows A C B and next A B C, B
            // moves to 1 and is compared on the next round.
            beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(i));
            rows_.move(from, i);
            endMoveRows();
            // Now in place: the next round compares its content.
        }
        // Rows left past the end, of ids the list holds less often than the rows did.
        if (rows_.size() > next.size()) {
            beginRemoveRows(QModelIndex(), int(next.size()), int(rows_.size() - 1));
            rows_.remove(next.size(), rows_.size() - next.size());
            endRemoveRows();
        }
    }

    // countChanged is emitted only when the size differs, not for moves or updates.
    if (rows_.size() != countBefore)
        emit countChanged();
    // The shown dates may have changed with the rows, so the next refresh is worked out again.
    updateAvailableUrls();
    scheduleRefresh();
}

void VideoListModel::currentVideoChanged()
{
    // As in reconcile, the dates are brought up to now before the current row changes.
    if (active_)
        tellChangedDates();
    const QString before = currentUrl_;
    currentUrl_ = controller_ ? controller_->currentVideoURL() : QString();
    if (before == currentUrl_)
        return;
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        const std::optional<QString>& url = rows_[row].url;
        // Only the rows with the old or new location flip; both their current flag and their
        // subtitle change.
        if (url && (*url == before || *url == currentUrl_))
            emit dataChanged(index(int(row)), index(int(row)), {IsCurrentRole, SubtitleRole});
    }
    // The old current row now shows a date and the new one hides its own, so the earliest change
    // may move.
    scheduleRefresh();
}

void VideoListModel::updateAvailableUrls()
{
    QStringList urls;
    for (const VideoItem& item : rows_)
        if (item.url)
            urls << *item.url;
    // Equal lists send no signal, so playAll's bindings aren't stirred for nothing.
    if (urls == availableUrls_)
        return;
    availableUrls_ = std::move(urls);
    emit availableUrlsChanged();
}

bool VideoListModel::isCurrent(const VideoItem& item) const
{
    return isCurrentVideo(item, currentUrl_);
}

const VideoItem* VideoListModel::itemAt(int row) const
{
    // Out-of-range rows give null rather than failing.
    return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

int VideoListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant VideoListModel::data(const QModelIndex& index, int role) const
{
    const VideoItem* item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (!item)
        return {};
    switch (role) {
    // Ids go out without braces, a form itemWithId parses back.
    case IdRole: return item->id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    // The display role shows the name as well.
    case NameRole: return item->name;
    case UrlRole: return item->url.value_or(QString());
    case IsAvailableRole: return item->isAvailable();
    case IsFavoriteRole: return item->isFavorite;
    case IsPresetRole: return item->presetFilename.has_value();
    case IsCurrentRole: return isCurrent(*item);
    // Formatted when read, against the scheduler's now, so a late read gets fresh text.
    case SubtitleRole: return subtitle(*item, scheduler_.now());
    default: return {};
    }
}

QHash<int, QByteArray> VideoListModel::roleNames() const
{
    return {{IdRole, "itemId"},           {NameRole, "name"},           {UrlRole, "url"},
            {IsAvailableRole, "isAvailable"}, {IsFavoriteRole, "isFavorite"}, {IsPresetRole, "isPreset"},
            {IsCurrentRole, "isCurrent"},   {SubtitleRole, "subtitle"}};
}

const VideoItem* VideoListModel::itemWithId(const QString& itemId) const
{
    // A string that isn't a UUID gives a null id, and so no item.
    const QUuid id(itemId);
    if (id.isNull())
        return nullptr;
    for (const VideoItem& item : rows_)
        if (item.id == id)
            return &item;
    return nullptr;
}

void VideoListModel::play(const QString& itemId)
{
    const VideoItem* item = itemWithId(itemId);
    if (item && item->url && controller_)
        controller_->playSingle(QString(*item->url)); // a copy: the rows may change while it plays
}

QVariantList VideoListModel::menuEntries(const QString& itemId) const
{
    QVariantList entries;
    if (const VideoItem* item = itemWithId(itemId))
        for (const VideoMenuEntry& entry : videoItemMenu(*item))
            entries << QVariantMap{{QStringLiteral("action"), actionName(entry.action)},
                                   {QStringLiteral("title"), entry.title},
                                   {QStringLiteral("destructive"), entry.destructive},
                                   {QStringLiteral("url"), item->url.value_or(QString())}};
    return entries;
}

void VideoListModel::toggleFavorite(const QString& itemId)
{
    const VideoItem* item = itemWithId(itemId);
    if (item && item->url && library_)
        library_->toggleFavorite(QString(*item->url)); // a copy: the rows change on the way
}

void VideoListModel::remove(const QString& itemId)
{
    const VideoItem* item = itemWithId(itemId);
    if (item && library_)
        library_->remove(QUuid(item->id)); // a copy: the rows change on the way
}

void VideoListModel::playAll()
{
    // Plays the rows' locations in row order; with none, nothing happens.
    if (controller_ && !availableUrls_.isEmpty())
        controller_->playPlaylist(availableUrls_);
}

void VideoListModel::clearRecents()
{
    if (library_)
        library_->clearRecents();
}

int VideoListModel::addVideos(const QList<QUrl>& urls)
{
    QStringList locations;
    for (const QUrl& url : urls)
        locations << locationText(url);
    return addVideoPaths(locations);
}

int VideoListModel::addVideoPaths(const QStringList& paths)
{
    // Returns the size of what the library's add returns, or 0 without a library.
    return library_ ? int(library_->add(paths).size()) : 0;
}

} // namespace dp
