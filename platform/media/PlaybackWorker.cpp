#include "platform/media/PlaybackWorker.h"

#include "platform/media/AudioPipeline.h"
#include "platform/media/AudioPlayback.h"
#include "platform/media/FrameConverter.h"
#include "platform/media/MediaErrors.h"
#include "platform/media/MediaInput.h"
#include "platform/media/StreamDecoder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace dp::media {

using namespace ffmpeg;

namespace {

constexpr std::size_t kQueueDepth = 3;  // decoded pictures held ahead of the one waiting for its time
constexpr int kMaxLateDrops = 8;        // late pictures skipped in a row before one is shown anyway
constexpr double kPresentationTimescale = 90000;
constexpr double kSoundLead = 1.5;             // seconds of sound decoded ahead of the pictures
constexpr std::size_t kMaxQueuedPackets = 600; // pictures' packets held while reading ahead for sound

struct DecodedPicture {
    std::shared_ptr<const AVFrame> frame;
    double position = 0; // on the player's timeline
};

std::shared_ptr<const AVFrame> share(FramePtr frame)
{
    return std::shared_ptr<const AVFrame>(frame.release(), [](const AVFrame* f) {
        auto* owned = const_cast<AVFrame*>(f);
        av_frame_free(&owned);
    });
}

} // namespace

// One item being played: its demuxer and decoders, the pictures decoded ahead and the one waiting for its time.
struct PlaybackWorker::Session {
    Session(PlaybackWorker& worker, std::uint64_t id, std::shared_ptr<PlayerItem> item)
        : worker(worker), id(id), item(std::move(item))
    {
    }

    // --- opening
    std::optional<QString> open()
    {
        auto opened = MediaInput::open(item->asset()->path());
        if (!opened)
            return opened.error();
        input = std::move(opened.value());
        if (!input->videoStream())
            return errors::noVideo();
        auto decoder = StreamDecoder::open(*input->videoStream(), StreamDecoder::Threading::pictures);
        if (!decoder)
            return decoder.error();
        video = std::move(decoder.value());
        const auto tracks = input->videoTracks();
        if (!tracks.empty()) {
            orientation = tracks.front().preferredTransform;
            if (tracks.front().nominalFrameRate > 0)
                frameInterval = 1.0 / tracks.front().nominalFrameRate;
        }
        return std::nullopt;
    }
    bool usable() const { return input && video && !failed; }

    // --- decoding
    void notePacketEnd(const AVPacket& packet)
    {
        const AVStream* stream = input->format()->streams[packet.stream_index];
        const std::int64_t start = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
        if (start == AV_NOPTS_VALUE)
            return;
        const double end = input->itemSeconds(*stream, start + std::max<std::int64_t>(packet.duration, 0));
        if (std::isfinite(end))
            passEnd = std::max(passEnd, end);
    }

    // Reads one packet: pictures go to their queue, sound to its decoder. False at the end of the file.
    bool readPacket()
    {
        if (demuxEnded)
            return false;
        PacketPtr packet = makePacket();
        if (av_read_frame(input->format(), packet.get()) < 0) {
            demuxEnded = true;
            itemLength = passEnd > 0 ? passEnd : lastPosition - loopOffset + frameInterval;
            endSound();
            return false;
        }
        notePacketEnd(*packet);
        if (packet->stream_index == input->videoStream()->index)
            videoPackets.push_back(std::move(packet));
        else if (input->audioStream() && packet->stream_index == input->audioStream()->index)
            feedAudio(*packet);
        return true;
    }

    std::optional<DecodedPicture> decodePicture()
    {
        if (videoEnded)
            return std::nullopt;
        FramePtr frame = makeFrame();
        auto nextPacket = [&](AVPacket* packet) {
            while (videoPackets.empty())
                if (!readPacket())
                    return false;
            av_packet_move_ref(packet, videoPackets.front().get());
            videoPackets.pop_front();
            return true;
        };
        if (video->next(frame.get(), nextPacket) != 0) {
            videoEnded = true;
            if (!demuxEnded) { // the decoder gave up before the end: the length is what was seen
                demuxEnded = true;
                itemLength = passEnd > 0 ? passEnd : lastPosition - loopOffset + frameInterval;
            }
            return std::nullopt;
        }
        double position = input->itemSeconds(*input->videoStream(), frameTimestamp(*frame)) + loopOffset;
        if (!std::isfinite(position))
            position = picturesDecoded > 0 ? lastPosition + frameInterval : loopOffset;
        lastPosition = position;
        ++picturesDecoded;
        // Files keep their sound up to a second or so away from the pictures of the same time: read on until
        // the sound is that far ahead, so that it is there when it is due.
        while (sound && playback && audible && soundEnd < position + kSoundLead
               && videoPackets.size() < kMaxQueuedPackets && readPacket()) {
        }
        return DecodedPicture{share(std::move(frame)), position};
    }

