/*
 * Connects a media queue player to a layer: the layer's pixel size (frame × contents scale) and
 * video gravity go to the player as its video output, and the player's frame and readiness
 * callbacks become redraws and observer calls. Both callbacks hold a weak pointer and do nothing
 * once the layer is gone.
 */
#include "platform/compositor/PlayerLayer.h"

#include <cmath>

namespace dp {

std::shared_ptr<PlayerLayer> PlayerLayer::make(AnimationClock& clock)
{
    return std::shared_ptr<PlayerLayer>(new PlayerLayer(clock));
}

PlayerLayer::~PlayerLayer()
{
    setPlayer(nullptr);
}

void PlayerLayer::setPlayer(std::shared_ptr<media::QueuePlayer> player)
{
    // The same player again changes nothing and keeps its handlers.
    if (player == player_)
        return;
    if (player_) {
        // The player being let go is cleared of both handlers and stops converting where drawn, so
        // it no longer reaches into this layer.
        player_->setFrameHandler({});
        player_->setReadyForDisplayHandler({});
        player_->setConvertsWhereDrawn(false);
    }
    player_ = std::move(player);
    if (player_) {
        // The player outlives neither handler: both are removed above before it is let go.
        const std::weak_ptr<Layer> weak = weak_from_this();
        player_->setFrameHandler([weak] {
            if (auto layer = weak.lock())
                layer->markChanged();
        });
        // `this` is used only after the weak lock succeeds, that is, while the layer is alive.
        player_->setReadyForDisplayHandler([this, weak] {
            if (auto layer = weak.lock())
                readinessChanged();
        });
        // The compositor converts a frame straight into the picture it draws (RasterCompositor::drawPlayer).
        player_->setConvertsWhereDrawn(true);
        // A new player gets the current size and gravity at once; an empty pixel size sends
        // nothing until a frame is set.
        updateOutput();
    }
    markChanged();
}

void PlayerLayer::setVideoGravity(media::VideoGravity gravity)
{
    if (gravity == gravity_)
        return;
    gravity_ = gravity;
    updateOutput();
    markChanged();
}

void PlayerLayer::setFrame(const QRectF& frame)
{
    Layer::setFrame(frame);
    // Example: a frame 100.4 × 50 at scale 2 gives lround(200.8) × 100 = 201 × 100 pixels.
    setPixelSize(QSize(static_cast<int>(std::lround(frame.width() * contentsScale())),
                       static_cast<int>(std::lround(frame.height() * contentsScale()))));
}

void PlayerLayer::setContentsScale(double scale)
{
    Layer::setContentsScale(scale);
    // Recomputes the pixel size from the unchanged frame at the new scale.
    setFrame(frame());
}

void PlayerLayer::setPixelSize(QSize size)
{
    if (size == pixelSize_)
        return;
    pixelSize_ = size;
    updateOutput();
}

void PlayerLayer::updateOutput()
{
    if (player_ && !pixelSize_.isEmpty())
        player_->setVideoOutput(pixelSize_, gravity_);
}

std::unique_ptr<ObserverToken> PlayerLayer::observeReadyForDisplay(std::function<void()> handler, bool initial)
{
    auto observer = std::make_shared<std::function<void()>>(std::move(handler));
    // One observer at a time: a new call replaces the previous one.
    readyObserver_ = observer;
    const std::weak_ptr<Layer> weak = weak_from_this();
    auto token = std::make_unique<ObserverToken>([this, weak, observer] {
        // A token clears the observer only while it is still its own, so an older token destroyed
        // late leaves a newer observer in place.
        if (auto layer = weak.lock(); layer && readyObserver_ == observer)
            readyObserver_.reset();
    });
    if (initial)
        (*observer)();
    return token;
}

void PlayerLayer::readinessChanged()
{
    // A copy of the pointer keeps the handler alive even if it replaces or drops the observer
    // while it runs.
    if (auto observer = readyObserver_)
        (*observer)();
}

} // namespace dp
