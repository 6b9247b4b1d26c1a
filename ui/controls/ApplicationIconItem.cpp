/*
 * Paints the program's SVG icon into the item's bounds, loading it through QIcon afresh on each
 * paint.
 */
#include "ui/controls/ApplicationIconItem.h"

#include "ui/controls/ApplicationIcon.h"

#include <QIcon>
#include <QPainter>

namespace dp {

ApplicationIconItem::ApplicationIconItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // Smooths the icon's edges when painted.
    setAntialiasing(true);
}

void ApplicationIconItem::paint(QPainter* painter)
{
    const QIcon icon{QString(applicationIconPath)};
    icon.paint(painter, boundingRect().toAlignedRect());
}

} // namespace dp
