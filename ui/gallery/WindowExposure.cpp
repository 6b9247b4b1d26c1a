/*
 * Tracks whether the item's window and every window it is embedded in show on screen. On a scene
 * change, and after each expose or state-change event, it rebuilds the chain of the window and its
 * parents. When the chain differs it swaps event filters and visibility connections, then
 * recomputes exposed_ and signals only on a change.
 */
#include "ui/gallery/WindowExposure.h"

#include <QEvent>
#include <QQuickWindow>

namespace dp {

WindowExposure::WindowExposure(QQuickItem* parent) : QQuickItem(parent) {}

WindowExposure::~WindowExposure()
{
    // Windows can outlive the item, so their filters and connections to it are removed.
    unfollow();
}

void WindowExposure::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        followWindows();
}

void WindowExposure::unfollow()
{
    // std::exchange empties windows_ up front; a window already destroyed is skipped by the
    // QPointer check.
    for (const QPointer<QWindow>& window : std::exchange(windows_, {})) {
        if (window) {
            window->removeEventFilter(this);
            disconnect(window, nullptr, this, nullptr);
        }
    }
}

void WindowExposure::followWindows()
{
    QList<QPointer<QWindow>> chain;
    for (QWindow* window = this->window(); window; window = window->parent())
        chain << window;
    // Rehooking only on a real change keeps duplicate filters and connections off the same window.
    if (chain != windows_) {
        unfollow();
        windows_ = chain;
        for (const QPointer<QWindow>& window : windows_) {
            window->installEventFilter(this);
            connect(window, &QWindow::visibilityChanged, this, &WindowExposure::followWindows);
        }
    }
    refresh();
}

bool WindowExposure::eventFilter(QObject* watched, QEvent* event)
{
    // A window's exposed state is already the new one when its expose event is delivered. The windows it is
    // embedded in are looked for again each time, as embedding tells nothing.
    if (event->type() == QEvent::Expose || event->type() == QEvent::WindowStateChange)
        QMetaObject::invokeMethod(this, &WindowExposure::followWindows, Qt::QueuedConnection);
    // The event is never consumed, so the window still handles it.
    return QQuickItem::eventFilter(watched, event);
}

void WindowExposure::refresh()
{
    // With no window at all the item counts as not exposed.
    bool exposed = !windows_.isEmpty();
    for (const QPointer<QWindow>& window : std::as_const(windows_)) {
        // A null entry is a followed window that has since been destroyed.
        if (!window || !window->isExposed() || window->visibility() == QWindow::Hidden ||
            window->visibility() == QWindow::Minimized)
            exposed = false;
    }
    if (exposed == exposed_)
        return;
    exposed_ = exposed;
    emit exposedChanged();
}

} // namespace dp
