#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace dp {

class AppDelegate;
class OtherWindows;

// The program's main menu: "Driftpane", "File", "Edit", "Wallpaper" and "Window", built once at launch and never
// retitled. Each dashboard window shows it in its menu bar; every program window carries its shortcuts, which work
// while any of them has the keyboard (Command is Ctrl, Option is Alt). The program's own items go to the
// application delegate; the standard ones act on the program's windows, on the focused text field or, for Hide
// Others and Show All, on the other programs' windows.
class MainMenu final : public QObject {
    Q_OBJECT
public:
    MainMenu(AppDelegate& target, OtherWindows& otherWindows, QObject* parent = nullptr);
    ~MainMenu() override;

    // The five menus, in menu-bar order.
    const QList<QMenu*>& menus() const { return menus_; }
    QMenu* windowMenu() const { return menus_.value(4); }
    // Every item that has a shortcut, for the windows to carry.
    QList<QAction*> shortcutActions() const;
    // The item titled `title` in the menu titled `menu`; null when there is none.
    QAction* item(const QString& menu, const QString& title) const;

private:
    QAction* add(QMenu& menu, const QString& title, const QKeySequence& shortcut, std::function<void()> action);
    void addEditItem(QMenu& menu, const QString& title, const QKeySequence& shortcut, const char* method);
    void updateEditItems();
    void listWindows();
    void hideProgram();
    void hideOthers();
    void showAll();

    AppDelegate& target_;
    OtherWindows& otherWindows_;
    QList<QMenu*> menus_;
    QList<QAction*> editItems_;
    QList<QAction*> windowItems_;
    QList<quint32> iconifiedOthers_;
};

} // namespace dp
