/*
 * Implements the main-thread side of the queue player: the current item, the queue and the looping
 * item. It talks to the PlaybackWorker only through the shared PlaybackControl, writing fields
 * under its mutex and then notifying its condition variable. Each change of item increments
 * session_, so events the worker reported for an earlier item are dropped in takeEvents. The
 * worker's wake callback posts takeEvents to the scheduler through a weak pointer, and the status,
 * frame, ready and end handlers run from those events on the main thread.
 */
#include "platform/media/FfmpegPlayer.h"

#include "platform/media/PlaybackWorker.h"
#include "platform/foundation/StepLog.h"

#include <algorithm>
#include <cmath>

namespace dp::media {

namespace {

constexpr std::int32_t kTimeScale = 1'000'000;
constexpr float kMaximumRate = 4;

// Example: a numeric 0.5 s gives 0.5, a valid indefinite time gives infinity, and any other
// non-numeric time gives fallback.
double secondsOr(MediaTime time, double fallback)
{
    if (time.isNumeric())
        return time.seconds();
    if ((time.flags & MediaTime::valid) && (time.flags & MediaTime::indefinite))
        return std::numeric_limits<double>::infinity(); // "any"
    return fallback;
}

} // namespace

// The constructor is private so every player is owned by a shared_ptr, which weak_from_this and
// shared_from_this need. The worker is made only afterwards, because its wake callback holds a
// weak pointer to the finished player.
std::shared_ptr<FfmpegPlayer> FfmpegPlayer::create(Scheduler& scheduler, std::shared_ptr<const PlaybackClock> clock,
                                                   AudioOutputFactory audio)
{
    std::shared_ptr<FfmpegPlayer> player(new FfmpegPlayer(scheduler, std::move(clock), std::move(audio)));
    std::weak_ptr<FfmpegPlayer> weak = player;
    Scheduler* mainThread = &scheduler;
    auto wakeMain = [weak, mainThread] {
        mainThread->post([weak] {
            if (auto alive = weak.lock())
                alive->takeEvents();
        });
    };
    player->worker_ = std::make_unique<PlaybackWorker>(player->control_, player->clock_, player->audio_, wakeMain);
    return player;
}

FfmpegPlayer::FfmpegPlayer(Scheduler& scheduler, std::shared_ptr<const PlaybackClock> clock, AudioOutputFactory audio)
    : scheduler_(scheduler), clock_(std::move(clock)), audio_(std::move(audio)),
      control_(std::make_shared<PlaybackControl>())
{
}

// The item's composition listener is cleared so it keeps no callback into this player. The worker
// is then destroyed before the remaining members it was given.
FfmpegPlayer::~FfmpegPlayer()
{
    if (current_)
        current_->setCompositionListener({});
    worker_.reset();
}

// Resets the control for the new item: the new session number, position held at 0, no pending seek
// or rerender, and an unknown length. Readiness drops until the new item's first frame arrives.
void FfmpegPlayer::makeCurrent(std::shared_ptr<PlayerItem> item, bool loops)
{
    if (current_ && current_ != item)
        current_->setCompositionListener({});
    current_ = std::move(item);
    ++session_;
    if (current_) {
        std::weak_ptr<FfmpegPlayer> weak = weak_from_this();
        // The listener only asks the worker to render again, and the weak pointer turns it into a
        // no-op once the player is gone.
        current_->setCompositionListener([weak] {
            if (auto player = weak.lock()) {
                std::lock_guard lock(player->control_->mutex);
                player->control_->rerender = true;
                player->control_->changed.notify_all();
            }
        });
    }
    {
        std::lock_guard lock(control_->mutex);
        control_->session = session_;
        control_->item = current_;
        control_->loops = loops;
        control_->seek.reset();
        control_->rerender = false;
        control_->itemLength = 0;
        control_->timeline.hold(0);
    }
    control_->changed.notify_all();
    setReady(false);
}

// Null items are ignored, and with no current item the first one becomes current at once and does
// not loop.
void FfmpegPlayer::insert(std::shared_ptr<PlayerItem> item)
{
    if (!item)
        return;
    if (!current_)
        makeCurrent(std::move(item), false);
    else
        queue_.push_back(std::move(item));
}

void FfmpegPlayer::removeAllItems()
{
    queue_.clear();
    looping_.reset();
    makeCurrent(nullptr, false);
    frame_.reset();
}

// A looping item clears the queue. If it is already current, only the loop flag changes, so
// playback goes on without a restart. Null keeps the current item but lets it end.
void FfmpegPlayer::setLoopingItem(std::shared_ptr<PlayerItem> item)
{
    looping_ = item;
    if (item) {
        queue_.clear();
        if (current_ == item) {
            std::lock_guard lock(control_->mutex);
            control_->loops = true;
        } else {
            makeCurrent(std::move(item), true);
        }
        return;
    }
    {
        std::lock_guard lock(control_->mutex);
        control_->loops = false; // the current item ends at its next end
    }
    control_->changed.notify_all();
}

void FfmpegPlayer::setRate(float rate)
{
    // Example: 8 becomes 4, and -1 or NaN becomes 0. An unchanged rate returns early; otherwise
    // the timeline takes the new rate at the clock's current time.
    rate = std::isfinite(rate) ? std::clamp(rate, 0.0f, kMaximumRate) : 0.0f;
    if (rate == rate_)
        return;
    rate_ = rate;
    {
        std::lock_guard lock(control_->mutex);
        control_->timeline.setRate(rate, clock_->now());
    }
    control_->changed.notify_all();
}

void FfmpegPlayer::seek(MediaTime time, MediaTime toleranceBefore, MediaTime toleranceAfter)
{
    if (!current_ || !time.isNumeric())
        return;
    // With no current item or a non-numeric time, nothing changes. A negative target or tolerance
    // clamps to 0, and an indefinite tolerance becomes infinite.
    const double target = std::max(0.0, time.seconds());
    {
        std::lock_guard lock(control_->mutex);
        control_->seek = SeekRequest{target, std::max(0.0, secondsOr(toleranceBefore, 0)),
                                     std::max(0.0, secondsOr(toleranceAfter, 0))};
        control_->timeline.hold(target);
    }
    control_->changed.notify_all();
}

MediaTime FfmpegPlayer::currentTime() const
{
    if (!current_)
        return MediaTime::zero();
    double position = 0;
    double length = 0;
    bool loops = false;
    {
        std::lock_guard lock(control_->mutex);
        position = control_->timeline.position(clock_->now());
        length = control_->itemLength;
        loops = control_->loops;
    }
    // Example: with itemLength 10 and position 23, a looping item reports 3 and a non-looping one
    // reports 10. While the length is 0, the raw position is used.
    if (length > 0)
        position = loops ? std::fmod(position, length) : std::min(position, length);
    return MediaTime::fromSeconds(std::max(0.0, position), kTimeScale);
}

void FfmpegPlayer::setVolume(float volume)
{
    // A non-finite volume becomes 1 and others are clamped to 0..1, so 1.5 gives 1.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    {
        std::lock_guard lock(control_->mutex);
        control_->volume = volume_;
    }
    control_->changed.notify_all();
}

