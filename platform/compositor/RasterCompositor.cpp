/*
 * Draws a layer tree into a QImage on the CPU. compose lays down the ground (a picture behind,
 * transparency or black) unless the root covers the picture opaquely, then drawLayer walks the
 * tree: opaque layers and leaves are drawn in place, translucent groups are drawn into a buffer
 * per nesting depth and blended, and one translucent layer over the ground is drawn in place with
 * the ground laid back over it. Among a layer's sublayers, everything under the topmost opaque
 * covering one is skipped, and runs of full-cover overlays (a black radial vignette, flat colours)
 * are fused into one pixel pass, together with a player's frame beneath them when possible. Text
 * pictures are cached per layer.
 */
#include "platform/compositor/RasterCompositor.h"

#include "platform/compositor/GradientLayer.h"
#include "platform/compositor/Layer.h"
#include "platform/compositor/PlayerLayer.h"
#include "platform/compositor/TextLayer.h"
#include "platform/foundation/StepLog.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dp {

namespace {

// Opacity at or above this counts as opaque; below `invisible` a layer is not drawn at all.
constexpr double opaqueEnough = 0.999;
constexpr double invisible = 0.001;

// Rounds each edge to the nearest pixel; right and bottom take one off because QRect's are
// inclusive. Example: left 0.4 and width 10.2 give left 0 and right lround(10.6) − 1 = 10, a width
// of 11.
QRect pixelRect(const QRectF& rect)
{
    return QRect(QPoint(static_cast<int>(std::lround(rect.left())), static_cast<int>(std::lround(rect.top()))),
                 QPoint(static_cast<int>(std::lround(rect.right())) - 1,
                        static_cast<int>(std::lround(rect.bottom())) - 1));
}

// A layer's rectangle in device pixels (origin top left) from its superlayer's; frames have their origin at the
// bottom left of the superlayer.
QRectF deviceRect(const Layer& layer, const QRectF& parentRect, double scale)
{
    // Example: parent rect (0, 0, 100 × 200), frame (10, 20, 30 × 40), scale 2 give x 20, y 200 −
    // 60 × 2 = 80, size 60 × 80.
    const QRectF frame = layer.frame();
    return QRectF(parentRect.left() + frame.x() * scale, parentRect.bottom() - (frame.y() + frame.height()) * scale,
                  frame.width() * scale, frame.height() * scale);
}

// Nothing of the layer or its sublayers shows.
bool drawsNothing(const Layer& layer)
{
    // Any kind but plain, or a visible background, counts as drawing; a plain layer with neither
    // draws nothing when all its sublayers draw nothing, which holds at once when it has none.
    if (layer.isHidden() || layer.presentationOpacity() < invisible)
        return true;
    if (layer.kind() != LayerKind::plain || layer.presentationBackgroundColor().alpha() > 0)
        return false;
    return std::all_of(layer.sublayers().begin(), layer.sublayers().end(),
                       [](const std::shared_ptr<Layer>& sublayer) { return drawsNothing(*sublayer); });
}

bool coversSuperlayer(const Layer& layer)
{
    const Layer* parent = layer.superlayer();
    // The test for joining an overlay run: the frame must equal the superlayer's bounds exactly,
    // with no sublayers of its own.
    return parent && layer.frame() == parent->bounds() && layer.sublayers().empty() && !layer.isHidden();
}

} // namespace

// The target, its raw bytes for the fused pixel passes, a painter on it and the current clip;
// `clip` mirrors the painter's clip so those passes keep to it too.
struct RasterCompositor::Canvas {
    QImage& image;
    uchar* bits;
    QPainter painter;
    QRect clip;
    // What the picture shows before anything is drawn: `groundImage` over `groundRect`, or when null transparency
    // (with alpha) or black; and the translucent layer that may be drawn straight over it.
    const QImage* groundImage = nullptr;
    QRectF groundRect;
    const Layer* overGround = nullptr;

    Canvas(QImage& target, uchar* firstByte) : image(target), bits(firstByte), painter(&target), clip(target.rect()) {}

