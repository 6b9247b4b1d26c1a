#pragma once

#include "platform/x11/Occlusion.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>
#include <map>
#include <optional>

namespace dp {

// Follows the stacking order and geometry of the top-level windows of the X display and tells each watched
// window when it becomes fully covered or uncovered, or hidden by another program's desktop; also tells when the
// root window's background picture changes. Event-driven: it does nothing while nothing changes.
//
// Desktop windows do not cover: ours sit among them. Another program's desktop window that is drawn opaque does
// (a file manager's desktop with its icons): it hides whatever desktop lies below it. One with an alpha channel
// under a compositing manager is blended over what lies below and does not count.
class StackingMonitor final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    StackingMonitor();
    ~StackingMonitor() override;

    // `visibilityChanged` runs when isVisible() or desktopDrawnOver() of the window changes.
    void watch(quint32 window, std::function<void()> visibilityChanged);
    void unwatch(quint32 window);
    bool isVisible(quint32 window) const;
    // The name of the program whose own desktop hides the window entirely (empty when nothing names it).
    std::optional<QString> desktopDrawnOver(quint32 window) const;
    // Recomputes every watched window's visibility now.
    void recompute();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void rootPictureChanged();

private:
    void recomputeSoon();
    std::vector<StackedWindow> stackingOrder() const;
    std::vector<StackedWindow> clientStackingOrder(const std::vector<quint32>& clients) const;
    std::vector<StackedWindow> treeStackingOrder() const;
    QRect rootRect(quint32 window) const;
    // Whether a desktop window draws over what lies below: another program's, opaque or without a compositing
    // manager. `compositing` is asked of the server the first time it is needed.
    bool drawsDesktop(quint32 window, quint32 visual, std::optional<bool>& compositing) const;
    QString programOf(quint32 window) const;

    struct Watched {
        bool visible = true;
        quint32 hidingWindow = 0;
        std::optional<QString> desktopDrawnOver;
        std::function<void()> changed;
    };
    std::map<quint32, Watched> watched_;
    std::map<quint32, quint8> visualDepths_;
    quint32 ownIdBase_ = 0;
    quint32 ownIdMask_ = 0;
    bool pending_ = false;
    quint32 root_ = 0;
    quint32 rootPictureAtoms_[2] = {0, 0};
};

} // namespace dp
