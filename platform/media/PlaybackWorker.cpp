#include "platform/media/PlaybackWorker.h"

#include "platform/media/PlaybackSession.h"

#include "platform/media/MediaErrors.h"

#include <utility>

namespace dp::media {

namespace {

constexpr std::size_t kQueueDepth = 3; // decoded pictures held ahead of the one waiting for its time

} // namespace

PlaybackWorker::PlaybackWorker(std::shared_ptr<PlaybackControl> control, std::shared_ptr<const PlaybackClock> clock,
                               AudioOutputFactory audio, std::function<void()> wakeMain)
    : control_(std::move(control)), clock_(std::move(clock)), audio_(std::move(audio)),
      wakeMain_(std::move(wakeMain)), thread_([this] { run(); })
{
}

PlaybackWorker::~PlaybackWorker()
{
    {
        std::lock_guard lock(control_->mutex);
        control_->stopping = true;
    }
    control_->changed.notify_all();
    thread_.join();
}

void PlaybackWorker::run()
{
    PlaybackControl& control = *control_;
    std::unique_ptr<PlaybackSession> session;
    auto post = [&](PlaybackEvent event) { // with the lock held
        if (event.kind == PlaybackEvent::Kind::frame)
            std::erase_if(control.events, [&](const PlaybackEvent& e) {
                return e.kind == PlaybackEvent::Kind::frame && e.session == event.session;
            });
        control.events.push_back(std::move(event));
        if (!control.wakePending) {
            control.wakePending = true;
            wakeMain_();
        }
    };
    auto fail = [&](PlaybackSession& s, QString message) {
        s.failed = true;
        post({PlaybackEvent::Kind::failed, s.id, nullptr, std::move(message)});
    };
    auto show = [&](PlaybackSession& s, std::shared_ptr<const VideoFrame> frame, DecodedPicture picture) {
        post({PlaybackEvent::Kind::frame, s.id, std::move(frame), {}});
        s.shown = std::move(picture);
        s.shownAny = true;
        if (!control.timeline.isAnchored()) {
            control.timeline.anchor(clock_->now());
            if (s.playback) // the clock runs again: so does the sound
                s.playback->wake();
        }
    };

    std::unique_lock lock(control.mutex);
    auto sleepUntilChanged = [&] { clock_->waitUntil(lock, control.changed, PlaybackClock::never); };
    while (!control.stopping) {
        // A new current item: the old one is closed and the new one opened, outside the lock.
        if (!session ? control.item != nullptr : session->id != control.session) {
            const std::uint64_t id = control.session;
            auto item = control.item;
            lock.unlock();
            session.reset();
            std::optional<QString> failure;
            if (item) {
                session = std::make_unique<PlaybackSession>(id, std::move(item), control_, clock_, audio_);
                failure = session->open();
                session->failed = failure.has_value();
            }
            lock.lock();
            control.itemLength = 0;
            if (session)
                post({failure ? PlaybackEvent::Kind::failed : PlaybackEvent::Kind::opened, id, nullptr,
                      failure.value_or(QString())});
            continue;
        }
        if (!session || !session->usable()) {
            sleepUntilChanged();
            continue;
        }
        PlaybackSession& s = *session;
        s.loops = control.loops;
        s.outputSize = control.outputSize;
        s.convertsWhereDrawn = control.convertsWhereDrawn;
        s.gravity = control.gravity;
        s.audible = !control.muted && control.volume > 0;
        const double rate = control.timeline.rate();

        // Sound follows the rate, the volume and the mute.
        if (rate != s.soundRate || s.audible != s.soundWanted) {
            s.soundRate = rate;
            s.soundWanted = s.audible;
            lock.unlock();
            s.soundSettingsChanged(s.audible);
            lock.lock();
            continue;
        }

        if (control.seek || !s.shownAny) {
            const SeekRequest request = control.seek.value_or(
                SeekRequest{0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()});
            control.seek.reset();
            control.rerender = false;
            lock.unlock();
            auto picture = s.find(request);
            std::shared_ptr<const VideoFrame> frame = picture ? s.render(*picture) : nullptr;
            lock.lock();
            if (frame) {
                if (s.capDuration() > 0)
                    s.nextCapSlot = picture->position + s.capDuration();
                show(s, std::move(frame), std::move(*picture));
            } else if (!s.shownAny) {
                fail(s, s.emptyPassFailure().value_or(errors::undecodable()));
            } else if (!control.timeline.isAnchored()) {
                control.timeline.anchor(clock_->now()); // past the end: the clock runs on to the end
            }
            if (s.demuxEnded)
                control.itemLength = s.itemLength;
            continue;
        }

        if (control.rerender) {
            control.rerender = false;
            // Playing on, the next picture brings the change; paused, held or at the end, the picture shown now
            // is drawn again.
            const bool atEnd = s.videoEnded && s.queue.empty() && !s.pending;
            if ((rate <= 0 || !control.timeline.isAnchored() || atEnd) && s.shown) {
                const DecodedPicture picture = *s.shown;
                lock.unlock();
                auto frame = s.render(picture);
                lock.lock();
                if (frame)
                    post({PlaybackEvent::Kind::frame, s.id, std::move(frame), {}});
                continue;
            }
        }

        if (rate <= 0) { // paused: nothing runs until something changes
            sleepUntilChanged();
            continue;
        }

        const double now = clock_->now();
        if (s.pending) {
            const double due = control.timeline.clockTimeOf(s.pending->picture.position);
            if (due <= now) {
                auto pending = std::move(*s.pending);
                s.pending.reset();
                show(s, std::move(pending.frame), std::move(pending.picture));
                continue;
            }
        }
        if (!s.pending && !s.queue.empty()) {
            const PlaybackTimeline timeline = control.timeline;
            lock.unlock();
            s.prepare(timeline, now);
            lock.lock();
            continue;
        }
        if (s.queue.size() < kQueueDepth && !s.videoEnded) {
            lock.unlock();
            if (auto picture = s.decodePicture())
                s.queue.push_back(std::move(*picture));
            lock.lock();
            if (s.demuxEnded)
                control.itemLength = s.itemLength;
            continue;
        }
        if (!s.pending && s.queue.empty() && s.videoEnded) {
            // A pass that gave nothing: the file can't be read or decoded any more (changed in place, cut short).
            if (const auto failure = s.emptyPassFailure()) {
                fail(s, *failure);
                continue;
            }
            // Every pass of a loop of one picture would show the same picture again: it stands, and nothing wakes
            // until something changes, while the clock goes round the loop by itself. Sound needs the passes.
            if (s.loops && s.loopHoldsOnePicture() && !(s.sound && s.playback && s.audible)) {
                s.standing = true;
                sleepUntilChanged();
                continue;
            }
            if (std::exchange(s.standing, false))
                s.catchUpLoops(control.timeline.position(now));
            if (s.loops) {
                lock.unlock();
                const bool rewound = s.rewind();
                lock.lock();
                if (rewound)
                    continue;
                s.loops = false; // a file that can't go back to its start ends like an unlooped one
                control.loops = false;
            }
            if (!s.endReported) {
                const double due = control.timeline.clockTimeOf(s.loopOffset + s.itemLength);
                if (due <= now) {
                    s.endReported = true;
                    post({PlaybackEvent::Kind::ended, s.id, nullptr, {}});
                } else {
                    clock_->waitUntil(lock, control.changed, due);
                }
                continue;
            }
            sleepUntilChanged();
            continue;
        }
        clock_->waitUntil(lock, control.changed,
                          s.pending ? control.timeline.clockTimeOf(s.pending->picture.position) : PlaybackClock::never);
    }
    lock.unlock();
    session.reset();
}

} // namespace dp::media
