#pragma once

#include "engine/WallpaperController.h"
#include "library/VideoItem.h"
#include "library/VideoLibraryManager.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace dp {

class DelayedWork;
class QtScheduler;
class Scheduler;

// One of the library's lists as the pages show it: the user's own files (newest added first), the recents (last
// played first, at most 20) or the favourites (newest added first). A change of the library moves, inserts,
// removes or updates just the rows it touches; the current video's rows follow the controller. Its relative
// dates ("Added 3 minutes ago") are said from the clock's time whenever a view reads them; while `active` (the
// page is on screen) they are kept current: each row is told at the moment its text changes (by the second within
// a minute of its date, then at the date's own minutes), and nothing waits while no row shows a date.
class VideoListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dp::VideoLibraryManager* library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(dp::WallpaperController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The locations of the rows whose file is there, in row order.
    Q_PROPERTY(QStringList availableUrls READ availableUrls NOTIFY availableUrlsChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    enum class Kind { Library, Recents, Favorites };
    Q_ENUM(Kind)

    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        UrlRole,
        IsAvailableRole,
        IsFavoriteRole,
        IsPresetRole,
        IsCurrentRole,
        SubtitleRole,
    };

    // On the program's own clock.
    explicit VideoListModel(QObject* parent = nullptr);
    // On a given scheduler, which must outlive the model.
    explicit VideoListModel(Scheduler& scheduler, QObject* parent = nullptr);
    ~VideoListModel() override;

    VideoLibraryManager* library() const { return library_; }
    void setLibrary(VideoLibraryManager* library);
    WallpaperController* controller() const { return controller_; }
    void setController(WallpaperController* controller);
    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    int count() const { return int(rows_.size()); }
    const QStringList& availableUrls() const { return availableUrls_; }

    bool isActive() const { return active_; }
    void setActive(bool active);

    const QList<VideoItem>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What the pages do with an entry, named by its id (the row's `itemId`, which stays its own while rows move):
    // play it as the wallpaper (nothing for an entry whose file is gone), its context menu's items
    // ({action, title, destructive, url}), and the menu's actions. An id no row has does nothing.
    Q_INVOKABLE void play(const QString& itemId);
    Q_INVOKABLE QVariantList menuEntries(const QString& itemId) const;
    Q_INVOKABLE void toggleFavorite(const QString& itemId);
    Q_INVOKABLE void remove(const QString& itemId);
    Q_INVOKABLE void playAll();
    // Forgets every play (the recents list empties).
    Q_INVOKABLE void clearRecents();
    // Adds the movie files among dropped or chosen files (file URLs or paths) to the library without playing
    // them; gives how many were kept.
    Q_INVOKABLE int addVideos(const QList<QUrl>& urls);
    Q_INVOKABLE int addVideoPaths(const QStringList& paths);

signals:
    void libraryChanged();
    void controllerChanged();
    void kindChanged();
    void countChanged();
    void availableUrlsChanged();
    void activeChanged();

protected:
    // The entries the rows show, in order: the kind's list of the library.
    virtual QList<VideoItem> query() const;
    // Brings the rows to the entries with as few row changes as it takes.
    void reconcile();

private:
    void currentVideoChanged();
    void updateAvailableUrls();
    bool isCurrent(const VideoItem& item) const;
    const VideoItem* itemAt(int row) const;
    const VideoItem* itemWithId(const QString& itemId) const;
    QString subtitle(const VideoItem& item, Date now) const;
    // The row's date as its text says it, when it says one.
    std::optional<Date> shownDate(const VideoItem& item) const;
    // Tells the views of the rows whose text changed since the texts were last kept current, then waits for the
    // next change.
    void refreshDates();
    void tellChangedDates();
    // Waits for the first moment a row's text can change next; a wait for that same moment is left as it is.
    void scheduleRefresh();

    QPointer<VideoLibraryManager> library_;
    QPointer<WallpaperController> controller_;
    Kind kind_ = Kind::Library;
    QList<VideoItem> rows_;
    QStringList availableUrls_;
    QString currentUrl_;
    std::unique_ptr<QtScheduler> ownScheduler_;
    Scheduler& scheduler_;
    bool active_ = false;
    // When the texts the views were last told of were said.
    Date refreshed_;
    std::shared_ptr<DelayedWork> nextRefresh_;
    Date nextRefreshDate_;
    QMetaObject::Connection libraryConnection_;
    QMetaObject::Connection controllerConnection_;
};

} // namespace dp
