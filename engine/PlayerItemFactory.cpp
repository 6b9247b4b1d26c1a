/*
 * Builds player items for video assets. The attached composition either filters each frame with
 * the current effect values or only caps the frame rate. Every call of a frame handler shares one
 * FrameFilter. The filter reads the parameters from the box on each frame and creates its worker
 * pool the first time a large frame arrives. Smaller frames are filtered on the calling thread
 * alone.
 */
#include "engine/PlayerItemFactory.h"

#include "engine/ParallelRows.h"
#include "engine/VideoEffects.h"
#include "platform/foundation/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace dp {

namespace {

// Frames this large are filtered on a few threads so that one frame takes well under a frame's time.
constexpr qsizetype kSharedFramePixels = 2'500'000;

struct FrameFilter {
    std::shared_ptr<EffectBox> box;
    std::shared_ptr<RandomSource> random;
    std::once_flag threadsMade;
    std::unique_ptr<ParallelRows> threads;

    ParallelRows* threadsFor(const QImage& frame)
    {
        // A 1920×1080 frame (2,073,600 pixels) stays on one thread; a 2560×1440 frame (3,686,400
        // pixels) shares the work.
        if (qsizetype(frame.width()) * frame.height() < kSharedFramePixels)
            return nullptr;
        // call_once makes the pool exactly once even if frames come from several threads;
        // hardware_concurrency may report 0, so it is clamped to 1…4.
        std::call_once(threadsMade, [this] {
            threads = std::make_unique<ParallelRows>(
                static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
        });
        return threads.get();
    }
};

double nominalRateOfFirstVideoTrack(media::Asset& asset)
{
    const auto tracks = asset.videoTracks();
    // A failed load or no video track gives 0, which throttledFrameRate treats as nothing to
    // throttle.
    if (!tracks.ok() || tracks->empty())
        return 0;
    return tracks->front().nominalFrameRate;
}

} // namespace

int throttledFrameRate(double cap, double nominalFrameRate)
{
    // The negated comparisons also reject NaN. With cap 30, nominal 30.4 gives 0 and nominal 60
    // gives 30; cap 0.4 rounds to 0 and gives 0.
    if (!(cap > 0) || !(nominalFrameRate > cap + 0.5))
        return 0;
    const double rounded = std::round(cap); // halves away from zero
    if (rounded < 1 || rounded > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<int>(rounded);
}

media::VideoComposition::FrameHandler makeEffectsFrameHandler(std::shared_ptr<EffectBox> box,
                                                              std::shared_ptr<RandomSource> random)
{
    auto filter = std::make_shared<FrameFilter>();
    filter->box = std::move(box);
    filter->random = random ? std::move(random) : std::make_shared<SystemRandom>();
    return [filter](QImage& frame) {
        const EffectParams params = filter->box->read();
        applyVideoEffects(frame, params, *filter->random, filter->threadsFor(frame));
    };
}

std::shared_ptr<media::PlayerItem> makePlayerItem(std::shared_ptr<media::Asset> asset, std::shared_ptr<EffectBox> box,
                                                  bool applyEffects, double cap, std::shared_ptr<RandomSource> random)
{
    auto item = std::make_shared<media::PlayerItem>(asset);
    const int framesPerSecond = cap > 0 ? throttledFrameRate(cap, nominalRateOfFirstVideoTrack(*asset)) : 0;

    std::shared_ptr<media::VideoComposition> composition;
    // Effects need a composition even without a cap; without effects, a composition is made only
    // to carry the frame duration.
    if (applyEffects)
        composition = asset->makeVideoComposition(makeEffectsFrameHandler(std::move(box), std::move(random)));
    else if (framesPerSecond > 0)
        composition = asset->makeVideoComposition({});
    // A composition the asset could not make leaves the item plain.
    if (!composition)
        return item;
    if (framesPerSecond > 0)
        composition->frameDuration = media::MediaTime{1, framesPerSecond, media::MediaTime::valid};
    item->setVideoComposition(std::move(composition));
    return item;
}

} // namespace dp
