#pragma once

#include "engine/WallpaperController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dp {

// The Look tab's moods over the controller: which mood the look settings match, and the operations that set a
// mood or put the look back to Original.
//
//     LookSettings { id: look; controller: page.controller }
//     MoodChip { selected: look.matchingMood === "Noir"; onClicked: look.applyMood("Noir") }
class LookSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dp::WallpaperController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString matchingMood READ matchingMood NOTIFY matchingMoodChanged)
public:
    explicit LookSettings(QObject* parent = nullptr);

    WallpaperController* controller() const { return controller_; }
    void setController(WallpaperController* controller);
    // The name of the mood the look settings match; empty while they match none.
    QString matchingMood() const { return matchingMood_; }

    // Sets the mood's look (a name that is no mood does nothing).
    Q_INVOKABLE void applyMood(const QString& name);
    // The Original mood, then full opacity; nothing else changes.
    Q_INVOKABLE void resetLook();

signals:
    void controllerChanged();
    void matchingMoodChanged();

private:
    void refresh();

    QPointer<WallpaperController> controller_;
    QString matchingMood_;
};

} // namespace dp
