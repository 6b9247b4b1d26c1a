/*
 * Paints the program's icon through a QIcon made anew on each paint. The icon is scaled into the
 * item's bounding rectangle with smooth pixmap filtering and antialiasing.
 */
#include "ui/settings/ApplicationIconItem.h"

#include "ui/controls/ApplicationIcon.h"

#include <QIcon>
#include <QPainter>

namespace dp {

ApplicationIconItem::ApplicationIconItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ApplicationIconItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QIcon(QString(applicationIconPath)).paint(painter, boundingRect().toRect());
}

} // namespace dp
