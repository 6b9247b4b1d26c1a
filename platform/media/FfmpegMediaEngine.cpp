/*
 * Creates assets and players that share the engine's scheduler, background executor, playback
 * clock and audio factory, and substitutes a steady clock or a PulseAudio output when none is
 * given.
 */
#include "platform/media/FfmpegMediaEngine.h"

#include "platform/media/FfmpegAsset.h"
#include "platform/media/FfmpegPlayer.h"
#include "platform/media/PulseAudioOutput.h"

namespace dp::media {

FfmpegMediaEngine::FfmpegMediaEngine(Scheduler& scheduler, Executor& background,
                                     std::shared_ptr<const PlaybackClock> clock, AudioOutputFactory audio)
    : scheduler_(scheduler), background_(background),
      clock_(clock ? std::move(clock) : std::make_shared<SteadyPlaybackClock>()),
      audio_(audio ? std::move(audio) : AudioOutputFactory([] { return PulseAudioOutput::open("Driftpane"); }))
{
}

// The last asset is returned again only if it is still alive, has the same path and still has a
// preparation pending or ready. Otherwise a new asset becomes the last one, and the weak pointer
// never keeps an asset alive by itself.
std::shared_ptr<Asset> FfmpegMediaEngine::makeAsset(const QString& path)
{
    std::lock_guard lock(lastAssetMutex_);
    if (auto last = lastAsset_.lock(); last && last->path() == path && last->awaitsPlayer())
        return last;
    auto asset = std::make_shared<FfmpegAsset>(path, scheduler_, background_);
    lastAsset_ = asset;
    return asset;
}

std::shared_ptr<QueuePlayer> FfmpegMediaEngine::makePlayer()
{
    return FfmpegPlayer::create(scheduler_, clock_, audio_);
}

} // namespace dp::media