void FfmpegPlayer::setMuted(bool muted)
{
    muted_ = muted;
    {
        std::lock_guard lock(control_->mutex);
        control_->muted = muted;
    }
    control_->changed.notify_all();
}

// An unchanged size and gravity return without notifying. A change asks for a rerender so the
// current picture is redrawn for the new output.
void FfmpegPlayer::setVideoOutput(QSize pixelSize, VideoGravity gravity)
{
    {
        std::lock_guard lock(control_->mutex);
        if (control_->outputSize == pixelSize && control_->gravity == gravity)
            return;
        control_->outputSize = pixelSize;
        control_->gravity = gravity;
        control_->rerender = true;
    }
    control_->changed.notify_all();
}

void FfmpegPlayer::setConvertsWhereDrawn(bool leaveToDrawing)
{
    {
        std::lock_guard lock(control_->mutex);
        if (control_->convertsWhereDrawn == leaveToDrawing)
            return;
        control_->convertsWhereDrawn = leaveToDrawing;
    }
    control_->changed.notify_all();
}

// readyHandler_ fires only on an actual change of readiness.
void FfmpegPlayer::setReady(bool ready)
{
    if (ready == ready_)
        return;
    ready_ = ready;
    if (readyHandler_)
        readyHandler_();
}

// The events are swapped out under the lock so the worker can keep appending while they are
// handled. Events tagged with an older session belong to a replaced item and are skipped.
void FfmpegPlayer::takeEvents()
{
    std::vector<PlaybackEvent> events;
    {
        std::lock_guard lock(control_->mutex);
        events.swap(control_->events);
        control_->wakePending = false;
    }
    auto self = shared_from_this(); // a handler may drop the last other reference
    for (const PlaybackEvent& event : events)
        if (event.session == session_)
            handle(event);
}

void FfmpegPlayer::handle(const PlaybackEvent& event)
{
    switch (event.kind) {
    case PlaybackEvent::Kind::opened:
        current_->setStatus(PlayerItemStatus::readyToPlay);
        if (statusHandler_)
            statusHandler_();
        break;
    case PlaybackEvent::Kind::failed:
        current_->setStatus(PlayerItemStatus::failed, event.message);
        if (statusHandler_)
            statusHandler_();
        break;
    // The first frame since removeAllItems is logged. Each frame replaces frame_ and makes the
    // player ready.
    case PlaybackEvent::Kind::frame:
        if (!frame_)
            logStep("player-first-frame");
        frame_ = event.frame;
        setReady(true);
        if (event.session == session_ && frameHandler_)
            frameHandler_();
        break;
    case PlaybackEvent::Kind::ended:
        itemEnded();
        break;
    }
}

// The session is captured before the end handler runs; if the handler changed the current item,
// the action at end is skipped. Example: with advance and a queue [b, c], b becomes current and
// the queue becomes [c]; with an empty queue, no item is current.
void FfmpegPlayer::itemEnded()
{
    const auto item = current_;
    const std::uint64_t session = session_;
    if (endHandler_)
        endHandler_(item);
    if (session != session_)
        return; // the handler changed the queue itself
    switch (actionAtEnd_) {
    case ActionAtItemEnd::advance:
        if (queue_.empty()) {
            makeCurrent(nullptr, false);
        } else {
            auto next = queue_.front();
            queue_.erase(queue_.begin());
            makeCurrent(std::move(next), false);
        }
        break;
    case ActionAtItemEnd::pause:
        setRate(0);
        break;
    case ActionAtItemEnd::none:
        break;
    }
}

} // namespace dp::media
