/*
 * Builds the program's five menus in a fixed order and keeps their edit items and window list
 * current. Each item is made through add, which gives it an application-wide shortcut and connects
 * its action. Most actions call the application delegate; the Edit items call the focused text
 * field's method by name; Hide Others and Show All go through OtherWindows. The Edit items are
 * enabled only while a text field has the keyboard, rechecked on each focus change and whenever
 * the Edit menu opens. The Window menu rebuilds its list of open windows each time it opens.
 */
#include "app/MainMenu.h"

#include "app/AppDelegate.h"
#include "app/ShellWindow.h"
#include "platform/x11/OtherWindows.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMetaObject>

namespace dp {

namespace {

constexpr auto command = Qt::CTRL;
constexpr auto option = Qt::ALT;
constexpr auto shift = Qt::SHIFT;

// The object with the keyboard when it is a text field: one that can undo, cut, copy, paste and select all.
QObject* focusedTextField()
{
    QObject* focus = QGuiApplication::focusObject();
    if (!focus)
        return nullptr;
    const QMetaObject* meta = focus->metaObject();
    // The focus object counts only if its meta-object declares all six argument-less methods; one
    // missing method gives null, which disables every Edit item.
    for (const char* method : {"undo()", "redo()", "cut()", "copy()", "paste()", "selectAll()"})
        if (meta->indexOfMethod(method) < 0)
            return nullptr;
    return focus;
}

// The menus are dark like the window they sit in.
const char* const darkMenus = R"(
QMenu { background: #262629; color: rgba(255, 255, 255, 0.88); border: 1px solid rgba(255, 255, 255, 0.1);
        padding: 4px 0px; }
QMenu::item { padding: 4px 24px 4px 20px; }
QMenu::item:selected { background: #3569d4; color: white; }
QMenu::item:disabled { color: rgba(255, 255, 255, 0.3); }
QMenu::separator { height: 1px; background: rgba(255, 255, 255, 0.1); margin: 4px 8px; }
)";

} // namespace

MainMenu::MainMenu(AppDelegate& target, OtherWindows& otherWindows, QObject* parent)
    : QObject(parent), target_(target), otherWindows_(otherWindows)
{
    const auto menu = [this](const QString& title) {
        // The menus have no parent: menus_ holds them and the destructor deletes them.
        auto* m = new QMenu(title);
        m->setStyleSheet(QString::fromLatin1(darkMenus));
        menus_ << m;
        return m;
    };
    // Items that only reach the delegate capture its address rather than this.
    AppDelegate* delegate = &target_;

    QMenu& program = *menu(QStringLiteral("Driftpane"));
    add(program, QStringLiteral("About Driftpane"), {}, [delegate] { delegate->showAbout(); });
    program.addSeparator();
    add(program, QStringLiteral("Settings…"), command | Qt::Key_Comma, [delegate] { delegate->openPreferences(); });
    program.addSeparator();
    add(program, QStringLiteral("Hide Driftpane"), command | Qt::Key_H, [this] { hideProgram(); });
    add(program, QStringLiteral("Hide Others"), option | command | Qt::Key_H, [this] { hideOthers(); });
    add(program, QStringLiteral("Show All"), {}, [this] { showAll(); });
    program.addSeparator();
    add(program, QStringLiteral("Quit Driftpane"), command | Qt::Key_Q, [delegate] { delegate->terminate(); });

    QMenu& file = *menu(QStringLiteral("File"));
    add(file, QStringLiteral("Open Video…"), command | Qt::Key_O, [delegate] { delegate->chooseVideos(); });
    file.addSeparator();
    // Close, Minimize and Zoom act on whatever the delegate's key window is when triggered, and do
    // nothing when it returns null.
    add(file, QStringLiteral("Close Window"), command | Qt::Key_W, [delegate] {
        if (ShellWindow* window = delegate->keyWindow())
            window->close();
    });

    QMenu& edit = *menu(QStringLiteral("Edit"));
    // Rechecked as the Edit menu opens, besides on focus changes, so the items match the focus at
    // that moment.
    connect(&edit, &QMenu::aboutToShow, this, &MainMenu::updateEditItems);
    addEditItem(edit, QStringLiteral("Undo"), command | Qt::Key_Z, "undo");
    addEditItem(edit, QStringLiteral("Redo"), shift | command | Qt::Key_Z, "redo");
    edit.addSeparator();
    addEditItem(edit, QStringLiteral("Cut"), command | Qt::Key_X, "cut");
    addEditItem(edit, QStringLiteral("Copy"), command | Qt::Key_C, "copy");
    addEditItem(edit, QStringLiteral("Paste"), command | Qt::Key_V, "paste");
    addEditItem(edit, QStringLiteral("Select All"), command | Qt::Key_A, "selectAll");

    QMenu& wallpaper = *menu(QStringLiteral("Wallpaper"));
    add(wallpaper, QStringLiteral("Pause Wallpaper"), command | Qt::Key_P, [delegate] { delegate->togglePause(); });
    add(wallpaper, QStringLiteral("Turn Off"), command | Qt::Key_Period, [delegate] { delegate->stopWallpaper(); });
    wallpaper.addSeparator();
    add(wallpaper, QStringLiteral("Next in Playlist"), command | Qt::Key_BracketRight,
        [delegate] { delegate->nextPlaylist(); });
    add(wallpaper, QStringLiteral("Previous in Playlist"), command | Qt::Key_BracketLeft,
        [delegate] { delegate->prevPlaylist(); });
    wallpaper.addSeparator();
    add(wallpaper, QStringLiteral("Mute Sound"), shift | command | Qt::Key_M, [delegate] { delegate->toggleMute(); });

    QMenu& window = *menu(QStringLiteral("Window"));
    add(window, QStringLiteral("Minimize"), command | Qt::Key_M, [delegate] {
        if (ShellWindow* key = delegate->keyWindow())
            key->minimize();
    });
    add(window, QStringLiteral("Zoom"), {}, [delegate] {
        if (ShellWindow* key = delegate->keyWindow())
            key->zoom();
    });
    window.addSeparator();
    add(window, QStringLiteral("Driftpane"), command | Qt::Key_0, [delegate] { delegate->openDashboard(); });
    // The open windows are listed anew each time the Window menu opens.
    connect(&window, &QMenu::aboutToShow, this, &MainMenu::listWindows);

    // Focus changes can only be followed under a QGuiApplication (or a subclass); without one the
    // edit items keep the state the first check gives them.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::focusObjectChanged, this, &MainMenu::updateEditItems);
    // The first check sets the edit items before any focus change arrives.
    updateEditItems();
}

MainMenu::~MainMenu()
{
    // The menus were made without parents, so they are deleted here, and the actions they own go
    // with them.
    qDeleteAll(menus_);
}

QAction* MainMenu::add(QMenu& menu, const QString& title, const QKeySequence& shortcut, std::function<void()> action)
{
    QAction* item = menu.addAction(title);
    item->setShortcut(shortcut);
    // An application shortcut fires while any of the program's windows has focus, not only the
    // window holding the action.
    item->setShortcutContext(Qt::ApplicationShortcut);
    // With this as the context, the connection ends when the menu object is destroyed.
    connect(item, &QAction::triggered, this, std::move(action));
    return item;
}

void MainMenu::addEditItem(QMenu& menu, const QString& title, const QKeySequence& shortcut, const char* method)
{
    // The method name is kept as a bare C string, so it must outlive the action; the callers pass
    // string literals.
    editItems_ << add(menu, title, shortcut, [method] {
        // Acts on the field that has the keyboard now, if any.
        if (QObject* field = focusedTextField())
            QMetaObject::invokeMethod(field, method);
    });
}

void MainMenu::updateEditItems()
{
    const bool haveField = focusedTextField() != nullptr;
    for (QAction* item : editItems_)
        item->setEnabled(haveField);
}

QList<QAction*> MainMenu::shortcutActions() const
{
    QList<QAction*> actions;
    for (QMenu* menu : menus_)
        for (QAction* action : menu->actions())
            if (!action->shortcut().isEmpty())
                actions << action;
    return actions;
}

QAction* MainMenu::item(const QString& menu, const QString& title) const
{
    for (QMenu* m : menus_)
        if (m->title() == menu)
            for (QAction* action : m->actions())
                if (action->text() == title)
                    return action;
    return nullptr;
}

void MainMenu::listWindows()
{
    QMenu* menu = windowMenu();
    // The previous window items, the separator included, are taken out and windowItems_ is left
    // empty; each is deleted on a later turn of the event loop.
    for (QAction* item : std::exchange(windowItems_, {})) {
        menu->removeAction(item);
        item->deleteLater();
    }
    const QList<ShellWindow*> windows = target_.openWindows();
    if (windows.isEmpty())
        return;
    // The separator is stored with the window items so the next rebuild removes it too; with no
    // windows, neither the separator nor any item is added.
    windowItems_ << menu->addSeparator();
    for (ShellWindow* window : windows) {
        // An untitled window is listed as "Driftpane"; the check mark shows which window is
        // active.
        QAction* item = menu->addAction(window->title().isEmpty() ? QStringLiteral("Driftpane") : window->title());
        item->setCheckable(true);
        item->setChecked(window->isActive());
        // The QPointer turns null if the window is destroyed while the menu still lists it, and
        // the item then does nothing.
        QPointer<ShellWindow> target(window);
        connect(item, &QAction::triggered, this, [this, target] {
            if (target)
                target_.presentWindow(*target);
        });
        windowItems_ << item;
    }
}

void MainMenu::hideProgram()
{
    for (ShellWindow* window : target_.openWindows())
        window->hide();
}

void MainMenu::hideOthers()
{
    // The returned values are added to those already held, so several Hide Others calls in a row
    // are all undone by one Show All.
    iconifiedOthers_ += otherWindows_.iconifyOthers();
}

void MainMenu::showAll()
{
    // The held values are handed over and cleared in one step, so a second Show All has none left
    // to restore; then only program windows that are hidden are shown.
    otherWindows_.showAgain(std::exchange(iconifiedOthers_, {}));
    for (ShellWindow* window : target_.openWindows())
        if (window->isHidden())
            window->show();
}

} // namespace dp
