#pragma once

#include "app/StatusMenuModel.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace dp {

class AppDelegate;
class AppServices;

// The program's icon in the system tray and its menu, rebuilt from the state of the moment every time the menu
// is about to show. Every item sends an action of the application delegate. Main thread only.
class StatusBarController final : public QObject {
    Q_OBJECT
public:
    // The state is read from `services` only when the menu opens.
    explicit StatusBarController(AppServices& services, QObject* parent = nullptr);
    ~StatusBarController() override;

    // Makes `target` the receiver of every item (each call replaces it) and, the first time, puts the icon in
    // the tray.
    void install(AppDelegate* target);

    // Nothing until the first install.
    QSystemTrayIcon* statusItem() const { return statusItem_; }
    QMenu* menu() const { return menu_.get(); }
    AppDelegate* target() const { return target_; }

    // Replaces every item of `menu` by the items of the current state.
    void rebuildMenu(QMenu& menu);

private:
    void addItems(QMenu& menu, const QList<StatusMenuItem>& items);
    void perform(StatusMenuAction action, const QVariant& representedObject);

    AppServices& services_;
    QPointer<AppDelegate> target_;
    QSystemTrayIcon* statusItem_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    QList<QMenu*> submenus_;
};

} // namespace dp