    void clipTo(const QRect& area)
    {
        clip = area;
        // A clip of the whole picture turns clipping off rather than setting an equal rectangle.
        if (clip == image.rect())
            painter.setClipping(false);
        else
            painter.setClipRect(clip);
    }
};

bool RasterCompositor::wouldDrawOnlyTheGroundAgain(const Layer& root, QSize size) const
{
    // True only when the last compose drew nothing but the ground, at this size, and the tree
    // still draws nothing.
    return groundOnlySize_.isValid() && groundOnlySize_ == size && drawsNothing(root);
}

void RasterCompositor::compose(Layer& root, QImage& target, double scale, const QImage& behind)
{
    ++frames_;
    // An invalid size marks a frame in which the tree drew something; the step is logged only the
    // first such time.
    groundOnlySize_ = drawsNothing(root) ? target.size() : QSize();
    if (!groundOnlySize_.isValid() && !drewTheTree_) {
        drewTheTree_ = true;
        logStep("first-picture-composed");
    }
    scale_ = scale;
    // Drops cached text pictures of layers that no longer exist; erase returns the following
    // entry.
    for (auto it = texts_.begin(); it != texts_.end();)
        it = it->second.layer.expired() ? texts_.erase(it) : std::next(it);

    uchar* bits = target.bits();
    const QRectF whole(QPointF(0, 0), QSizeF(target.size()));
    const QRectF rootRect = deviceRect(root, whole, scale);
    Canvas canvas(target, bits);
    // The ground is needed unless the root is opaque and covers the whole picture.
    if (!coversOpaquely(root, rootRect) || !rootRect.contains(whole)) {
        canvas.groundImage = behind.isNull() ? nullptr : &behind;
        canvas.groundRect = whole;
        canvas.overGround = firstDrawnOverGround(root, rootRect);
        // A layer drawn over the ground that covers the whole picture brings the ground back itself.
        if (!canvas.overGround || !pixelRect(deviceRect(*canvas.overGround, rootRect, scale)).contains(target.rect())) {
            // Source replaces what the target held, alpha included, instead of blending over it.
            canvas.painter.setCompositionMode(QPainter::CompositionMode_Source);
            if (!behind.isNull())
                canvas.painter.drawImage(whole, behind);
            else
                canvas.painter.fillRect(whole, target.hasAlphaChannel() ? QColor(Qt::transparent) : QColor(Qt::black));
            canvas.painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    drawLayer(root, canvas, whole);
}

// The root's first visible sublayer, when it is translucent and yet opaque at full opacity (an opaque sublayer
// covers it) and nothing is drawn before it: such a layer can be drawn straight onto the ground.
const Layer* RasterCompositor::firstDrawnOverGround(Layer& root, const QRectF& rootRect) const
{
    // The root must add nothing of its own (opaque, plain, no background) so that nothing is drawn
    // before the sublayer.
    if (root.isHidden() || root.presentationOpacity() < opaqueEnough || root.kind() != LayerKind::plain ||
        root.presentationBackgroundColor().alpha() > 0)
        return nullptr;
    for (const auto& sublayer : root.sublayers()) {
        // Skipped sublayers draw nothing, so they do not count as drawn before.
        if (sublayer->isHidden() || sublayer->presentationOpacity() < invisible)
            continue;
        // An opaque sublayer needs no trick and a leaf is drawn directly; only a translucent one
        // with sublayers qualifies.
        if (sublayer->presentationOpacity() >= opaqueEnough || sublayer->sublayers().empty())
            return nullptr;
        // Only the first visible sublayer is considered, and only when one of its own sublayers
        // covers it opaquely.
        return topmostCoveringSublayer(*sublayer, deviceRect(*sublayer, rootRect, scale_)) ? sublayer.get() : nullptr;
    }
    return nullptr;
}

void RasterCompositor::drawLayer(Layer& layer, Canvas& canvas, const QRectF& parentRect)
{
    if (layer.isHidden())
        return;
    // Clamped so animated values beyond 0…1 neither draw negatively nor exceed full opacity.
    const double opacity = std::clamp(layer.presentationOpacity(), 0.0, 1.0);
    if (opacity < invisible)
        return;
    const QRectF rect = deviceRect(layer, parentRect, scale_);
    // Opaque layers and leaves need no group: a leaf's content takes the opacity directly.
    if (opacity >= opaqueEnough || layer.sublayers().empty()) {
        drawContentAndSublayers(layer, canvas, rect, opacity);
        return;
    }
    if (&layer == canvas.overGround) {
        drawOverGround(layer, canvas, rect, opacity);
        return;
    }
    // A translucent layer with sublayers is drawn as one picture, then blended.
    const QRect area = pixelRect(rect) & canvas.clip;
    if (area.isEmpty())
        return;
    // Each nesting depth has its own buffer, so a nested group does not overwrite the one being
    // filled around it.
    QImage& buffer = groupBuffer(groupDepth_, area.size());
    buffer.fill(Qt::transparent);
    {
        ++groupDepth_;
        Canvas group(buffer, buffer.bits());
        // Drawn at full opacity and blended once below, so overlapping sublayers do not show
        // through one another.
        drawContentAndSublayers(layer, group, rect.translated(-area.topLeft()), 1.0);
        --groupDepth_;
    }
    canvas.painter.setOpacity(opacity);
    // Only the area's part of the buffer is blended; the buffer may be larger from an earlier
    // frame.
    canvas.painter.drawImage(area.topLeft(), buffer, QRect(QPoint(0, 0), area.size()));
    canvas.painter.setOpacity(1.0);
}

// Blending an opaque picture G over the ground B at opacity a gives a·G + (1 − a)·B: G is drawn in place and the
// ground laid back over it at 1 − a, which needs no picture of its own (a translucent wallpaper costs no more
// than an opaque one).
void RasterCompositor::drawOverGround(Layer& layer, Canvas& canvas, const QRectF& rect, double opacity)
{
    const QRect area = pixelRect(rect) & canvas.clip;
    if (area.isEmpty())
        return;
    const QRect savedClip = canvas.clip;
    // The clip keeps the ground from being laid back outside this layer.
    canvas.clipTo(area);
    drawContentAndSublayers(layer, canvas, rect, 1.0);
    if (canvas.groundImage) {
        // Example: at opacity 0.7 the ground goes over G at 0.3, giving 0.7·G + 0.3·B.
        canvas.painter.setOpacity(1 - opacity);
        canvas.painter.drawImage(canvas.groundRect, *canvas.groundImage);
        canvas.painter.setOpacity(1.0);
    } else if (canvas.image.hasAlphaChannel()) {
        // With a transparent ground, DestinationIn scales the drawn pixels by a: a·G + (1 − a)·0.
        canvas.painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        canvas.painter.fillRect(area, QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity)));
        canvas.painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        // With a black ground, black at 1 − a over G gives a·G.
        canvas.painter.fillRect(area, QColor::fromRgbF(0, 0, 0, static_cast<float>(1 - opacity)));
    }
    canvas.clipTo(savedClip);
}