    // Back to the start with the timeline running on: the next pass is one item length later.
    bool rewind()
    {
        if (itemLength <= 0 || !input->seekVideo(0))
            return false;
        video->flush();
        loopOffset += itemLength;
        passEnd = 0;
        videoPackets.clear();
        demuxEnded = videoEnded = false;
        return true;
    }

    // The picture to show for a seek (or the first picture): the one showing at the time, or the first inside
    // the tolerances. The pictures decoded past it stay queued for playing on.
    std::optional<DecodedPicture> find(const SeekRequest& request)
    {
        queue.clear();
        pending.reset();
        endReported = false;
        loopOffset = 0;
        passEnd = 0;
        soundEnd = -std::numeric_limits<double>::infinity();
        videoPackets.clear();
        demuxEnded = videoEnded = false;
        video->flush();
        input->seekVideo(request.time);
        if (sound)
            sound->reset();
        if (playback)
            playback->clear();

        const double earliest = request.time - request.toleranceBefore - 1e-6;
        const double latest = request.time + request.toleranceAfter + 1e-6;
        std::optional<DecodedPicture> previous;
        while (auto picture = decodePicture()) {
            if (picture->position >= earliest) {
                if (picture->position <= latest || !previous)
                    return picture;
                queue.push_back(std::move(*picture));
                return previous;
            }
            previous = std::move(picture);
        }
        return previous;
    }

    // --- pictures
    std::shared_ptr<const VideoFrame> render(const AVFrame& frame, double position)
    {
        const FramePlan plan = FrameConverter::plan(frame, orientation, outputSize, gravity);
        QImage image = converter.convert(frame, plan);
        if (image.isNull())
            return nullptr;
        const auto composition = item->videoComposition();
        if (composition && composition->filtersFrames())
            composition->frameHandler()(image);
        return std::make_shared<const VideoFrame>(VideoFrame{
            std::move(image), plan.placement,
            MediaTime::fromSeconds(position, static_cast<std::int32_t>(kPresentationTimescale))});
    }

    double capDuration() const
    {
        const auto composition = item->videoComposition();
        if (!composition || !composition->frameDuration || !composition->frameDuration->isNumeric())
            return 0;
        return composition->frameDuration->seconds();
    }

    // Takes the next picture to show from the queue, skipping those the cap leaves out and those too late to
    // be worth converting, and converts it.
    void prepare(const PlaybackTimeline& timeline, double now)
    {
        const double cap = capDuration();
        const double lateness = std::max(frameInterval, 1.0 / 60);
        while (!queue.empty()) {
            const DecodedPicture& next = queue.front();
            if (cap > 0 && next.position < nextCapSlot - 1e-3) {
                queue.pop_front();
                continue;
            }
            if (queue.size() > 1 && timeline.clockTimeOf(next.position) < now - lateness && lateDrops < kMaxLateDrops) {
                queue.pop_front();
                ++lateDrops;
                continue;
            }
            break;
        }
        if (queue.empty())
            return;
        DecodedPicture picture = std::move(queue.front());
        queue.pop_front();
        lateDrops = 0;
        if (cap > 0)
            nextCapSlot = nextCapSlot + cap > picture.position ? nextCapSlot + cap : picture.position + cap;
        auto frame = render(*picture.frame, picture.position);
        if (!frame)
            return;
        pending = Pending{std::move(frame), std::move(picture)};
    }

    // --- sound
    void feedAudio(const AVPacket& packet)
    {
        if (!sound || !playback || !audible)
            return;
        sound->decode(packet, loopOffset, chunks);
        if (!chunks.empty())
            soundEnd = chunks.back().position + chunks.back().span;
        playback->push(chunks);
    }

    // The sound still held by the decoder comes out at the end of the file; unless the file plays again at once,
    // the tempo filter gives out its last sound too.
    void endSound()
    {
        if (!sound || !playback || !audible)
            return;
        sound->drain(loopOffset, chunks);
        if (!loops) {
            AudioChunk end;
            end.endOfStream = true;
            chunks.push_back(std::move(end));
        }
        playback->push(chunks);
    }

