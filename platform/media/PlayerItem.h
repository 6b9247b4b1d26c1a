#pragma once

#include "platform/media/Asset.h"
#include "platform/media/MediaTime.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace dp::media {

// How a player item's frames are made: filtered through a handler, or as the asset has them, each optionally at
// a capped frame rate. A composition is immutable once handed to an item; copy() makes a new one that a player
// treats as a change (a paused frame is rendered again).
class VideoComposition {
public:
    using FrameHandler = std::function<void(QImage& frame)>;

    explicit VideoComposition(FrameHandler handler) : handler_(std::move(handler)) {}

    // Runs on the player's decoding thread, once per frame, on the frame scaled to its output size.
    const FrameHandler& frameHandler() const { return handler_; }
    bool filtersFrames() const { return static_cast<bool>(handler_); }

    // The minimum time between two frames (1/N s for a cap of N fps); none = the video's own rate.
    std::optional<MediaTime> frameDuration;

    std::shared_ptr<VideoComposition> copy() const { return std::make_shared<VideoComposition>(*this); }

private:
    FrameHandler handler_;
};

enum class PlayerItemStatus { unknown, readyToPlay, failed };

// One asset to play, with an optional composition. The player that plays it sets its status; the composition may
// be replaced on the main thread while it plays.
class PlayerItem {
public:
    explicit PlayerItem(std::shared_ptr<Asset> asset) : asset_(std::move(asset)) {}

    const std::shared_ptr<Asset>& asset() const { return asset_; }

    std::shared_ptr<const VideoComposition> videoComposition() const
    {
        std::lock_guard lock(mutex_);
        return composition_;
    }
    void setVideoComposition(std::shared_ptr<const VideoComposition> composition)
    {
        std::function<void()> listener;
        {
            std::lock_guard lock(mutex_);
            composition_ = std::move(composition);
            listener = compositionListener_;
        }
        if (listener)
            listener();
    }

    PlayerItemStatus status() const
    {
        std::lock_guard lock(mutex_);
        return status_;
    }
    // The failure's text, when the item failed with one.
    std::optional<QString> errorMessage() const
    {
        std::lock_guard lock(mutex_);
        return error_;
    }

    // For players: report the status, and be told of composition changes (main thread).
    void setStatus(PlayerItemStatus status, std::optional<QString> error = std::nullopt)
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        error_ = std::move(error);
    }
    void setCompositionListener(std::function<void()> listener)
    {
        std::lock_guard lock(mutex_);
        compositionListener_ = std::move(listener);
    }

private:
    std::shared_ptr<Asset> asset_;
    mutable std::mutex mutex_;
    std::shared_ptr<const VideoComposition> composition_;
    PlayerItemStatus status_ = PlayerItemStatus::unknown;
    std::optional<QString> error_;
    std::function<void()> compositionListener_;
};

} // namespace dp::media
