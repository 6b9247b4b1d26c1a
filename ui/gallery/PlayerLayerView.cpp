#include "ui/gallery/PlayerLayerView.h"

#include "platform/media/FrameGeometry.h"
#include "ui/controls/FrameSharing.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>
#include <cmath>

namespace dp {

namespace {

// The view's nodes: black over the whole item, and the frame over it while there is one. The frame's texture is
// kept here rather than by the image node, so that replacing it frees the old one on every scene graph backend.
class PictureNode final : public QSGNode {
public:
    // The frame's node is made here, with its texture, when there is a frame: the software scene graph places a
    // node added later under a plain node as if the item stood at the window's corner.
    PictureNode(QQuickWindow& window, const std::shared_ptr<const media::VideoFrame>& frame)
        : background(window.createRectangleNode())
    {
        background->setColor(Qt::black);
        appendChildNode(background);
        if (frame) {
            image = window.createImageNode();
            image->setOwnsTexture(false);
            show(window, frame);
            appendChildNode(image);
        }
    }
    ~PictureNode() override { removeImage(); }

    void show(QQuickWindow& window, const std::shared_ptr<const media::VideoFrame>& frame)
    {
        if (frame == shown)
            return;
        std::unique_ptr<QSGTexture> replacement(window.createTextureFromImage(frame->image));
        image->setTexture(replacement.get());
        texture = std::move(replacement);
        shown = frame;
    }

    void removeImage()
    {
        if (image) {
            removeChildNode(image);
            delete image;
            image = nullptr;
        }
        texture.reset();
        shown.reset();
    }

    QSGRectangleNode* background;
    QSGImageNode* image = nullptr;
    std::unique_ptr<QSGTexture> texture;
    std::shared_ptr<const media::VideoFrame> shown;
};

// The rounded view's node: one picture of the item's pixel size, the black and the frame cut to the rounded
// rectangle, made again for every frame (and size).
class RoundedPictureNode final : public QSGNode {
public:
    explicit RoundedPictureNode(QQuickWindow& window) : image(window.createImageNode())
    {
        image->setOwnsTexture(false);
        image->setFiltering(QSGTexture::Nearest);
        appendChildNode(image);
    }
    ~RoundedPictureNode() override
    {
        removeChildNode(image);
        delete image;
    }

    QSGImageNode* image;
    std::unique_ptr<QSGTexture> texture;
    std::shared_ptr<const media::VideoFrame> shown;
    QSize size;
    qreal radius = 0;
    QImage mask;
};

} // namespace

PlayerLayerView::PlayerLayerView(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

PlayerLayerView::~PlayerLayerView() = default;

void PlayerLayerView::setPlayer(LoopingPreviewPlayer* player)
{
    if (player == player_)
        return; // the same preview stays attached as it is
    if (player_)
        disconnect(player_, nullptr, this, nullptr);
    if (player)
        dropPicture(); // a held picture is never taken for the new preview's
    player_ = player;
    if (player) {
        connect(player, &LoopingPreviewPlayer::frameChanged, this, &PlayerLayerView::takeFrame);
        connect(player, &QObject::destroyed, this, [this] {
            takeFrame(); // nothing to show any more
            emit playerChanged();
        });
    }
    tellOutputSize();
    takeFrame();
    emit playerChanged();
}

void PlayerLayerView::setGravity(Gravity gravity)
{
    if (gravity == gravity_)
        return;
    gravity_ = gravity;
    tellOutputSize();
    update();
    emit gravityChanged();
}

void PlayerLayerView::setRadius(qreal radius)
{
    if (radius == radius_)
        return;
    radius_ = radius;
    update();
    emit radiusChanged();
}

void PlayerLayerView::setHoldsPicture(bool holds)
{
    if (holds == holdsPicture_)
        return;
    holdsPicture_ = holds;
    if (!holds)
        takeFrame();
    emit holdsPictureChanged();
}

void PlayerLayerView::showFrame(std::shared_ptr<const media::VideoFrame> frame)
{
    const bool had = hasPicture();
    frame_ = std::move(frame);
    update();
    if (hasPicture() != had)
        emit hasPictureChanged();
}

void PlayerLayerView::dropPicture()
{
    heldFrame_.reset();
    if (frame_)
        showFrame(nullptr);
}

void PlayerLayerView::takeFrame()
{
    std::shared_ptr<const media::VideoFrame> frame = player_ ? player_->currentFrame() : nullptr;
    if (!frame && holdsPicture_ && frame_)
        return; // the picture stays while the preview is stopped or gone
    if (!frame || frame == frame_ || !window() || !isVisible()) {
        heldFrame_.reset();
        showFrame(std::move(frame));
        return;
    }
    // The window's other moving things may share the frame that shows it (see FrameSharing).
    heldFrame_ = std::move(frame);
    FrameSharing::of(*window()).presentFrame(this, [view = QPointer<PlayerLayerView>(this)] {
        if (view && view->heldFrame_)
            view->showFrame(std::move(view->heldFrame_));
    });
}

QSize PlayerLayerView::pixelSize() const
{
    // Whole pixels inside the item: the frames are drawn one to one, never past the item's edges.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(std::floor(width() * ratio + 1e-6)), int(std::floor(height() * ratio + 1e-6)));
}

void PlayerLayerView::tellOutputSize()
{
    if (player_ && window())
        player_->setVideoOutput(pixelSize(), media::VideoGravity(gravity_));
}

void PlayerLayerView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        tellOutputSize();
        update();
    }
}

