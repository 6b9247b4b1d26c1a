#pragma once

#include "platform/media/MediaTime.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/VideoFrame.h"

#include <QSize>
#include <functional>
#include <memory>
#include <optional>

namespace dp::media {

enum class ActionAtItemEnd { advance, pause, none };

// A player of a queue of items with its own video output. Main thread only; decoding runs on its own workers and
// every handler is called on the main thread. A player does no work and sets no timer while its rate is 0.
class QueuePlayer {
public:
    virtual ~QueuePlayer() = default;

    // --- queue
    virtual void insert(std::shared_ptr<PlayerItem> item) = 0; // at the end of the queue
    virtual void removeAllItems() = 0;
    virtual std::shared_ptr<PlayerItem> currentItem() const = 0;
    virtual void setActionAtItemEnd(ActionAtItemEnd action) = 0;
    virtual ActionAtItemEnd actionAtItemEnd() const = 0;
    // Seamless looping of one item (what a looper asks for): at its end the item starts again with no gap and no
    // black frame, the timestamps running on. Null stops looping; the item then ends at its next end.
    virtual void setLoopingItem(std::shared_ptr<PlayerItem> item) = 0;

    // --- transport
    virtual float rate() const = 0;
    virtual void setRate(float rate) = 0; // 0 pauses; 0.25…2 plays, sound kept in pitch
    void pause() { setRate(0); }
    virtual void seek(MediaTime time, MediaTime toleranceBefore, MediaTime toleranceAfter) = 0;
    // The position in the current item, MediaTime::zero() without one.
    virtual MediaTime currentTime() const = 0;
    virtual void setVolume(float volume) = 0;
    virtual float volume() const = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;

    // --- video output
    // The pixel size of the layer that shows the player and how the video fills it. Frames are scaled to it as
    // early as possible; nothing larger than it is ever processed.
    virtual void setVideoOutput(QSize pixelSize, VideoGravity gravity) = 0;
    // Frames whose conversion is left to where they are drawn (VideoFrame::unconverted), when the player can and
    // no effect works on the converted picture; otherwise every frame comes converted.
    virtual void setConvertsWhereDrawn(bool /*leaveToDrawing*/) {}
    // The frame due now, if any.
    virtual std::shared_ptr<const VideoFrame> currentFrame() const = 0;
    // A frame of the current item exists (also when paused).
    virtual bool isReadyForDisplay() const = 0;

    // --- observation (main thread; pass an empty function to stop). Each player keeps them here and calls the ones
    // set when their event happens.
    // currentFrame() changed
    void setFrameHandler(std::function<void()> handler) { frameHandler_ = std::move(handler); }
    // isReadyForDisplay() changed
    void setReadyForDisplayHandler(std::function<void()> handler) { readyHandler_ = std::move(handler); }
    // currentItem's status changed
    void setStatusHandler(std::function<void()> handler) { statusHandler_ = std::move(handler); }
    void setDidPlayToEndHandler(std::function<void(const std::shared_ptr<PlayerItem>&)> handler)
    {
        endHandler_ = std::move(handler);
    }

protected:
    std::function<void()> frameHandler_;
    std::function<void()> readyHandler_;
    std::function<void()> statusHandler_;
    std::function<void(const std::shared_ptr<PlayerItem>&)> endHandler_;
};

// Loops one item on a player seamlessly for as long as it exists or until looping is disabled.
class PlayerLooper {
public:
    PlayerLooper(std::shared_ptr<QueuePlayer> player, std::shared_ptr<PlayerItem> templateItem)
        : player_(std::move(player))
    {
        player_->setLoopingItem(std::move(templateItem));
    }
    ~PlayerLooper() { disableLooping(); }
    PlayerLooper(const PlayerLooper&) = delete;
    PlayerLooper& operator=(const PlayerLooper&) = delete;

    void disableLooping()
    {
        if (player_)
            player_->setLoopingItem(nullptr);
        player_.reset();
    }

private:
    std::shared_ptr<QueuePlayer> player_;
};

// Makes the media objects of the program: FFmpeg-backed in the program, fakes in tests.
class MediaEngine {
public:
    virtual ~MediaEngine() = default;
    virtual std::shared_ptr<Asset> makeAsset(const QString& path) = 0;
    virtual std::shared_ptr<QueuePlayer> makePlayer() = 0;
};

} // namespace dp::media
