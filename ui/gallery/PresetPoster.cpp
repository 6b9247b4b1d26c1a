/*
 * Shows a video's still as a rounded, cover-scaled picture. load asks the gallery's thumbnail
 * generator for the still once the item is complete, has a window and a gallery, and its filename
 * maps to a video path. setStill stores the still, updatePolish renders it at the item's pixel
 * size with the corner radius, and updatePaintNode uploads that picture as a texture. request_
 * numbers each load, so a reply to an older load, or one arriving after the item left its window,
 * is ignored.
 */
#include "ui/gallery/PresetPoster.h"

#include "library/VideoThumbnails.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QUrl>
#include <cmath>
#include <memory>

namespace dp {

namespace {

// The node keeps the texture itself and the image node doesn't own it, so replacing the unique_ptr
// frees the previous texture.
class PosterNode final : public QSGNode {
public:
    explicit PosterNode(QQuickWindow& window) : image(window.createImageNode())
    {
        image->setOwnsTexture(false);
        image->setFiltering(QSGTexture::Linear);
        appendChildNode(image);
    }
    ~PosterNode() override
    {
        removeChildNode(image);
        delete image;
    }

    QSGImageNode* image;
    std::unique_ptr<QSGTexture> texture;
};

} // namespace

PresetPoster::PresetPoster(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

PresetPoster::~PresetPoster() = default;

void PresetPoster::setGallery(GalleryServices* gallery)
{
    if (gallery == gallery_)
        return;
    gallery_ = gallery;
    emit galleryChanged();
    load();
}

void PresetPoster::setFilename(const QString& filename)
{
    if (filename == filename_)
        return;
    filename_ = filename;
    emit filenameChanged();
    // The previous file's still is cleared at once, so it is never shown under the new filename
    // while the new still loads.
    setStill(QImage());
    load();
}

void PresetPoster::setRadius(qreal radius)
{
    if (radius == radius_)
        return;
    radius_ = radius;
    emit radiusChanged();
    polish();
}

void PresetPoster::componentComplete()
{
    QQuickItem::componentComplete();
    load();
}

void PresetPoster::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        if (value.window) {
            load();
        } else {
            ++request_; // gone from the screen: its still is no longer wanted
            waiting_ = false;
        }
    }
    // Shown again without its still (it could not be made before): another try.
    if (change == ItemVisibleHasChanged && value.boolValue && !waiting_)
        load();
    if (change == ItemDevicePixelRatioHasChanged)
        polish();
}

void PresetPoster::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void PresetPoster::load()
{
    // Every call takes a new request number, even one that returns early, so any reply still
    // pending is ignored.
    const quint64 request = ++request_;
    waiting_ = false;
    if (!isComponentComplete() || !window() || !gallery_ || isReady())
        return;
    const std::optional<QString> path = gallery_->videoPath(filename_);
    if (!path)
        return; // the placeholder stays
    QPointer<PresetPoster> self(this);
    waiting_ = true;
    gallery_->thumbnails().generateThumbnail(QUrl::fromLocalFile(*path), thumbnailSize,
                                             [self, request](std::optional<QImage> still) {
                                                 // self guards against the poster being destroyed
                                                 // before the reply arrives; the request check guards
                                                 // against a newer load or a departure from the
                                                 // window.
                                                 if (!self || self->request_ != request)
                                                     return;
                                                 self->waiting_ = false;
                                                 // A failed still changes no picture but clears
                                                 // waiting_, so becoming visible again tries once
                                                 // more.
                                                 if (still)
                                                     self->setStill(*still);
                                             });
}

void PresetPoster::setStill(const QImage& still)
{
    const bool wasReady = isReady();
    still_ = still;
    polish();
    if (isReady() != wasReady)
        emit readyChanged();
}

QImage PresetPoster::coverPicture(const QImage& still, QSize pixels, qreal radius)
{
    if (still.isNull() || pixels.isEmpty())
        return QImage();
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The larger ratio makes the still cover both sides. Example: 200x100 pixels from a 100x100
    // still gives scale 2, scaled 200x200, and offset (0, -50), which centres the crop.
    const double scale = std::max(double(pixels.width()) / still.width(), double(pixels.height()) / still.height());
    const QImage scaled = still.scaled(QSize(int(std::ceil(still.width() * scale)), int(std::ceil(still.height() * scale))),
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QBrush brush(scaled);
    brush.setTransform(QTransform::fromTranslate((pixels.width() - scaled.width()) / 2.0,
                                                 (pixels.height() - scaled.height()) / 2.0));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius, radius);
    painter.fillPath(shape, brush);
    return picture;
}

void PresetPoster::updatePolish()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Pixel sizes round up, and the small tolerance keeps floating error such as 100.0000001 from
    // adding a pixel. Example: width 50.5 at ratio 2 gives 101.
    const QSize pixels(int(std::ceil(width() * ratio - 1e-6)), int(std::ceil(height() * ratio - 1e-6)));
    picture_ = coverPicture(still_, pixels, radius_ * ratio);
    pictureIsNew_ = true;
    update();
}

QSGNode* PresetPoster::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* node = static_cast<PosterNode*>(oldNode);
    if (picture_.isNull()) {
        // A null picture (no still, or an empty size) removes the node, leaving the item empty.
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new PosterNode(*window());
        pictureIsNew_ = true;
    }
    if (pictureIsNew_) {
        std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(picture_));
        node->image->setTexture(texture.get());
        node->texture = std::move(texture);
        pictureIsNew_ = false;
    }
    // The picture is made in device pixels and drawn over the item's logical size.
    node->image->setRect(QRectF(0, 0, width(), height()));
    return node;
}

} // namespace dp