QImage& RasterCompositor::groupBuffer(std::size_t depth, QSize size)
{
    // Buffers only grow: expandedTo keeps each side at the larger of old and new, so 100 × 50
    // asked for 60 × 80 becomes 100 × 80.
    if (groupBuffers_.size() <= depth)
        groupBuffers_.resize(depth + 1);
    QImage& buffer = groupBuffers_[depth];
    if (buffer.width() < size.width() || buffer.height() < size.height())
        buffer = QImage(size.expandedTo(buffer.size()), QImage::Format_ARGB32_Premultiplied);
    return buffer;
}

bool RasterCompositor::coversOpaquely(const Layer& layer, const QRectF& rect) const
{
    // An empty rectangle covers nothing.
    if (layer.isHidden() || layer.presentationOpacity() < opaqueEnough || rect.isEmpty())
        return false;
    if (layer.presentationBackgroundColor().alpha() == 255)
        return true;
    // A player covers only with a frame that is opaque (unconverted, or without alpha), placed at
    // its origin filling its own size, and within a pixel of the layer's size.
    if (layer.kind() == LayerKind::player) {
        const auto& player = static_cast<const PlayerLayer&>(layer).player();
        const auto frame = player ? player->currentFrame() : nullptr;
        const QSize size = frame ? frame->size() : QSize();
        return frame && (frame->unconverted || !frame->image.hasAlphaChannel()) &&
               frame->placement.topLeft() == QPoint(0, 0) && frame->placement.size() == size &&
               std::abs(size.width() - rect.width()) < 1 && std::abs(size.height() - rect.height()) < 1;
    }
    return topmostCoveringSublayer(layer, rect).has_value();
}

