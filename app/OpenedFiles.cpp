/*
 * Sorts the paths and file URLs handed to the program into the files it takes and a refused flag.
 * OpenedFilesSorting works through one request by index, caching each distinct entry's verdict.
 * sortOpenedFiles runs one request to the end at once, while OpenedFilesQueue keeps requests in
 * arrival order, sorts the front one a slice at a time on posted scheduler tasks, and calls back
 * once per finished request.
 */
#include "app/OpenedFiles.h"

#include "library/LocalFileUrl.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <climits>

namespace dp {
namespace {

// A file URL spells each byte of its path in at most three characters ("%2F"): a longer entry can't name a path
// that fits the system's limit, and is refused without being parsed.
constexpr qsizetype longestEntry = qsizetype(sizeof("file://localhost")) + 3 * PATH_MAX;

bool isUrlOfAnotherScheme(const QString& entry)
{
    const QString scheme = QUrl(entry).scheme();
    // No scheme, or "file" in any case, is not another scheme, so such an entry that yields no
    // path ends as refused.
    return !scheme.isEmpty() && scheme.compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

} // namespace

OpenedFilesSorting::Sorted OpenedFilesSorting::sort(const QString& entry)
{
    const std::optional<QString> path = localFilePath(entry);
    if (!path)
        return {isUrlOfAnotherScheme(entry) ? Verdict::ignored : Verdict::refused, {}};
    // The limit counts the terminating zero byte.
    if (QFile::encodeName(*path).size() >= PATH_MAX || !QFileInfo(*path).isFile())
        return {Verdict::refused, {}};
    return {Verdict::file, *path};
}

bool OpenedFilesSorting::sortSome(qsizetype count)
{
    const qsizetype end = std::min(entries_.size(), next_ + count);
    for (; next_ < end; ++next_) {
        const QString& entry = entries_.at(next_);
        // Overlong entries are refused before any hashing and never enter seen_.
        if (entry.size() > longestEntry) {
            sorted_.refused = true;
            continue;
        }
        auto known = seen_.constFind(entry);
        if (known == seen_.cend())
            known = seen_.insert(entry, sort(entry));
        if (known->verdict == Verdict::file)
            sorted_.files << known->path;
        else if (known->verdict == Verdict::refused)
            sorted_.refused = true;
    }
    // An empty request reports true on the first call.
    return next_ == entries_.size();
}

OpenedFiles sortOpenedFiles(const QStringList& entries)
{
    OpenedFilesSorting sorting(entries);
    sorting.sortSome(entries.size());
    return sorting.takeSorted();
}

OpenedFilesQueue::OpenedFilesQueue(Scheduler& scheduler, std::function<void(const OpenedFiles&)> sorted,
                                   QObject* parent)
    : QObject(parent), scheduler_(scheduler), sorted_(std::move(sorted))
{
}

void OpenedFilesQueue::add(const QStringList& entries)
{
    waiting_.emplace_back(entries);
    postSlice();
}

void OpenedFilesQueue::postSlice()
{
    // At most one slice is posted at a time; further adds only queue their request.
    if (std::exchange(slicePosted_, true))
        return;
    QPointer<OpenedFilesQueue> self(this);
    // If the queue is destroyed before the task runs, the QPointer is null and the task does
    // nothing.
    scheduler_.post([self] {
        if (self)
            self->sortSlice();
    });
}

void OpenedFilesQueue::sortSlice()
{
    // Cleared first so that postSlice below can post the next slice.
    slicePosted_ = false;
    if (waiting_.empty())
        return;
    // A long request stays at the front across slices: 1200 entries take slices of 500, 500 and
    // 200, and the callback comes after the third.
    if (waiting_.front().sortSome(entriesPerSlice)) {
        const OpenedFiles sorted = waiting_.front().takeSorted();
        waiting_.pop_front();
        // The request is popped before the callback runs, so a request added from inside the
        // callback queues behind any still waiting.
        sorted_(sorted);
    }
    if (!waiting_.empty())
        postSlice();
}

} // namespace dp
