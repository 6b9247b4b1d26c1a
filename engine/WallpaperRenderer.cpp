/*
 * Builds and drives one screen's wallpaper window. create wires the host's layout hook and the
 * window's occlusion observer through weak references. The constructor builds the fixed layer
 * stack under a root that the host draws. Later calls restyle the overlays, set the clock text and
 * pass occlusion on to updatePlayback. Layer changes are grouped in Transactions on the renderer's
 * animation clock, and most of them disable actions so the change lands at once. close and the
 * destructor tear down the current and retiring player generations before the host lets go of the
 * window.
 */
#include "engine/WallpaperRenderer.h"

#include "platform/foundation/DateFormats.h"

#include <algorithm>
#include <cmath>

namespace dp {

std::shared_ptr<WallpaperRenderer> WallpaperRenderer::create(const ScreenInfo& screen,
                                                             const RendererEnvironment& environment)
{
    std::shared_ptr<WallpaperRenderer> renderer(new WallpaperRenderer(screen, environment));
    // The host belongs to the renderer, so a strong capture in its hook would form a reference
    // cycle. With a weak one, a call after destruction does nothing.
    const std::weak_ptr<WallpaperRenderer> weak = renderer;
    renderer->host->onLayout = [weak](const QRectF& bounds) {
        if (auto self = weak.lock())
            self->layoutLayers(bounds);
    };
    // Runs layoutLayers now, through the hook just set, so every layer has a frame before the
    // window is placed.
    renderer->host->layout();
    renderer->window->setFrame(screen.frame, true);
    renderer->window->orderBack();
    // The starting state is read directly; occlusionChanged refreshes both values later.
    renderer->isVisible = renderer->window->isVisible();
    renderer->desktopDrawnOver = renderer->window->desktopDrawnOver();
    renderer->occlusionObserver = renderer->window->observeOcclusion([weak] {
        if (auto self = weak.lock())
            self->occlusionChanged();
    });
    return renderer;
}

WallpaperRenderer::WallpaperRenderer(const ScreenInfo& screen, const RendererEnvironment& environment)
    : displayID(screen.displayID),
      window(environment.windows.makeWindow(screen)),
      stage(Layer::make(environment.clock)),
      backdrop(Layer::make(environment.clock)),
      videoContainer(Layer::make(environment.clock)),
      vignetteLayer(GradientLayer::make(environment.clock)),
      tintLayer(Layer::make(environment.clock)),
      dimLayer(Layer::make(environment.clock)),
      clockContainer(Layer::make(environment.clock)),
      clockTime(TextLayer::make(environment.clock)),
      clockDate(TextLayer::make(environment.clock)),
      clock_(environment.clock),
      scheduler_(environment.scheduler),
      media_(environment.media),
      dateFormats_(environment.dateFormats ? *environment.dateFormats : DateFormats::shared())
{
    // Built in the body because it needs the constructed window, and buildLayers needs the host to
    // attach the root.
    host = std::make_unique<WallpaperHostView>(*window);
    buildLayers(screen.backingScale);
}

WallpaperRenderer::~WallpaperRenderer()
{
    // Occlusion callbacks are stopped before the slots and the host go away.
    occlusionObserver.reset();
    if (slot)
        slot->teardown();
    for (const auto& old : retiring)
        old->teardown();
    // The host detaches its handlers here, while the window it points at still exists.
    host.reset();
}

void WallpaperRenderer::buildLayers(double scale)
{
    Transaction transaction(clock_);
    transaction.setDisableActions(true);
    root_ = Layer::make(clock_);
    host->setLayer(root_);

    // The stage starts transparent. The first reveal fades it in, and applyLook sets its opacity
    // only once stageShown is true.
    stage->setOpacity(0);
    stage->setMasksToBounds(true);
    root_->addSublayer(stage);

    backdrop->setBackgroundColor(Qt::black);
    stage->addSublayer(backdrop);

    stage->addSublayer(videoContainer);

    vignetteLayer->setStartPoint(QPointF(0.5, 0.5));
    // The gradient runs from the centre out past the corner; all three stops stay clear until
    // applyLook gives them alpha.
    vignetteLayer->setEndPoint(QPointF(1.08, 1.08));
    vignetteLayer->setLocations({0, 0.55, 1});
    const QColor clear(0, 0, 0, 0);
    vignetteLayer->setColors({clear, clear, clear});
    stage->addSublayer(vignetteLayer);

    tintLayer->setBackgroundColor(clear);
    stage->addSublayer(tintLayer);

    dimLayer->setBackgroundColor(Qt::black);
    dimLayer->setOpacity(0);
    stage->addSublayer(dimLayer);

    for (const auto& text : {clockTime, clockDate}) {
        text->setContentsScale(scale);
        text->setAlignment(TextAlignment::right);
        text->setForegroundColor(Qt::white);
        text->setShadowColor(Qt::black);
        text->setShadowOpacity(0.45);
        text->setShadowRadius(12);
        text->setShadowOffset(QPointF(0, 0));
        text->setTruncates(false);
        clockContainer->addSublayer(text);
    }
    clockTime->setFontWeight(QFont::Thin);
    clockTime->setFontSize(96);
    clockDate->setFontWeight(QFont::Medium);
    clockDate->setFontSize(22);
    clockDate->setOpacity(0.85);

    // The clock starts hidden.
    clockContainer->setHidden(true);
    stage->addSublayer(clockContainer);
}

void WallpaperRenderer::layoutLayers(const QRectF& bounds)
{
    Transaction transaction(clock_);
    transaction.setDisableActions(true);
    // vignetteLayer is converted to shared_ptr<Layer> so the braced list has a single element
    // type.
    for (const auto& layer : {stage, backdrop, videoContainer, std::shared_ptr<Layer>(vignetteLayer), tintLayer,
                              dimLayer, clockContainer})
        layer->setFrame(bounds);
    // Every player layer in the container gets the same frame, including those of retiring
    // generations.
    const auto players = videoContainer->sublayers();
    for (const auto& player : players)
        player->setFrame(bounds);

    // Width is capped at 620 with 56 points kept clear on each side. bottom() is the largest y,
    // the top edge here. For bounds 1440 wide at x 0: width 620, left 764, and the time spans 90
    // to 206 points below the top.
    const double width = std::min(620.0, bounds.width() - 112);
    const double left = bounds.right() - 56 - width;
    clockTime->setFrame(QRectF(left, bounds.bottom() - 206, width, 116));
    clockDate->setFrame(QRectF(left, bounds.bottom() - 234, width - 6, 30));
}

void WallpaperRenderer::applyLook(const OverlayLook& newLook, bool animated)
{
    look = newLook;
    Transaction transaction(clock_);
    // Animated looks change over 0.35 s; otherwise every change is immediate.
    transaction.setDisableActions(!animated);
    transaction.setAnimationDuration(animated ? 0.35 : 0);

    // NaN counts as 0, anything else is clamped to 0–1. A vignette of 0.5 gives stop alphas 0,
    // 0.125 and 0.46.
    const double v = std::isnan(look.vignette) ? 0.0 : std::clamp(look.vignette, 0.0, 1.0);
    vignetteLayer->setColors({QColor(0, 0, 0, 0), QColor::fromRgbF(0, 0, 0, static_cast<float>(0.25 * v)),
                              QColor::fromRgbF(0, 0, 0, static_cast<float>(0.92 * v))});

    QColor tint = look.tint;
    tint.setAlphaF(static_cast<float>(std::isnan(look.tintAlpha) ? 0.0 : std::clamp(look.tintAlpha, 0.0, 1.0)));
    tintLayer->setBackgroundColor(tint);

    dimLayer->setOpacity(dimOpacity());

    // Before the first reveal the stage stays at 0, so a look change cannot show it early.
    if (stageShown)
        stage->setOpacity(look.stageOpacity());
    transaction.commit();
}

void WallpaperRenderer::setGravity(media::VideoGravity newGravity)
{
    gravity = newGravity;
    // Only the current generation's layer is updated; retiring layers keep their gravity.
    if (slot)
        slot->layer->setVideoGravity(newGravity);
}

void WallpaperRenderer::updateClock()
{
    if (!showsClock)
        return;
    const Date now = scheduler_.now();
    const QString time = dateFormats_.clockTime(now);
    const QString date = dateFormats_.clockDate(now);
    Transaction transaction(clock_);
    transaction.setDisableActions(true);
    clockTime->setString(time);
    clockDate->setString(date);
}

void WallpaperRenderer::fadeOpacity(Layer& layer, float target, double duration)
{
    // Starting from the presentation value lets a fade that interrupts another continue from what
    // is on screen.
    const double start = layer.presentationOpacity();
    {
        // The model value changes at once; only the explicit fade below animates it.
        Transaction immediate(clock_);
        immediate.setDisableActions(true);
        layer.setOpacity(target);
    }
    // Durations of 0.01 s or less jump: the model already holds the target, and any running "fade"
    // is removed.
    if (duration > 0.01) {
        BasicAnimation fade;
        fade.property = AnimatedProperty::opacity;
        fade.from = start;
        fade.to = static_cast<double>(target);
        fade.duration = duration;
        fade.timing = TimingFunction::easeInEaseOut;
        layer.addAnimation("fade", fade);
    } else {
        layer.removeAnimation("fade");
    }
}

void WallpaperRenderer::occlusionChanged()
{
    isVisible = window->isVisible();
    std::optional<QString> drawnOver = window->desktopDrawnOver();
    // Only a new or different program name counts. nullopt to a name fires, the same name again
    // does not, and the name going away does not.
    const bool newlyDrawnOver = drawnOver && drawnOver != desktopDrawnOver;
    desktopDrawnOver = std::move(drawnOver);
    // Playback is paused before the callback runs.
    updatePlayback();
    if (newlyDrawnOver && onDesktopDrawnOver)
        onDesktopDrawnOver(*desktopDrawnOver);
}

void WallpaperRenderer::close()
{
    if (slot)
        slot->teardown();
    slot.reset();
    // retiring is emptied before teardown, so the destructor later finds nothing left in it.
    const auto old = std::exchange(retiring, {});
    for (const auto& generation : old)
        generation->teardown();
    window->orderOut();
    host->detach();
    window->close();
}

} // namespace dp