// The index of the topmost sublayer that covers `layer` (at `rect`) opaquely.
std::optional<std::size_t> RasterCompositor::topmostCoveringSublayer(const Layer& layer, const QRectF& rect) const
{
    const auto& sublayers = layer.sublayers();
    // From the top down; a sublayer counts only when its frame equals the bounds, so it is tested
    // at the same device rectangle.
    for (std::size_t i = sublayers.size(); i-- > 0;) {
        if (sublayers[i]->frame() == layer.bounds() && coversOpaquely(*sublayers[i], rect))
            return i;
    }
    return std::nullopt;
}

void RasterCompositor::drawContentAndSublayers(Layer& layer, Canvas& canvas, const QRectF& rect, double opacity)
{
    const auto& sublayers = layer.sublayers();
    // Skip everything under the topmost sublayer that covers this layer opaquely.
    const std::optional<std::size_t> covering = topmostCoveringSublayer(layer, rect);
    // When a sublayer covers, this layer's content and every sublayer beneath it are skipped.
    // Example: sublayers a, b, c with c covering give first 2, and only c is drawn.
    const std::size_t first = covering.value_or(0);
    if (!covering)
        drawContent(layer, canvas, rect, opacity);
    if (sublayers.empty())
        return;

    const QRect savedClip = canvas.clip;
    // The mask clips the sublayers only; the content above was drawn before it.
    if (layer.masksToBounds())
        canvas.clipTo(canvas.clip & pixelRect(rect));
    // Sublayers may be added or removed while drawing runs nothing; iterate over a copy all the same.
    const std::vector<std::shared_ptr<Layer>> children(sublayers.begin() + static_cast<std::ptrdiff_t>(first),
                                                       sublayers.end());
    for (std::size_t i = 0; i < children.size();) {
        // Indices into the parent's sublayers are `first + i`, as the fused passes read the parent
        // directly. A fused overlay run is tried first, then a frame under overlays, then ordinary
        // drawing.
        if (const std::size_t fused = drawOverlayRun(layer, first + i, canvas, rect)) {
            i += fused;
            continue;
        }
        if (const std::size_t fused = drawFrameUnderOverlays(*children[i], layer, first + i + 1, canvas, rect)) {
            // One more for the frame's own layer.
            i += 1 + fused;
            continue;
        }
        drawLayer(*children[i], canvas, rect);
        ++i;
    }
    if (layer.masksToBounds())
        canvas.clipTo(savedClip);
}

std::size_t RasterCompositor::drawOverlayRun(Layer& parent, std::size_t first, Canvas& canvas, const QRectF& rect)
{
    FusedOverlay overlay;
    const std::size_t count = overlayRun(parent, first, rect, overlay);
    // The count is returned even when nothing is drawn, so overlays that add nothing (all alphas
    // zero) are still skipped.
    if (count > 0 && overlay.drawsSomething())
        overlay.apply(canvas.bits, canvas.image.bytesPerLine(), pixelRect(rect), canvas.clip);
    return count;
}

