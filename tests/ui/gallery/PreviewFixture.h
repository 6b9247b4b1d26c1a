#pragma once

#include "platform/foundation/Executor.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/media/ManualPlaybackClock.h"
#include "tests/support/VideoClips.h"
#include "ui/gallery/LoopingPreviewPlayer.h"

#include <memory>

namespace dp::test {

// Previews on the real FFmpeg player whose clock moves only when told; counts the sound outputs players open.
class PreviewFixture {
protected:
    // A counter clip (the frame number in binary stripes) of `seconds` at 30 frames a second.
    static QString counterClip(double seconds, QSize size = QSize(320, 64), bool audio = false)
    {
        ClipSpec spec;
        spec.picture = ClipSpec::Picture::counter;
        spec.size = size;
        spec.seconds = seconds;
        spec.audio = audio;
        return clipPath(spec);
    }

    std::unique_ptr<LoopingPreviewPlayer> makePreview(const QString& path)
    {
        return std::make_unique<LoopingPreviewPlayer>(engine, path);
    }

    // Moves the clock to `seconds` after the moment the first picture was shown.
    void clockTo(double seconds) { clock->advance(start + seconds - clock->now()); }

    QObject context;
    QtScheduler scheduler{&context};
    ManualExecutor background;
    std::shared_ptr<media::ManualPlaybackClock> clock = std::make_shared<media::ManualPlaybackClock>();
    const double start = clock->now();
    int soundOutputsOpened = 0;
    media::FfmpegMediaEngine engine{scheduler, background, clock, [this] {
                                        ++soundOutputsOpened;
                                        return std::unique_ptr<media::AudioOutput>();
                                    }};
};

} // namespace dp::test
