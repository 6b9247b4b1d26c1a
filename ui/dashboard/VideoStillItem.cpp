/*
 * Keeps at most one still request in flight for the item. Each change of url, radius or pixel size
 * (once the component is complete) calls off the pending request, bumps a generation counter and
 * asks the engine's StillRequests again. The delivery callback compares generations, so only the
 * latest answer is shaped and stored. The stored image reaches the scene graph through
 * imageChanged_ and update(), and updatePaintNode rebuilds the texture only when that flag is set.
 */
#include "ui/dashboard/VideoStillItem.h"

#include "library/VideoThumbnails.h"
#include "ui/dashboard/VideoStills.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <cmath>

namespace dp {

VideoStillItem::VideoStillItem(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag updatePaintNode is never called and nothing is drawn.
    setFlag(ItemHasContents);
}

VideoStillItem::~VideoStillItem()
{
    // Cancels the pending request so its queued or running work is dropped; a later delivery would
    // also find its QPointer null.
    callOff();
}

void VideoStillItem::setUrl(const QString& url)
{
    if (url_ == url)
        return;
    url_ = url;
    emit urlChanged();
    // Emitted while image_ still holds the old still, so a handler can hold() it in another item
    // before it is cleared below.
    if (hasStill())
        emit stillLeaving();
    setImage(QImage()); // never the still of another video
    request();
}

void VideoStillItem::hold(VideoStillItem* other)
{
    // QImage is implicitly shared, so this shares the other item's pixels; a null `other` clears
    // the still.
    setImage(other ? other->image_ : QImage());
}

void VideoStillItem::release()
{
    setImage(QImage());
}

void VideoStillItem::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius_, radius))
        return;
    radius_ = radius;
    emit radiusChanged();
    // Unlike a url change, the current still stays until the reshaped one replaces it in receive.
    request();
}

void VideoStillItem::setPixelSize(QSizeF size)
{
    if (pixelSize_ == size)
        return;
    pixelSize_ = size;
    emit pixelSizeChanged();
    request();
}

void VideoStillItem::componentComplete()
{
    QQuickItem::componentComplete();
    // request() ignores calls before completion, so all initial properties are in place before the
    // first request.
    request();
}

void VideoStillItem::callOff()
{
    // Bumped first, so a delivery already on its way for the old request fails the check in its
    // callback.
    ++generation_;
    // requests_ is null until a provider has been found, or after the queue is gone.
    if (current_ && requests_)
        requests_->callOff(current_);
    current_.reset();
}

void VideoStillItem::request()
{
    if (!isComponentComplete())
        return;
    callOff();
    // Rounded up: 159.2 x 90.5 asks for 160 x 91; an unset or zero size asks for nothing.
    const QSize size(int(std::ceil(pixelSize_.width())), int(std::ceil(pixelSize_.height())));
    if (url_.isEmpty() || size.width() < 1 || size.height() < 1)
        return;
    // Looked up once and kept; with no engine or provider the item stays empty and tries again on
    // the next request.
    if (!requests_) {
        const QQmlEngine* engine = qmlEngine(this);
        auto* provider = engine ? dynamic_cast<VideoStillProvider*>(engine->imageProvider(QString(VideoStillProvider::name)))
                                : nullptr;
        if (!provider)
            return;
        requests_ = &provider->requests();
    }
    auto request = std::make_shared<StillRequest>();
    request->url = videoFileUrl(url_);
    // Read before asking: true when the maker has no cached thumbnail, so stillArrived lets a view
    // fade the still in.
    const bool made = !requests_->thumbnails().isCached(request->url);
    const quint64 generation = generation_;
    QPointer<VideoStillItem> self(this);
    request->deliver = [self, generation, made](std::optional<QImage> still) {
        // Only the answer to the latest request counts.
        if (self && self->generation_ == generation)
            self->receive(std::move(still), made);
    };
    current_ = request;
    requests_->ask(request);
}

void VideoStillItem::receive(std::optional<QImage> still, bool made)
{
    // The request is answered; callOff has nothing left to cancel.
    current_.reset();
    // A failed still leaves any earlier image, such as one kept across a size change, in place.
    if (!still || still->isNull())
        return;
    // Matches the requested size, since any size change since then would have bumped the
    // generation.
    const QSize size(int(std::ceil(pixelSize_.width())), int(std::ceil(pixelSize_.height())));
    setImage(shapedStill(*still, size, radius_));
    emit stillArrived(made);
}

void VideoStillItem::setImage(QImage image)
{
    const bool had = hasStill();
    // Clearing an empty item changes nothing, so no repaint or signal.
    if (!had && image.isNull())
        return;
    image_ = std::move(image);
    imageChanged_ = true;
    update();
    if (had != hasStill())
        emit hasStillChanged();
}

void VideoStillItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* VideoStillItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    // Returning null makes the scene graph drop the old node, and the texture it owns goes with
    // it.
    if (image_.isNull() || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setFiltering(QSGTexture::Linear);
        // A fresh node has no texture yet, so one is made even when the image is unchanged.
        imageChanged_ = true;
    }
    if (imageChanged_) {
        node->setTexture(window()->createTextureFromImage(image_));
        node->setOwnsTexture(true);
        imageChanged_ = false;
    }
    // The image, already shaped to pixelSize, is stretched over the item's current rectangle.
    node->setRect(boundingRect());
    return node;
}

} // namespace dp