// A layer whose picture is a player's converted frame alone, covering it, followed by overlays: the frame is
// drawn and overlaid in one pass, instead of being copied into the picture and then overlaid there.
std::size_t RasterCompositor::drawFrameUnderOverlays(Layer& layer, Layer& parent, std::size_t overlaysFirst,
                                                     Canvas& canvas, const QRectF& parentRect)
{
    // At least one sublayer must follow to overlay the frame.
    if (overlaysFirst >= parent.sublayers().size())
        return 0;
    PlayerLayer* player = soleOpaquePlayer(layer, parentRect);
    if (!player)
        return 0;
    const QRect area = pixelRect(deviceRect(*player, parentRect, scale_));
    const auto frame = player->player()->currentFrame();
    // The frame is read as an opaque 32-bit picture of the rectangle's size, so it must be RGB32,
    // exactly that size and placed over the parent's whole rectangle.
    if (area != pixelRect(parentRect) || frame->image.format() != QImage::Format_RGB32 ||
        frame->image.size() != area.size())
        return 0;
    FusedOverlay overlay;
    const std::size_t count = overlayRun(parent, overlaysFirst, parentRect, overlay);
    if (count == 0 || !overlay.drawsSomething())
        return 0;
    // drawPlayer is bypassed, so the player is told its pixel size here.
    player->setPixelSize(area.size());
    overlay.apply(canvas.bits, canvas.image.bytesPerLine(), area, canvas.clip, frame->image.constBits(),
                  frame->image.bytesPerLine());
    return count;
}

// The player layer whose converted frame is all that `layer` shows, covering it opaquely.
PlayerLayer* RasterCompositor::soleOpaquePlayer(Layer& layer, const QRectF& parentRect) const
{
    if (layer.isHidden() || layer.presentationOpacity() < opaqueEnough)
        return nullptr;
    const QRectF rect = deviceRect(layer, parentRect, scale_);
    // A player layer qualifies only alone, covering opaquely and with a converted frame;
    // unconverted frames go to drawPlayer, which converts them into the picture.
    if (layer.kind() == LayerKind::player) {
        auto& player = static_cast<PlayerLayer&>(layer);
        if (!layer.sublayers().empty() || !coversOpaquely(layer, rect))
            return nullptr;
        const auto frame = player.player() ? player.player()->currentFrame() : nullptr;
        return frame && !frame->unconverted ? &player : nullptr;
    }
    const Layer* parent = layer.superlayer();
    // A plain layer must fill its superlayer, so its pixels are the parent's.
    if (layer.kind() != LayerKind::plain || (parent && layer.frame() != parent->bounds()))
        return nullptr;
    const auto& sublayers = layer.sublayers();
    const std::optional<std::size_t> covering = topmostCoveringSublayer(layer, rect);
    if (!covering)
        return nullptr;
    // Everything above the covering sublayer must draw nothing; the layer's own background lies
    // beneath it.
    for (std::size_t i = *covering + 1; i < sublayers.size(); ++i)
        if (!drawsNothing(*sublayers[i]))
            return nullptr;
    // The covering sublayer has the same rectangle, so the search goes down with this layer's.
    return soleOpaquePlayer(*sublayers[*covering], rect);
}

std::size_t RasterCompositor::overlayRun(Layer& parent, std::size_t first, const QRectF& rect, FusedOverlay& overlay)
{
    const auto& sublayers = parent.sublayers();
    const QImage* vignette = nullptr;
    bool vignetteSteady = false;
    std::size_t count = 0;
    // Consumes consecutive sublayers that cover the superlayer; the first one of another kind ends
    // the run.
    for (std::size_t i = first; i < sublayers.size(); ++i) {
        const Layer& layer = *sublayers[i];
        if (!coversSuperlayer(layer))
            break;
        const double opacity = std::clamp(layer.presentationOpacity(), 0.0, 1.0);
        // Only the run's first layer can be the vignette, matching the fused order: vignette
        // first, then flats.
        if (layer.kind() == LayerKind::radialGradient && count == 0) {
            const auto& gradient = static_cast<const GradientLayer&>(layer);
            const auto colours = gradient.presentationColors();
            // Only black or fully transparent colours make a pure darkening that the vignette
            // picture can stand for; any other gradient is drawn by drawContent.
            const bool black = std::all_of(colours.begin(), colours.end(), [](const QColor& c) {
                return c.alpha() == 0 || (c.red() == 0 && c.green() == 0 && c.blue() == 0);
            });
            if (!black)
                break;
            VignetteShape shape;
            shape.size = pixelRect(rect).size();
            shape.startPoint = gradient.startPoint();
            shape.endPoint = gradient.endPoint();
            shape.locations = gradient.locations();
            // Example: colour alphas 0, 0.5 and 0.8 at opacity 0.5 give strongest 0.4 and relative
            // alphas 0, 0.625, 1.
            double strongest = 0;
            for (const QColor& colour : colours)
                strongest = std::max(strongest, colour.alphaF() * opacity);
            for (const QColor& colour : colours) {
                // Rounded to 1/1024 so that a gradient whose strength alone changes finds its cached picture.
                const double relative = strongest > 0 ? colour.alphaF() * opacity / strongest : 0.0;
                shape.alphas.push_back(std::round(relative * 1024.0) / 1024.0);
            }
            // A gradient without strength or on an empty rectangle is still counted, but adds no
            // vignette.
            if (strongest > 0 && !shape.size.isEmpty()) {
                vignette = &vignettes_.image(shape);
                overlay.vignetteStrength = strongest;
                vignetteSteady = !layer.hasAnimations();
            }
        } else if (layer.kind() == LayerKind::plain) {
            QColor colour = layer.presentationBackgroundColor();
            colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
            // A flat without alpha is consumed but adds nothing.
            if (colour.alpha() > 0) {
                overlay.flats.push_back(colour);
                overlay.steadyFlats.push_back(!layer.hasAnimations()); // an idle dim fades: it is not folded
            }
        } else {
            break;
        }
        ++count;
    }
    overlay.vignette = vignette;
    // What stays as it is is folded into one precomputed layer, made once for as long as it stays.
    if (vignette && vignetteSteady)
        overlay.folded = &folds_.layer(overlay);
    return count;
}

