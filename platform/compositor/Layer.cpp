/*
 * Holds each layer's model values, its place in the tree and its running animations, and derives
 * presentation values from them. Animatable setters read the on-screen value first and pass it to
 * changeAnimatable, which adds an implicit animation while a transaction is open. Every change
 * walks to the root's handler. Each animation records its begin time and the open transaction
 * groups. When it is replaced, removed, over at a tick or dropped with the layer, finish tells
 * those groups it ended.
 */
#include "platform/compositor/Layer.h"

#include "platform/compositor/AnimationClock.h"
#include "platform/compositor/Transaction.h"

#include <algorithm>

namespace dp {

namespace {
// Times are sums of steps; an animation counts as over a hair before its exact end so that rounding in those
// sums never leaves it running for one more tick.
constexpr double timeEpsilon = 1e-9;
} // namespace

std::shared_ptr<Layer> Layer::make(AnimationClock& clock)
{
    return std::shared_ptr<Layer>(new Layer(clock, LayerKind::plain));
}

Layer::Layer(AnimationClock& clock, LayerKind kind) : clock_(clock), kind_(kind) {}

// Sublayers may outlive this layer through other owners, so their back pointers are cleared.
// Running animations are still reported as ended, which keeps the groups' start and end calls
// balanced.
Layer::~Layer()
{
    for (const auto& sublayer : sublayers_)
        sublayer->superlayer_ = nullptr;
    std::vector<Running> ended;
    for (auto& [key, running] : animations_)
        ended.push_back(std::move(running));
    animations_.clear();
    finish(ended);
}

void Layer::setFrame(const QRectF& frame)
{
    if (frame == frame_)
        return;
    frame_ = frame;
    markChanged();
}

void Layer::setOpacity(double opacity)
{
    // This is read before the model changes, so an animation caught midway restarts from what is
    // on screen.
    const double from = presentationOpacity();
    opacity_ = opacity;
    changeAnimatable(AnimatedProperty::opacity, from, opacity);
}

void Layer::setBackgroundColor(const QColor& colour)
{
    const QColor from = presentationBackgroundColor();
    background_ = colour;
    changeAnimatable(AnimatedProperty::backgroundColor, from, colour);
}

void Layer::setHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    markChanged();
}

void Layer::setMasksToBounds(bool masks)
{
    masksToBounds_ = masks;
    markChanged();
}

void Layer::setContentsScale(double scale)
{
    if (scale == contentsScale_)
        return;
    contentsScale_ = scale;
    markChanged();
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer)
{
    if (!layer || layer.get() == this)
        return;
    // This is a copy because `layer` may refer into the old parent's sublayers_, which
    // removeFromSuperlayer erases.
    const auto keep = layer;
    layer->removeFromSuperlayer();
    layer->superlayer_ = this;
    sublayers_.push_back(layer);
    markChanged();
}

void Layer::removeFromSuperlayer()
{
    Layer* parent = superlayer_;
    if (!parent)
        return;
    // The parent's list may hold the last owner. Without this copy, the erase below would destroy
    // this layer while it is still running.
    const auto keep = shared_from_this();
    superlayer_ = nullptr;
    auto& siblings = parent->sublayers_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [this](const std::shared_ptr<Layer>& layer) { return layer.get() == this; }),
                   siblings.end());
    // The parent reports the change because this layer, now cut off, would reach only its own
    // handler.
    parent->markChanged();
}

void Layer::markChanged()
{
    Layer* layer = this;
    while (layer->superlayer_)
        layer = layer->superlayer_;
    if (layer->changeHandler_)
        layer->changeHandler_();
}

void Layer::changeAnimatable(AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to)
{
    // An animation is added only when a transaction allows actions and the value really changes.
    // For example, setOpacity(0.5) on an opaque layer in a 0.25 s transaction animates 1 → 0.5.
    if (const auto settings = clock_.implicitAnimation(); settings && from != to) {
        BasicAnimation animation;
        animation.property = property;
        animation.from = from;
        animation.to = to;
        animation.duration = settings->duration;
        animation.timing = settings->timing;
        // There is one key per property, so a second change replaces the first.
        addAnimation(implicitAnimationKey(property), animation);
    }
    markChanged();
}

