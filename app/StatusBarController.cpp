/*
 * Puts the program's icon in the system tray and turns the plain-data menu of StatusMenuModel into
 * a live QMenu. Each time the menu is about to show, rebuildMenu reads a fresh StatusMenuState
 * from the services and builds the items. addItems then turns each item into a QAction or a
 * submenu, recursing into submenus. Submenus are made without a parent, so their pointers are kept
 * in submenus_ and deleted on the next rebuild or in the destructor. A triggered action is routed
 * through perform to the AppDelegate given to install; that pointer becomes null if the delegate
 * is destroyed.
 */
#include "app/StatusBarController.h"

#include "app/AppDelegate.h"
#include "app/AppServices.h"
#include "ui/controls/ApplicationIcon.h"

#include <QCoreApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

namespace dp {

namespace {

// Titles are shown as they are: an "&" in a video's name is not a mnemonic marker.
QString menuText(const QString& title)
{
    // A copy is made so the caller's title is untouched. For example, "Rock & Roll" becomes "Rock
    // && Roll", which Qt displays as "Rock & Roll".
    return QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

StatusBarController::StatusBarController(AppServices& services, QObject* parent) : QObject(parent), services_(services)
{
}

StatusBarController::~StatusBarController()
{
    // The icon goes before the menu it shows.
    delete statusItem_;
    // Submenus have no parent, so nothing else deletes them. menu_ itself goes after this body,
    // when the unique_ptr member is destroyed.
    qDeleteAll(submenus_);
}

void StatusBarController::install(AppDelegate* target)
{
    target_ = target;
    // Later calls only swap the receiver; no second icon or menu is made.
    if (statusItem_)
        return;
    auto* item = new QSystemTrayIcon(this);
    item->setIcon(QIcon(QString(applicationIconPath)));
    item->setToolTip(QStringLiteral("Driftpane"));
    // The tray icon does not take ownership of its context menu, so menu_ holds it.
    menu_ = std::make_unique<QMenu>();
    QMenu* menu = menu_.get();
    // The menu is rebuilt on every opening, so it always shows the current state.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { rebuildMenu(*menu); });
    item->setContextMenu(menu);
    // A click on the icon opens the menu too, as it does for the other button.
    connect(item, &QSystemTrayIcon::activated, this, [menu](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is the primary click. The visibility check keeps a second click from reopening a
        // menu that is already open.
        if (reason == QSystemTrayIcon::Trigger && !menu->isVisible())
            menu->popup(QCursor::pos());
    });
    item->show();
    statusItem_ = item;
}

void StatusBarController::rebuildMenu(QMenu& menu)
{
    // clear() removes the actions but leaves the submenus themselves, which are deleted explicitly
    // below.
    menu.clear();
    // Submenus of the last opening are closed by now.
    qDeleteAll(submenus_);
    submenus_.clear();
    const StatusMenuState state = StatusMenuState::read(services_.controller(), services_.library(),
                                                        services_.presets(), services_.foundation().locations);
    addItems(menu, StatusMenuModel::build(state));
}

void StatusBarController::addItems(QMenu& menu, const QList<StatusMenuItem>& items)
{
    for (const StatusMenuItem& item : items) {
        switch (item.kind) {
        case StatusMenuItem::Kind::separator:
            menu.addSeparator();
            break;
        // Nested items recurse. The submenu's enabled state is set on the action that opens it.
        case StatusMenuItem::Kind::submenu: {
            auto* submenu = new QMenu(menuText(item.title));
            submenus_ << submenu;
            addItems(*submenu, item.submenu);
            menu.addMenu(submenu)->setEnabled(item.enabled);
            break;
        }
        case StatusMenuItem::Kind::header:
        // Headers go through the same path but get no connection, so they do nothing when clicked.
        case StatusMenuItem::Kind::action: {
            QAction* action = menu.addAction(menuText(item.title));
            action->setEnabled(item.enabled);
            // Only a checked item shows a check box, so that an unchecked one looks like any other item.
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
            action->setShortcut(item.keyEquivalent);
            // An item without a URL carries an empty QVariant, both in the action's data and in
            // the value passed to perform.
            const QVariant represented = item.representedURL ? QVariant(*item.representedURL) : QVariant();
            action->setData(represented);
            if (item.kind == StatusMenuItem::Kind::action) {
                // Copied out because the item list is a temporary that is gone by the time the
                // action fires.
                const StatusMenuAction sent = item.action;
                connect(action, &QAction::triggered, this, [this, sent, represented] { perform(sent, represented); });
            }
            break;
        }
        }
    }
}

void StatusBarController::perform(StatusMenuAction action, const QVariant& representedObject)
{
    // The quit item goes to the application, whether or not a target is still there.
    if (action == StatusMenuAction::terminate && !target_) {
        QCoreApplication::quit();
        return;
    }
    AppDelegate* target = target_;
    if (!target)
        return;
    switch (action) {
    case StatusMenuAction::none:
        break;
    case StatusMenuAction::togglePause:
        target->togglePause();
        break;
    case StatusMenuAction::nextPlaylist:
        target->nextPlaylist();
        break;
    case StatusMenuAction::prevPlaylist:
        target->prevPlaylist();
        break;
    case StatusMenuAction::toggleMute:
        target->toggleMute();
        break;
    case StatusMenuAction::stopWallpaper:
        target->stopWallpaper();
        break;
    case StatusMenuAction::chooseVideos:
        target->chooseVideos();
        break;
    case StatusMenuAction::openDashboard:
        target->openDashboard();
        break;
    case StatusMenuAction::openPreferences:
        target->openPreferences();
        break;
    case StatusMenuAction::playMenuItem:
        target->playMenuItem(representedObject);
        break;
    case StatusMenuAction::openGallery:
        target->openGallery();
        break;
    case StatusMenuAction::terminate:
        target->terminate();
        break;
    }
}

} // namespace dp
