#pragma once

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QWindow;

namespace dp {

// Whether the window this item is in shows on the screen: false while it, or the window it is embedded in, is
// minimised, hidden or otherwise not exposed, and while the item is in no window.
class WindowExposure : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool exposed READ isExposed NOTIFY exposedChanged)
public:
    explicit WindowExposure(QQuickItem* parent = nullptr);
    ~WindowExposure() override;

    bool isExposed() const { return exposed_; }

signals:
    void exposedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches the item's window and the windows it is embedded in.
    void followWindows();
    void unfollow();
    void refresh();

    QList<QPointer<QWindow>> windows_; // the item's window first, then its ancestors
    bool exposed_ = false;
};

} // namespace dp