void Layer::addAnimation(const std::string& key, const BasicAnimation& animation)
{
    Running running;
    running.animation = animation;
    running.beginTime = clock_.now();
    // The animation belongs to every open transaction. The start is reported here and the end in
    // finish.
    running.groups = clock_.openGroups();
    for (const auto& group : running.groups)
        group->animationStarted();
    insertAnimation(key, std::move(running));
}

void Layer::takeAnimation(const std::string& key, std::vector<Running>& ended)
{
    for (auto it = animations_.begin(); it != animations_.end(); ++it) {
        if (it->first == key) {
            ended.push_back(std::move(it->second));
            animations_.erase(it);
            return;
        }
    }
}

void Layer::insertAnimation(const std::string& key, Running running)
{
    // This needs shared_ptr ownership. The copy keeps the layer alive through the clock call and
    // the group calls in finish.
    const auto keep = shared_from_this();
    std::vector<Running> ended;
    takeAnimation(key, ended);
    // The replaced animation ends only after the new one is in place, so a group shared by both
    // sees the start before the end.
    animations_.emplace_back(key, std::move(running));
    clock_.layerStartedAnimating(keep);
    markChanged();
    finish(ended);
}

void Layer::removeAnimation(const std::string& key)
{
    const auto keep = shared_from_this();
    std::vector<Running> ended;
    takeAnimation(key, ended);
    if (ended.empty())
        return;
    markChanged();
    finish(ended);
}

const BasicAnimation* Layer::animation(const std::string& key) const
{
    for (const auto& [name, running] : animations_)
        if (name == key)
            return &running.animation;
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : animations_)
        keys.push_back(entry.first);
    return keys;
}

void Layer::endAnimationsOverAt(double time)
{
    const auto keep = shared_from_this();
    std::vector<Running> ended;
    for (auto it = animations_.begin(); it != animations_.end();) {
        // For example, an animation begun at 1000 with a duration of 0.25 ends at the first tick
        // at or after 1000.25 minus epsilon.
        if (time >= it->second.beginTime + it->second.animation.duration - timeEpsilon) {
            ended.push_back(std::move(it->second));
            it = animations_.erase(it);
        } else {
            ++it;
        }
    }
    if (ended.empty())
        return;
    markChanged();
    finish(ended);
}

void Layer::finish(std::vector<Running>& ended)
{
    for (auto& running : ended)
        for (const auto& group : running.groups)
            group->animationEnded();
}

AnimatedValue Layer::presentationValue(AnimatedProperty property, const AnimatedValue& model) const
{
    const double time = clock_.now();
    AnimatedValue value = model;
    // The list keeps the order in which animations were added, so the latest still-running
    // animation on a property wins. An animation that is over but not yet ended by a tick is
    // ignored.
    for (const auto& [key, running] : animations_) {
        const BasicAnimation& animation = running.animation;
        if (animation.property != property)
            continue;
        const double elapsed = time - running.beginTime;
        if (elapsed >= animation.duration - timeEpsilon)
            continue;
        // For example, 0.1 s into 0.25 s gives progress 0.4, which then goes through the timing
        // curve.
        const double progress = animation.duration > 0 ? elapsed / animation.duration : 1.0;
        value = interpolate(animation.from, animation.to, applyTiming(animation.timing, progress));
    }
    return value;
}

double Layer::presentationOpacity() const
{
    return std::get<double>(presentationValue(AnimatedProperty::opacity, opacity_));
}

QColor Layer::presentationBackgroundColor() const
{
    return std::get<QColor>(presentationValue(AnimatedProperty::backgroundColor, background_));
}

} // namespace dp