    // Sound is decoded whenever it can be heard (also while paused, so that it is there when playing starts);
    // the sound thread follows the rate by itself.
    void soundSettingsChanged(bool wanted)
    {
        if (!wanted || !input->audioStream() || soundUnavailable) {
            if (playback && !wanted)
                playback->clear();
            if (playback)
                playback->wake();
            return;
        }
        if (!sound)
            sound = AudioPipeline::open(*input, *input->audioStream());
        if (sound && !playback) {
            auto output = worker.audio_ ? worker.audio_() : nullptr;
            if (output) {
                auto control = worker.control_;
                auto clock = worker.clock_;
                playback = std::make_unique<AudioPlayback>(std::move(output), *clock, [control, clock] {
                    std::lock_guard lock(control->mutex);
                    AudioClockState state;
                    state.position = control->timeline.position(clock->now());
                    state.rate = control->timeline.rate();
                    state.running = control->timeline.isAnchored() && state.rate > 0;
                    state.gain = control->muted ? 0.0f : control->volume;
                    return state;
                });
            }
        }
        if (!sound || !playback) { // no decoder or no sound device: the video plays on without sound
            soundUnavailable = true;
            sound.reset();
            return;
        }
        playback->wake();
    }

    PlaybackWorker& worker;
    const std::uint64_t id;
    const std::shared_ptr<PlayerItem> item;
    bool failed = false;

    std::unique_ptr<MediaInput> input;
    std::unique_ptr<StreamDecoder> video;
    QTransform orientation;
    double frameInterval = 1.0 / 30;
    FrameConverter converter;
    QSize outputSize;
    VideoGravity gravity = VideoGravity::resizeAspectFill;
    bool loops = false;

    std::deque<DecodedPicture> queue;
    struct Pending {
        std::shared_ptr<const VideoFrame> frame;
        DecodedPicture picture;
    };
    std::optional<Pending> pending;
    std::optional<DecodedPicture> shown; // the picture on screen, kept to show it again
    bool shownAny = false;
    bool endReported = false;
    double nextCapSlot = -std::numeric_limits<double>::infinity();
    int lateDrops = 0;

    bool demuxEnded = false;
    bool videoEnded = false;
    double loopOffset = 0;
    double passEnd = 0;
    double itemLength = 0;
    double lastPosition = 0;
    std::int64_t picturesDecoded = 0;

    std::deque<PacketPtr> videoPackets; // read while looking for sound, not decoded yet
    double soundEnd = -std::numeric_limits<double>::infinity(); // the end of the sound decoded so far
    std::unique_ptr<AudioPipeline> sound;
    std::unique_ptr<AudioPlayback> playback;
    std::vector<AudioChunk> chunks;
    bool audible = false;
    bool soundUnavailable = false;
    double soundRate = -1;
    bool soundWanted = false;
};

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
    std::unique_ptr<Session> session;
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
    auto show = [&](Session& s, std::shared_ptr<const VideoFrame> frame, DecodedPicture picture) {
        post({PlaybackEvent::Kind::frame, s.id, std::move(frame), {}});
        s.shown = std::move(picture);
        s.shownAny = true;
        if (!control.timeline.isAnchored())
            control.timeline.anchor(clock_->now());
    };

    std::unique_lock lock(control.mutex);
    while (!control.stopping) {
        // A new current item: the old one is closed and the new one opened, outside the lock.
        if (!session ? control.item != nullptr : session->id != control.session) {
            const std::uint64_t id = control.session;
            auto item = control.item;
            lock.unlock();
            session.reset();
            std::optional<QString> failure;
            if (item) {
                session = std::make_unique<Session>(*this, id, std::move(item));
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
            control.changed.wait(lock);
            continue;
        }
        Session& s = *session;
        s.loops = control.loops;
        s.outputSize = control.outputSize;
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
            std::shared_ptr<const VideoFrame> frame = picture ? s.render(*picture->frame, picture->position) : nullptr;
            lock.lock();
            if (frame) {
                if (s.capDuration() > 0)
                    s.nextCapSlot = picture->position + s.capDuration();
                show(s, std::move(frame), std::move(*picture));
            } else if (!s.shownAny) {
                s.failed = true;
                post({PlaybackEvent::Kind::failed, s.id, nullptr, errors::undecodable()});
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
                auto frame = s.render(*picture.frame, picture.position);
                lock.lock();
                if (frame)
                    post({PlaybackEvent::Kind::frame, s.id, std::move(frame), {}});
                continue;
            }
        }

        if (rate <= 0) { // paused: nothing runs until something changes
            control.changed.wait(lock);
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
            control.changed.wait(lock);
            continue;
        }
        clock_->waitUntil(lock, control.changed,
                          s.pending ? control.timeline.clockTimeOf(s.pending->picture.position) : PlaybackClock::never);
    }
    lock.unlock();
    session.reset();
}

} // namespace dp::media
