#pragma once

#include "platform/foundation/Executor.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/PlaybackClock.h"
#include "platform/media/QueuePlayer.h"

#include <mutex>

namespace dp::media {

class FfmpegAsset;

// The program's media: assets and players on FFmpeg, sound through PulseAudio. Asset loads run on `background`
// and every result and event comes back to the main thread through `scheduler`.
class FfmpegMediaEngine final : public MediaEngine {
public:
    // Without a clock, the system's steady clock; without an audio factory, PulseAudio.
    FfmpegMediaEngine(Scheduler& scheduler, Executor& background,
                      std::shared_ptr<const PlaybackClock> clock = nullptr, AudioOutputFactory audio = nullptr);

    std::shared_ptr<Asset> makeAsset(const QString& path) override;
    std::shared_ptr<QueuePlayer> makePlayer() override;

private:
    Scheduler& scheduler_;
    Executor& background_;
    std::shared_ptr<const PlaybackClock> clock_;
    AudioOutputFactory audio_;
    // The last asset made: a file asked for again while its first picture is prepared for a player (a launch
    // that restores a video and then opens the same one) gets the same asset, and no second preparation.
    std::mutex lastAssetMutex_;
    std::weak_ptr<FfmpegAsset> lastAsset_;
};

} // namespace dp::media
