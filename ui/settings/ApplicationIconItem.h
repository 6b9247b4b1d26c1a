#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace dp {

// The program's own icon drawn at the item's size, sharp at every scale. (Painted rather than an Image: the
// software scene graph keeps an Image's texture beyond the window that showed it.)
class ApplicationIconItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ApplicationIconItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

} // namespace dp
