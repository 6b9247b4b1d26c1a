#pragma once

#include "platform/compositor/Layer.h"
#include "platform/compositor/ObserverToken.h"
#include "platform/media/QueuePlayer.h"

#include <QSize>
#include <functional>
#include <memory>

namespace dp {

// Shows a player's current frame. It tells the player the pixel size it covers (frame × contents scale) and how
// the video fills it, leaves the conversion of its frames to the drawing, has itself drawn again whenever the
// player has a new frame, and reports readiness.
class PlayerLayer final : public Layer {
public:
    static std::shared_ptr<PlayerLayer> make(AnimationClock& clock);
    ~PlayerLayer() override;

    const std::shared_ptr<media::QueuePlayer>& player() const { return player_; }
    // Attaches a player (null detaches the current one).
    void setPlayer(std::shared_ptr<media::QueuePlayer> player);
    media::VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(media::VideoGravity gravity);
    void setFrame(const QRectF& frame) override;
    void setContentsScale(double scale) override;
    // The pixel size the player is told; the compositor corrects it when it draws the layer at another size.
    QSize pixelSize() const { return pixelSize_; }
    void setPixelSize(QSize size);

    bool isReadyForDisplay() const { return player_ && player_->isReadyForDisplay(); }
    // Calls `handler` whenever readiness changes, and at once first when `initial` is set.
    std::unique_ptr<ObserverToken> observeReadyForDisplay(std::function<void()> handler, bool initial);

private:
    explicit PlayerLayer(AnimationClock& clock) : Layer(clock, LayerKind::player) {}
    void updateOutput();
    void readinessChanged();

    std::shared_ptr<media::QueuePlayer> player_;
    media::VideoGravity gravity_ = media::VideoGravity::resizeAspect;
    QSize pixelSize_;
    std::shared_ptr<std::function<void()>> readyObserver_;
};

} // namespace dp