void RasterCompositor::drawContent(Layer& layer, Canvas& canvas, const QRectF& rect, double opacity)
{
    QColor background = layer.presentationBackgroundColor();
    // The background goes down first, at the layer's opacity.
    if (background.alpha() > 0) {
        background.setAlphaF(static_cast<float>(background.alphaF() * opacity));
        canvas.painter.fillRect(pixelRect(rect), background);
    }
    switch (layer.kind()) {
    case LayerKind::plain:
        break;
    case LayerKind::radialGradient: {
        // Only reached for a gradient that does not cover its superlayer or is not black: drawn by QPainter.
        const auto& gradient = static_cast<const GradientLayer&>(layer);
        const auto colours = gradient.presentationColors();
        if (colours.empty())
            break;
        // The start point, in 0…1 of the layer with y upward, is the centre. Example: start (0.5,
        // 0.5) and end (1, 1) on 200 × 100 give centre (100, 50) and radii 100 and 50.
        const QPointF centre(gradient.startPoint().x() * rect.width(), (1 - gradient.startPoint().y()) * rect.height());
        const double radiusX = std::max(std::abs(gradient.endPoint().x() - gradient.startPoint().x()) * rect.width(), 1e-3);
        const double radiusY = std::max(std::abs(gradient.endPoint().y() - gradient.startPoint().y()) * rect.height(), 1e-3);
        // A unit gradient, stretched into the ellipse by the painter's scale; the radii are kept
        // at least 1e-3 so the scale is never zero.
        QRadialGradient brush(QPointF(0, 0), 1.0);
        const auto& locations = gradient.locations();
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // Missing locations are spread evenly: three colours take 0, 0.5 and 1.
            const double at = i < locations.size() ? locations[i]
                                                   : (colours.size() > 1 ? double(i) / double(colours.size() - 1) : 0);
            brush.setColorAt(std::clamp(at, 0.0, 1.0), colours[i]);
        }
        canvas.painter.save();
        canvas.painter.setOpacity(opacity);
        canvas.painter.setClipRect(pixelRect(rect) & canvas.clip);
        canvas.painter.translate(rect.topLeft() + centre);
        canvas.painter.scale(radiusX, radiusY);
        // In gradient units, far enough from the centre to cover the whole layer; the clip trims
        // the rest.
        const double extent = std::max(rect.width() / radiusX, rect.height() / radiusY) * 2 + 2;
        canvas.painter.fillRect(QRectF(-extent, -extent, 2 * extent, 2 * extent), brush);
        canvas.painter.restore();
        break;
    }
    case LayerKind::text:
        drawText(layer, canvas, rect, opacity);
        break;
    case LayerKind::player:
        drawPlayer(layer, canvas, rect, opacity);
        break;
    }
}

