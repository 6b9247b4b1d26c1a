#pragma once

#include "platform/x11/Occlusion.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>
#include <map>

namespace dp {

// Follows the stacking order and geometry of the top-level windows of the X display and tells each watched
// window when it becomes fully covered or uncovered; also tells when the root window's background picture
// changes. Event-driven: it does nothing while nothing changes.
class StackingMonitor final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    StackingMonitor();
    ~StackingMonitor() override;

    void watch(quint32 window, std::function<void()> visibilityChanged);
    void unwatch(quint32 window);
    bool isVisible(quint32 window) const;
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

    struct Watched {
        bool visible = true;
        std::function<void()> changed;
    };
    std::map<quint32, Watched> watched_;
    bool pending_ = false;
    quint32 root_ = 0;
    quint32 rootPictureAtoms_[2] = {0, 0};
};

} // namespace dp
