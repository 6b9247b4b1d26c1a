#pragma once

#include <QObject>
#include <QString>

namespace dp {

class MainMenu;
class ShellActions;

// One of the program's own windows (the dashboard, the first-run introduction) as the application delegate sees
// it. The window deletes itself, later, once it has closed.
class ShellWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The text the window menu lists it by.
    virtual QString title() const = 0;
    // Shows it when hidden, un-minimises it, brings it to the front and gives it the keyboard.
    virtual void present() = 0;
    // Closes it as its close button does.
    virtual void close() = 0;
    // Takes it off the screen, and puts it back, without closing it.
    virtual void hide() = 0;
    virtual void show() = 0;
    virtual bool isHidden() const = 0;
    virtual void minimize() = 0;
    // Between its largest size and the size it had before.
    virtual void zoom() = 0;
    // Whether it has the keyboard (is the key window).
    virtual bool isActive() const = 0;

signals:
    // The window is closing, by the user or by the program; told once.
    void willClose();
    // The introduction's last page was confirmed ("Get Started").
    void finished();
};

// What a window takes from the application delegate: the main menu (the dashboard's menu bar, every window's
// shortcuts) and the actions the pages ask of it.
struct ShellHooks {
    MainMenu* mainMenu = nullptr;
    ShellActions* actions = nullptr;
};

// Makes the program's windows. The real one builds Qt Quick windows over the program's services; tests use a fake.
class ShellWindows {
public:
    virtual ~ShellWindows() = default;

    // A new dashboard window, not shown yet.
    virtual ShellWindow* makeDashboard(const ShellHooks& hooks) = 0;
    // A new introduction window, not shown yet.
    virtual ShellWindow* makeOnboarding(const ShellHooks& hooks) = 0;
};

} // namespace dp
