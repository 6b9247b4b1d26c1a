#pragma once

#include "platform/compositor/Animation.h"

#include <QColor>
#include <QRectF>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dp {

class AnimationClock;
class TransactionGroup;

enum class LayerKind { plain, radialGradient, text, player };

// A rectangle of the picture with its own opacity and background colour, and sublayers drawn over it in order.
// Frames are in the superlayer's coordinates with the origin at the bottom left. Each property has a model value
// (what was set) and a presentation value (what is on screen now, while an animation runs). Main thread only.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    static std::shared_ptr<Layer> make(AnimationClock& clock);
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    LayerKind kind() const { return kind_; }
    AnimationClock& clock() const { return clock_; }

    QRectF frame() const { return frame_; }
    virtual void setFrame(const QRectF& frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), frame_.size()); }

    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& colour);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    double contentsScale() const { return contentsScale_; }
    virtual void setContentsScale(double scale);

    // --- tree
    void addSublayer(const std::shared_ptr<Layer>& layer); // topmost
    void removeFromSuperlayer();
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    Layer* superlayer() const { return superlayer_; }

    // --- explicit animations; adding one under a key replaces the animation under that key
    void addAnimation(const std::string& key, const BasicAnimation& animation);
    void removeAnimation(const std::string& key);
    const BasicAnimation* animation(const std::string& key) const;
    bool hasAnimations() const { return !animations_.empty(); }
    std::vector<std::string> animationKeys() const;

    // --- what is on screen now
    double presentationOpacity() const;
    QColor presentationBackgroundColor() const;

    // A root layer's handler runs whenever anything in its tree changed and needs drawing again.
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }
    void markChanged();
    // Ends the animations that are over at `time` (called by the clock).
    void endAnimationsOverAt(double time);

protected:
    Layer(AnimationClock& clock, LayerKind kind);

    // The presentation value of a property, from the model value and the animations running on it.
    AnimatedValue presentationValue(AnimatedProperty property, const AnimatedValue& model) const;
    // Sets a model value through this, so that an open transaction can animate the change.
    void changeAnimatable(AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to);

private:
    struct Running {
        BasicAnimation animation;
        double beginTime = 0;
        std::vector<std::shared_ptr<TransactionGroup>> groups;
    };
    void insertAnimation(const std::string& key, Running running);
    // Moves the animation under `key`, if any, out of the layer into `ended`.
    void takeAnimation(const std::string& key, std::vector<Running>& ended);
    static void finish(std::vector<Running>& ended);

    AnimationClock& clock_;
    LayerKind kind_;
    QRectF frame_;
    double opacity_ = 1.0;
    QColor background_ = QColor(0, 0, 0, 0);
    bool hidden_ = false;
    bool masksToBounds_ = false;
    double contentsScale_ = 1.0;
    Layer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::vector<std::pair<std::string, Running>> animations_; // in the order they were added
    std::function<void()> changeHandler_;
};

} // namespace dp