void RasterCompositor::drawText(Layer& layer, Canvas& canvas, const QRectF& rect, double opacity)
{
    const auto& text = static_cast<const TextLayer&>(layer);
    const QSize size = pixelRect(rect).size();
    TextEntry& entry = texts_[&layer];
    // The picture is made again when the entry belongs to another layer at the same address, or
    // the content version, size or scale changed.
    if (entry.layer.lock().get() != &layer || entry.version != text.contentVersion() || entry.size != size ||
        entry.scale != scale_) {
        entry.layer = layer.weak_from_this();
        entry.version = text.contentVersion();
        entry.size = size;
        entry.scale = scale_;
        entry.picture = renderTextPicture(text, size, scale_);
        ++textRenders_;
    }
    const QRect area = pixelRect(rect);
    canvas.painter.setOpacity(opacity);
    // The picture has a margin around the layer's rectangle, so it starts up and left by it.
    canvas.painter.drawImage(area.topLeft() - QPoint(entry.picture.margin, entry.picture.margin), entry.picture.image);
    canvas.painter.setOpacity(1.0);
}

void RasterCompositor::drawPlayer(Layer& layer, Canvas& canvas, const QRectF& rect, double opacity)
{
    auto& playerLayer = static_cast<PlayerLayer&>(layer);
    const QRect area = pixelRect(rect);
    // The player is told the pixels the layer really covers, so it scales its frames to exactly that.
    playerLayer.setPixelSize(area.size());
    const auto& player = playerLayer.player();
    const auto frame = player ? player->currentFrame() : nullptr;
    if (!frame)
        return;
    const QSize size = frame->size();
    if (size.isEmpty())
        return;
    const QRect placement = frame->placement.isValid() ? frame->placement : QRect(QPoint(0, 0), size);
    // A frame fits when it fills its own placement and lies within the layer's pixels.
    const bool fits = placement.size() == size && size.width() <= area.width() && size.height() <= area.height();
    // A frame left unconverted is converted and scaled straight into the picture, when nothing is blended.
    if (fits && opacity >= opaqueEnough && frame->unconverted &&
        convertInPlace(*frame->unconverted, canvas, placement.translated(area.topLeft())))
        return;
    const QImage image = frame->picture();
    if (image.isNull())
        return;
    canvas.painter.setOpacity(opacity);
    if (fits) {
        canvas.painter.drawImage(area.topLeft() + placement.topLeft(), image);
    } else {
        // A frame made for another size (the layer was just resized): stretch it over its place until the next.
        const QSize asked = playerLayer.pixelSize();
        // A zero size asked keeps the scale at 1.
        const double sx = asked.width() > 0 ? double(area.width()) / asked.width() : 1.0;
        const double sy = asked.height() > 0 ? double(area.height()) / asked.height() : 1.0;
        const QRectF target(area.left() + placement.left() * sx, area.top() + placement.top() * sy,
                            placement.width() * sx, placement.height() * sy);
        canvas.painter.drawImage(target, image);
    }
    canvas.painter.setOpacity(1.0);
}

bool RasterCompositor::convertInPlace(const media::UnconvertedPicture& picture, Canvas& canvas, const QRect& target)
{
    const QImage::Format format = canvas.image.format();
    // The converter writes every pixel of the target unclipped, so the target must lie within both
    // the clip and the picture, in a 32-bit format.
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        !canvas.clip.contains(target) || !canvas.image.rect().contains(target))
        return false;
    const qsizetype bytesPerLine = canvas.image.bytesPerLine();
    // 4 bytes a pixel.
    uchar* first = canvas.bits + target.top() * bytesPerLine + qsizetype(target.left()) * 4;
    // The converters store whole vectors: they are given aligned rows.
    if (reinterpret_cast<std::uintptr_t>(first) % 16 != 0 || bytesPerLine % 16 != 0)
        return false;
    // On failure, drawPlayer draws the frame's picture instead.
    return picture.convertInto(first, bytesPerLine);
}

} // namespace dp
