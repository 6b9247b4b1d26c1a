#pragma once

#include <QRect>
#include <QString>
#include <vector>

struct xcb_connection_t;

namespace dp::test {

// One window a program has on an X display, as the X server knows it.
struct ProgramWindow {
    quint32 id = 0;
    QRect geometry;      // on the screen
    QString title;       // _NET_WM_NAME, else WM_NAME: what a window manager shows
    bool viewable = false;
    quint32 transientFor = 0; // WM_TRANSIENT_FOR: the window it belongs to, kept above that one
};

// The program windows of one process on a display (the top-level windows whose _NET_WM_PID is the process's, or
// under a window manager the managed windows of its client list),
// read with a connection of their own, and the means to close one as its close button does.
class ProgramWindows {
public:
    explicit ProgramWindows(const QString& display);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The viewable top-level windows of `pid`, excluding desktop-type windows (the wallpaper).
    std::vector<ProgramWindow> shown(qint64 pid) const;
    // The first shown window of `pid` with this size; an empty window when there is none.
    ProgramWindow find(qint64 pid, QSize size) const;
    // The first shown window of `pid` at least this size (e.g. the dashboard, whatever its menu bar adds).
    ProgramWindow findAtLeast(qint64 pid, QSize size) const;
    // Where a window's child of `size` lies on the screen (the dashboard's content below its menu bar); empty
    // when there is none.
    QRect child(quint32 window, QSize size) const;
    // That child window itself; 0 when there is none.
    quint32 childId(quint32 window, QSize size) const;
    // Whether the keyboard's input goes to the window or one of its children.
    bool hasFocus(quint32 window) const;
    // Where the window manager's frame around a window lies on the screen (the window itself without one).
    QRect frame(quint32 window) const;
    // The window's _MOTIF_WM_HINTS: flags, functions, decorations; empty when it has none.
    std::vector<quint32> motifHints(quint32 window) const;
    // Moves and sizes a top-level window as the user does by dragging it (without a window manager).
    void configure(quint32 window, QRect geometry) const;
    // Asks the window to close, as a window manager does for its close button (WM_DELETE_WINDOW).
    void close(quint32 window) const;

private:
    xcb_connection_t* connection_ = nullptr;
};

} // namespace dp::test
