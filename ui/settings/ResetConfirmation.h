#pragma once

#include "engine/WallpaperController.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QWindow;

namespace dp {

// The warning that asks before every setting goes back to its default. open() shows it and returns at once; until
// it is answered it takes all input from every window of the program, and it stays above the window it was opened
// from. "Reset" (the default button) puts the controller's settings back; anything else does nothing.
//
// The warning belongs to that window, not to whoever opened it: when the page that made it is replaced while it is
// open, it stays up and its answer still reaches the controller. It goes with the window.
//
//     ResetConfirmation { controller: view.controller }
class ResetConfirmation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dp::WallpaperController* controller MEMBER controller_)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
public:
    explicit ResetConfirmation(QObject* parent = nullptr);
    ~ResetConfirmation() override;

    void setController(WallpaperController* controller) { controller_ = controller; }
    bool isOpen() const { return box_ != nullptr; }
    // The warning while it is open, for tests.
    QMessageBox* box() const { return box_; }

    // Shows the warning (brings it forward when it is open already).
    Q_INVOKABLE void open();

signals:
    void isOpenChanged();

private:
    // The top-level window showing the item this belongs to; null when it is shown in none.
    QWindow* ownerWindow() const;

    QPointer<WallpaperController> controller_;
    QPointer<QMessageBox> box_;
    // Whether the warning is this object's to delete (it was opened from no window).
    bool ownsBox_ = false;
};

} // namespace dp
