#pragma once

#include "engine/EffectParams.h"
#include "platform/media/PlayerItem.h"

#include <memory>

namespace dp {

class RandomSource;

// The whole frames per second of a frame-rate cap (rounded half away from zero), or 0 when the cap doesn't
// throttle a video of `nominalFrameRate`: no cap, a rate within half a frame of the cap, or a cap that rounds to
// no frames at all.
int throttledFrameRate(double cap, double nominalFrameRate);

// The frame handler of the effects composition: reads the box once per frame and filters the frame with those
// values, drawing the grain offset from `random`. Players hand it frames already at the size they are shown at,
// so the blur's sigma follows the picture on screen. Frames of 2.5 megapixels and more are filtered on up to four
// threads.
media::VideoComposition::FrameHandler makeEffectsFrameHandler(std::shared_ptr<EffectBox> box,
                                                              std::shared_ptr<RandomSource> random);

// The player item for an asset: with the effects composition when `applyEffects`, else with a composition of the
// asset's own properties when the cap throttles the video, else plain; the cap (0 = none) becomes the
// composition's frame duration when the video's nominal rate is more than half a frame above it. Never fails:
// what can't be loaded or made leaves the item without the cap or without a composition. Blocking (it reads the
// file); run it off the main thread. Without `random` the grain uses the system's random source.
std::shared_ptr<media::PlayerItem> makePlayerItem(std::shared_ptr<media::Asset> asset, std::shared_ptr<EffectBox> box,
                                                  bool applyEffects, double cap,
                                                  std::shared_ptr<RandomSource> random = nullptr);

} // namespace dp
