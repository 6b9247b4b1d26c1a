/*
 * Declares the FFmpeg queue player, which can only be built through create, so it is always owned
 * by a shared_ptr.
 */
#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/PlaybackClock.h"
#include "platform/media/QueuePlayer.h"

#include <memory>
#include <vector>

namespace dp::media {

// State shared with the worker thread, held through a shared pointer by both sides.
struct PlaybackControl;
struct PlaybackEvent;
class PlaybackWorker;

// A queue player on FFmpeg: a worker thread demuxes, decodes, scales to the output size and filters; pictures
// and events come back to the main thread through the scheduler. While the rate is 0 the worker sleeps.
class FfmpegPlayer final : public QueuePlayer, public std::enable_shared_from_this<FfmpegPlayer> {
public:
    // Builds the player and then its worker, whose wake callback reaches the player only through a
    // weak pointer.
    static std::shared_ptr<FfmpegPlayer> create(Scheduler& scheduler, std::shared_ptr<const PlaybackClock> clock,
                                                AudioOutputFactory audio);
    ~FfmpegPlayer() override;

    void insert(std::shared_ptr<PlayerItem> item) override;
    void removeAllItems() override;
    std::shared_ptr<PlayerItem> currentItem() const override { return current_; }
    void setActionAtItemEnd(ActionAtItemEnd action) override { actionAtEnd_ = action; }
    ActionAtItemEnd actionAtItemEnd() const override { return actionAtEnd_; }
    void setLoopingItem(std::shared_ptr<PlayerItem> item) override;

    float rate() const override { return rate_; }
    void setRate(float rate) override;
    void seek(MediaTime time, MediaTime toleranceBefore, MediaTime toleranceAfter) override;
    MediaTime currentTime() const override;
    void setVolume(float volume) override;
    float volume() const override { return volume_; }
    void setMuted(bool muted) override;
    bool isMuted() const override { return muted_; }

    void setVideoOutput(QSize pixelSize, VideoGravity gravity) override;
    void setConvertsWhereDrawn(bool leaveToDrawing) override;
    std::shared_ptr<const VideoFrame> currentFrame() const override { return frame_; }
    bool isReadyForDisplay() const override { return ready_; }

private:
    FfmpegPlayer(Scheduler& scheduler, std::shared_ptr<const PlaybackClock> clock, AudioOutputFactory audio);

    void makeCurrent(std::shared_ptr<PlayerItem> item, bool loops);
    void setReady(bool ready);
    void takeEvents();
    void handle(const PlaybackEvent& event);
    void itemEnded();

    Scheduler& scheduler_;
    std::shared_ptr<const PlaybackClock> clock_;
    AudioOutputFactory audio_;
    std::shared_ptr<PlaybackControl> control_;
    // Made in create after construction, and reset explicitly in the destructor.
    std::unique_ptr<PlaybackWorker> worker_;

    std::vector<std::shared_ptr<PlayerItem>> queue_; // after the current item
    std::shared_ptr<PlayerItem> current_;
    std::shared_ptr<PlayerItem> looping_;
    // Incremented on each makeCurrent and copied into the control; events that carry any other
    // value are ignored.
    std::uint64_t session_ = 0;
    ActionAtItemEnd actionAtEnd_ = ActionAtItemEnd::advance;
    // Always finite and within 0..4 after setRate.
    float rate_ = 0;
    float volume_ = 1;
    bool muted_ = false;
    // The last picture from the worker. It is kept across item changes and cleared only by
    // removeAllItems.
    std::shared_ptr<const VideoFrame> frame_;
    // False from each makeCurrent until the new item's first frame arrives.
    bool ready_ = false;
};

} // namespace dp::media
