#pragma once

#include "engine/WallpaperController.h"
#include "library/VideoLibraryManager.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dp {

// What Now Playing shows beyond the controller's own properties: whether the current video is a favourite, and
// the mood the look matches. Each is told only when it changes.
class NowPlayingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dp::WallpaperController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(dp::VideoLibraryManager* library READ library WRITE setLibrary NOTIFY libraryChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)
    // The favourite pill's symbol: "heart.fill" for a favourite, else "heart".
    Q_PROPERTY(QString favoriteIcon READ favoriteIcon NOTIFY isFavoriteChanged)
    // The mood's name ("Dreamy"), or "Custom" when the look matches none.
    Q_PROPERTY(QString moodName READ moodName NOTIFY moodNameChanged)
    // The matched mood's name; empty when the look matches none, so no chip shows as chosen.
    Q_PROPERTY(QString matchingMood READ matchingMood NOTIFY moodNameChanged)

public:
    explicit NowPlayingModel(QObject* parent = nullptr);

    WallpaperController* controller() const { return controller_; }
    void setController(WallpaperController* controller);
    VideoLibraryManager* library() const { return library_; }
    void setLibrary(VideoLibraryManager* library);
    bool isFavorite() const { return isFavorite_; }
    QString favoriteIcon() const;
    QString moodName() const;
    const QString& matchingMood() const { return matchingMood_; }

    // Makes the current video a favourite, or not, adding it to the library when it isn't there.
    Q_INVOKABLE void toggleFavorite();
    // Applies the mood with that name; any other name does nothing.
    Q_INVOKABLE void applyMood(const QString& name);

signals:
    void controllerChanged();
    void libraryChanged();
    void isFavoriteChanged();
    void moodNameChanged();

private:
    void updateFavorite();
    void updateMood();

    QPointer<WallpaperController> controller_;
    QPointer<VideoLibraryManager> library_;
    QList<QMetaObject::Connection> controllerConnections_;
    QMetaObject::Connection libraryConnection_;
    bool isFavorite_ = false;
    QString matchingMood_;
};

} // namespace dp
