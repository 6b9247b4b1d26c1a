#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace dp {

// The program's own icon, drawn from its SVG at the item's size (in device pixels), for QML: ApplicationIcon {}.
// It keeps nothing in Qt Quick's shared picture cache.
class ApplicationIconItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ApplicationIcon)
public:
    explicit ApplicationIconItem(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

} // namespace dp