void PlayerLayerView::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if ((change == ItemSceneChange && value.window) || change == ItemDevicePixelRatioHasChanged) {
        tellOutputSize();
        update();
    }
    if (change == ItemVisibleHasChanged && !value.boolValue && holdsPicture_ && !player_)
        dropPicture(); // a held picture is not kept once it can't be seen
}

QSGNode* PlayerLayerView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const QSize pixels = pixelSize();
    const bool showsFrame = frame_ && !frame_->image.isNull() && !pixels.isEmpty();
    if (radius_ > 0 || dynamic_cast<RoundedPictureNode*>(oldNode))
        oldNode = updateRoundedNode(oldNode, pixels, showsFrame);
    if (radius_ > 0)
        return oldNode;
    auto* node = static_cast<PictureNode*>(oldNode);
    if (node && showsFrame && !node->image) {
        delete node;
        node = nullptr;
    }
    if (!node)
        node = new PictureNode(*window(), showsFrame ? frame_ : nullptr);
    if (!showsFrame) {
        node->background->setRect(boundingRect());
        node->removeImage();
        return node;
    }
    node->show(*window(), frame_);

    // A frame is made for the item's pixel size; until one made for a new size comes, the one on screen is laid
    // out for the new size by the same rule.
    const media::FramePlan plan =
        media::planFrame(frame_->image.size(), QTransform(), pixels, media::VideoGravity(gravity_));
    // The black shows only where the picture leaves room; under a picture that covers the item it is not drawn
    // (which the scene graph can't tell by itself while the view is translucent).
    const bool covered = plan.placement.contains(QRect(QPoint(0, 0), pixels));
    node->background->setRect(covered ? QRectF() : boundingRect());
    const qreal ratio = window()->effectiveDevicePixelRatio();
    node->image->setRect(QRectF(QPointF(plan.placement.topLeft()) / ratio, QSizeF(plan.placement.size()) / ratio));
    node->image->setSourceRect(QRectF(plan.sourceCrop));
    node->image->setFiltering(plan.sourceCrop.size() == plan.placement.size() ? QSGTexture::Nearest
                                                                              : QSGTexture::Linear);
    return node;
}

QSGNode* PlayerLayerView::updateRoundedNode(QSGNode* oldNode, QSize pixels, bool showsFrame)
{
    auto* node = dynamic_cast<RoundedPictureNode*>(oldNode);
    if (radius_ <= 0 || pixels.isEmpty()) {
        delete oldNode; // a plain view again, or nothing to draw
        return nullptr;
    }
    if (!node) {
        delete oldNode;
        node = new RoundedPictureNode(*window());
    }
    const std::shared_ptr<const media::VideoFrame> frame = showsFrame ? frame_ : nullptr;
    if (!node->texture || frame != node->shown || pixels != node->size || radius_ != node->radius) {
        const qreal ratio = window()->effectiveDevicePixelRatio();
        if (node->mask.size() != pixels || radius_ != node->radius) {
            // The rounded rectangle's coverage, made once per size: each frame is cut to it in one blend.
            node->mask = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            node->mask.fill(Qt::transparent);
            QPainter mask(&node->mask);
            mask.setRenderHint(QPainter::Antialiasing);
            mask.setPen(Qt::NoPen);
            mask.setBrush(Qt::black);
            mask.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius_ * ratio, radius_ * ratio);
        }
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        if (frame) {
            const media::FramePlan plan =
                media::planFrame(frame->image.size(), QTransform(), pixels, media::VideoGravity(gravity_));
            // The frame's crop laid onto its placement: copied as it is when it was made for this size.
            if (plan.sourceCrop.size() != plan.placement.size())
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(plan.placement), frame->image, QRectF(plan.sourceCrop));
        }
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, node->mask);
        painter.end();
        std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(picture));
        node->image->setTexture(texture.get());
        node->texture = std::move(texture);
        node->shown = frame;
        node->size = pixels;
        node->radius = radius_;
    }
    const qreal ratio = window()->effectiveDevicePixelRatio();
    node->image->setRect(QRectF(QPointF(0, 0), QSizeF(pixels) / ratio));
    return node;
}

} // namespace dp
