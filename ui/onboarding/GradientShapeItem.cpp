/*
 * Renders a subclass's shape into one image during polish and shows it as a scene-graph texture.
 * Setters, size changes, window changes and pixel-ratio changes all ask for a polish. updatePolish
 * renders at the window's device pixel ratio, records the shadow margin it used and marks the
 * picture new, so updatePaintNode uploads a texture only then. The image reaches past the item by
 * the margin on every side, so the blurred shadow is not clipped.
 */
#include "ui/onboarding/GradientShapeItem.h"

#include "platform/compositor/TextPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <cmath>
#include <memory>

namespace dp {

namespace {

// An image node with the texture it shows, which goes with it.
class PictureNode final : public QSGNode {
public:
    // The wrapper owns the image node as its only child and deletes it.
    explicit PictureNode(QSGImageNode* image) : image_(image) { appendChildNode(image_); }
    ~PictureNode() override
    {
        // Detached before deletion so the child list never holds a freed node.
        removeChildNode(image_);
        delete image_;
    }

    QSGImageNode* image() const { return image_; }
    void setTexture(std::unique_ptr<QSGTexture> texture)
    {
        // The image node points at the new texture before the old one is released, so it never
        // refers to a freed texture.
        image_->setTexture(texture.get());
        texture_ = std::move(texture);
    }

private:
    QSGImageNode* image_;
    std::unique_ptr<QSGTexture> texture_;
};

} // namespace

GradientShapeItem::GradientShapeItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

template <typename Value>
void GradientShapeItem::change(Value& member, const Value& value, void (GradientShapeItem::*changed)())
{
    // An equal value sends no signal and causes no re-render.
    if (member == value)
        return;
    member = value;
    emit (this->*changed)();
    // Every changed look value reaches the picture through this call.
    invalidatePicture();
}

void GradientShapeItem::setFirstColor(const QColor& colour)
{
    change(firstColor_, colour, &GradientShapeItem::firstColorChanged);
}

void GradientShapeItem::setSecondColor(const QColor& colour)
{
    change(secondColor_, colour, &GradientShapeItem::secondColorChanged);
}

void GradientShapeItem::setShadowColor(const QColor& colour)
{
    change(shadowColor_, colour, &GradientShapeItem::shadowColorChanged);
}

void GradientShapeItem::setShadowRadius(qreal radius)
{
    change(shadowRadius_, radius, &GradientShapeItem::shadowRadiusChanged);
}

void GradientShapeItem::setShadowOffset(QPointF offset)
{
    change(shadowOffset_, offset, &GradientShapeItem::shadowOffsetChanged);
}

qreal GradientShapeItem::shadowMargin() const
{
    // A transparent shadow or a zero radius needs no margin, and render then skips the shadow
    // pass. Radius 8 with offset (0, 4) gives ceil(12 + 4) = 16.
    if (shadowColor_.alpha() == 0 || shadowRadius_ <= 0)
        return 0;
    // Three standard deviations of the blur, plus the offset.
    return std::ceil(1.5 * shadowRadius_ + std::max(std::abs(shadowOffset_.x()), std::abs(shadowOffset_.y())));
}

void GradientShapeItem::invalidatePicture()
{
    // Polish defers the render, so several changes before a frame render once.
    polish();
}

void GradientShapeItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move leaves the picture valid; only a new size needs a render.
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void GradientShapeItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // Leaving a window, where value.window is null, renders nothing.
    if (change == ItemDevicePixelRatioHasChanged || (change == ItemSceneChange && value.window))
        polish();
}

void GradientShapeItem::updatePolish()
{
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    picture_ = render(scale);
    // Stored with the picture so updatePaintNode places it by the margin it was drawn with, even
    // if the shadow changes before the next polish.
    pictureMargin_ = shadowMargin();
    pictureIsNew_ = true;
    update();
}

QImage GradientShapeItem::render(qreal scale) const
{
    const QSizeF size(width(), height());
    const QPainterPath path = shape(size);
    if (size.isEmpty() || path.isEmpty())
        return QImage();
    const qreal margin = shadowMargin();
    // A 100×20 item with margin 16 at scale 2 gives a 264×104 image.
    const QSize pixels(static_cast<int>(std::ceil((size.width() + 2 * margin) * scale)),
                       static_cast<int>(std::ceil((size.height() + 2 * margin) * scale)));
    // translate applies before the scale, so the margin is in logical units and the path's origin
    // lands margin × scale pixels in.
    const QTransform toPixels = QTransform::fromScale(scale, scale).translate(margin, margin);

    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    if (margin > 0) {
        QImage shadow(pixels, QImage::Format_Alpha8);
        shadow.fill(0);
        {
            QPainter painter(&shadow);
            painter.setRenderHint(QPainter::Antialiasing);
            // The offset is also applied before toPixels, so it is in logical units.
            painter.setTransform(QTransform::fromTranslate(shadowOffset_.x(), shadowOffset_.y()) * toPixels);
            painter.fillPath(path, Qt::black);
        }
        // The blur works in device pixels, hence the scale factor.
        blurAlpha(shadow, shadowRadius_ / 2 * scale);
        QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
        tinted.fill(shadowColor_);
        {
            QPainter tint(&tinted);
            // DestinationIn keeps the shadow colour only where the mask has alpha, weighted by it.
            tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            tint.drawImage(0, 0, shadow);
        }
        // The shadow goes down first so the shape is painted over it.
        QPainter(&picture).drawImage(0, 0, tinted);
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toPixels);
    // The subclass gives the line in the path's own logical coordinates, which toPixels maps like
    // the path.
    const QLineF line = gradientLine(path.boundingRect());
    QLinearGradient gradient(line.p1(), line.p2());
    gradient.setColorAt(0, firstColor_);
    gradient.setColorAt(1, secondColor_);
    painter.fillPath(path, gradient);
    return picture;
}

QSGNode* GradientShapeItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<PictureNode*>(old);
    // An empty size or path leaves no picture; dropping the node makes the item draw nothing.
    if (picture_.isNull()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        QSGImageNode* image = window()->createImageNode();
        image->setFiltering(QSGTexture::Linear);
        node = new PictureNode(image);
        // A fresh node has no texture, so it uploads even if the picture was already uploaded to a
        // node that was dropped.
        pictureIsNew_ = true;
    }
    if (pictureIsNew_) {
        node->setTexture(std::unique_ptr<QSGTexture>(window()->createTextureFromImage(picture_)));
        pictureIsNew_ = false;
    }
    // In item coordinates the rect reaches past the item by the margin on each side, so the image
    // fills the same logical area whatever the pixel ratio.
    node->image()->setRect(QRectF(-pictureMargin_, -pictureMargin_, width() + 2 * pictureMargin_,
                                  height() + 2 * pictureMargin_));
    return node;
}

} // namespace dp
