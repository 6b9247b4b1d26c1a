#pragma once

#include "platform/foundation/Scheduler.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>

namespace dp {

// What was handed to the program (paths or file URLs, on its command line or from another launch over the bus),
// sorted: the files it takes, and whether it refused any.
struct OpenedFiles {
    // Absolute paths of existing regular files, in the order they were handed, repeats kept.
    QStringList files;
    // Some entry was a path the program does not take: relative, longer than the system allows, or naming no
    // regular file.
    bool refused = false;
};

// Sorts the entries of one request in turn: a URL of another scheme is left out, a path or file URL is taken when
// it is absolute, fits the system's path limit and names an existing regular file. An entry handed more than once
// is looked at once.
class OpenedFilesSorting {
public:
    explicit OpenedFilesSorting(QStringList entries) : entries_(std::move(entries)) {}

    // Sorts up to `count` more entries; true once every entry is sorted.
    bool sortSome(qsizetype count);
    OpenedFiles takeSorted() { return std::move(sorted_); }

private:
    enum class Verdict { file, refused, ignored };
    struct Sorted {
        Verdict verdict;
        QString path;
    };
    static Sorted sort(const QString& entry);

    QStringList entries_;
    qsizetype next_ = 0;
    QHash<QString, Sorted> seen_;
    OpenedFiles sorted_;
};

// Every entry of `entries` sorted at once (a command line is short).
OpenedFiles sortOpenedFiles(const QStringList& entries);

// Sorts requests one after the other, in the order they came, a slice of entries at a time with the event loop
// free between two slices: one request, whatever it holds, never holds up the program for long. `sorted` gets each
// request's files once all of its entries are sorted.
class OpenedFilesQueue final : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype entriesPerSlice = 500;

    OpenedFilesQueue(Scheduler& scheduler, std::function<void(const OpenedFiles&)> sorted, QObject* parent = nullptr);

    // Cheap whatever `entries` holds: the sorting starts on a later turn of the event loop.
    void add(const QStringList& entries);

private:
    void postSlice();
    void sortSlice();

    Scheduler& scheduler_;
    std::function<void(const OpenedFiles&)> sorted_;
    std::deque<OpenedFilesSorting> waiting_;
    bool slicePosted_ = false;
};

} // namespace dp
