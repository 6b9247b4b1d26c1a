/*
 * Drives one item on a player's worker: opening the file or taking over a session prepared ahead,
 * reading packets, decoding pictures onto the player's timeline, seeking, looping and feeding
 * sound. readPacket brings packets in; video packets wait in videoPackets until decodePicture's
 * decoder asks for them, while audio packets go to the sound pipeline or, in a session prepared
 * ahead, are held. Positions are item seconds plus loopOffset, which grows by itemLength at each
 * rewind, so the timeline keeps rising across loops. find resets the pass and seeks, prepare takes
 * the next picture off the queue, and render converts it.
 */
#include "platform/media/PlaybackSession.h"

#include "platform/media/FfmpegAsset.h"
#include "platform/media/MediaErrors.h"

#include <algorithm>
#include <cmath>

namespace dp::media {

using namespace ffmpeg;

namespace {

constexpr int kMaxLateDrops = 8;               // late pictures skipped in a row before one is shown anyway
// Ticks per second of the times given to each VideoFrame; positions are rounded to the nearest
// tick.
constexpr double kPresentationTimescale = 90000;
constexpr double kSoundLead = 1.5;             // seconds of sound decoded ahead of the pictures
constexpr std::size_t kMaxQueuedPackets = 600; // pictures' packets held while reading ahead for sound

// Turns the frame's single owner into shared ownership freed with av_frame_free, so one picture
// can sit in the queue, in pending and in a drawn frame at once.
std::shared_ptr<const AVFrame> share(ffmpeg::FramePtr frame)
{
    return std::shared_ptr<const AVFrame>(frame.release(), [](const AVFrame* f) {
        auto* owned = const_cast<AVFrame*>(f);
        av_frame_free(&owned);
    });
}

} // namespace

// Returns the failure text, or nothing on success.
std::optional<QString> PlaybackSession::open(std::unique_ptr<MediaInput> opened)
{
    if (!opened) {
        if (auto* asset = dynamic_cast<FfmpegAsset*>(item->asset().get())) {
            // A prepared session that is not usable is dropped here and the file is opened afresh.
            if (const auto ahead = asset->takePreparedSession(); ahead && ahead->usable()) {
                adopt(*ahead);
                return std::nullopt;
            }
        }
        auto file = MediaInput::open(item->asset()->path());
        if (!file)
            return file.error();
        opened = std::move(file.value());
    }
    input = std::move(opened);
    // A file with only sound fails here.
    if (!input->videoStream())
        return errors::noVideo();
    auto decoder = StreamDecoder::open(*input->videoStream(), StreamDecoder::Threading::pictures);
    if (!decoder)
        return decoder.error();
    video = std::move(decoder.value());
    const auto tracks = input->videoTracks();
    // Without a rate (zero or less) the interval stays at its default of 1/30 s; a 25 fps track
    // gives 0.04 s.
    if (!tracks.empty()) {
        orientation = tracks.front().preferredTransform;
        if (tracks.front().nominalFrameRate > 0)
            frameInterval = 1.0 / tracks.front().nominalFrameRate;
    }
    return std::nullopt;
}

std::unique_ptr<PlaybackSession> PlaybackSession::prepareAhead(std::unique_ptr<MediaInput> input, QSize outputSize,
                                                               VideoGravity gravity)
{
    // Made for no asset, with no clock and no audio output: holdsSound keeps the sound read while
    // the first picture is sought, for the session that adopts this one.
    auto session = std::make_unique<PlaybackSession>(0, std::make_shared<PlayerItem>(nullptr),
                                                     std::make_shared<PlaybackControl>(), nullptr, nullptr);
    session->holdsSound = true;
    // Any failure text means no session at all.
    if (session->open(std::move(input)))
        return nullptr;
    session->outputSize = outputSize;
    session->gravity = gravity;
    auto picture = session->decodeFirstPictureAlone();
    if (!picture)
        return session; // opened all the same: the player finds out what is wrong for itself
    // Converted for the size and gravity expected; render reuses this image only when both still
    // match.
    QImage image =
        session->converter.convert(*picture->frame, FrameConverter::plan(*picture->frame, session->orientation,
                                                                         outputSize, gravity));
    // A null image leaves firstPicture empty.
    if (!image.isNull())
        session->firstPicture = FirstPicture{std::move(*picture), std::move(image), outputSize, gravity};
    return session;
}

// Only the file, decoding and read-ahead state move across; holdsSound is not copied, so the held
// sound is decoded when soundSettingsChanged makes a pipeline for this session.
void PlaybackSession::adopt(PlaybackSession& ahead)
{
    input = std::move(ahead.input);
    video = std::move(ahead.video);
    orientation = ahead.orientation;
    frameInterval = ahead.frameInterval;
    converter = std::move(ahead.converter);
    queue = std::move(ahead.queue);
    demuxEnded = ahead.demuxEnded;
    videoEnded = ahead.videoEnded;
    passEnd = ahead.passEnd;
    itemLength = ahead.itemLength;
    lastPosition = ahead.lastPosition;
    picturesDecoded = ahead.picturesDecoded;
    skipThrough = ahead.skipThrough;
    firstPicture = std::move(ahead.firstPicture);
    videoPackets = std::move(ahead.videoPackets);
    heldSound = std::move(ahead.heldSound);
}

void PlaybackSession::notePacketEnd(const AVPacket& packet)
{
    // The packet's end is its pts (dts when pts is missing) plus its duration, a negative duration
    // counting as zero; a packet at 3.0 s lasting 0.04 s raises passEnd to 3.04. passEnd is within
    // the item, without loopOffset.
    const AVStream* stream = input->format()->streams[packet.stream_index];
    const std::int64_t start = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
    if (start == AV_NOPTS_VALUE)
        return;
    const double end = input->itemSeconds(*stream, start + std::max<std::int64_t>(packet.duration, 0));
    if (std::isfinite(end))
        passEnd = std::max(passEnd, end);
}

bool PlaybackSession::readPacket()
{
    if (demuxEnded)
        return false;
    PacketPtr packet = makePacket();
    if (av_read_frame(input->format(), packet.get()) < 0) {
        demuxEnded = true;
        // The item's length is the furthest packet end of this pass; with none, the last picture's
        // place in this loop plus one interval: a last picture at 9.96 with offset 0 and interval
        // 0.04 gives 10.0.
        itemLength = passEnd > 0 ? passEnd : lastPosition - loopOffset + frameInterval;
        endSound();
        return false;
    }
    // A pass with no packet at all is reported as unreadable by emptyPassFailure.
    ++passPackets;
    notePacketEnd(*packet);
    // Packets of any other stream are dropped, after their end has been noted.
    if (packet->stream_index == input->videoStream()->index)
        videoPackets.push_back(std::move(packet));
    else if (input->audioStream() && packet->stream_index == input->audioStream()->index)
        feedAudio(*packet);
    return true;
}

std::optional<DecodedPicture> PlaybackSession::decodePicture()
{
    if (videoEnded)
        return std::nullopt;
    // Feeds the decoder: reads on until a video packet is queued; false at the end of the file
    // lets the decoder drain.
    auto nextPacket = [&](AVPacket* packet) {
        while (videoPackets.empty())
            if (!readPacket())
                return false;
        av_packet_move_ref(packet, videoPackets.front().get());
        videoPackets.pop_front();
        return true;
    };
    for (;;) {
        FramePtr frame = makeFrame();
        // A non-zero result, whether the decoder finished or failed, ends the video for this pass.
        if (video->next(frame.get(), nextPacket) != 0) {
            videoEnded = true;
            if (!demuxEnded) { // the decoder gave up before the end: the length is what was seen
                demuxEnded = true;
                itemLength = passEnd > 0 ? passEnd : lastPosition - loopOffset + frameInterval;
            }
            return std::nullopt;
        }
        ++passPictures;
        double position = input->itemSeconds(*input->videoStream(), frameTimestamp(*frame)) + loopOffset;
        if (!std::isfinite(position))
            position = picturesDecoded > 0 ? lastPosition + frameInterval : loopOffset;
        // Drops the first picture at or before skipThrough (with 1e-6 slack) and clears the mark
        // at once, so only one picture is ever skipped.
        if (position <= skipThrough + 1e-6) {
            skipThrough = -std::numeric_limits<double>::infinity();
            continue;
        }
        lastPosition = position;
        ++picturesDecoded;
        // Files keep their sound up to a second or so away from the pictures of the same time: read on until
        // the sound is that far ahead, so that it is there when it is due.
        while (sound && playback && audible && soundEnd < position + kSoundLead
               && videoPackets.size() < kMaxQueuedPackets && readPacket()) {
        }
        return DecodedPicture{share(std::move(frame)), position};
    }
}

std::optional<DecodedPicture> PlaybackSession::decodeFirstPictureAlone()
{
    while (videoPackets.empty())
        if (!readPacket())
            return std::nullopt;
    FramePtr frame = makeFrame();
    int received = video->send(videoPackets.front().get()); // the packet stays first in line, for the restart
    // Sending null starts the drain, so the decoder gives out this packet's picture without
    // waiting for the next ones.
    if (received >= 0 && video->send(nullptr) >= 0)
        received = video->receive(frame.get());
    // The flush lets the decoder take packets again, starting over from the same packet.
    video->flush();
    // With no picture skipThrough stays unset, so nothing is skipped later.
    if (received != 0)
        return std::nullopt;
    double position = input->itemSeconds(*input->videoStream(), frameTimestamp(*frame)) + loopOffset;
    if (!std::isfinite(position))
        position = loopOffset;
    // Marks this position so the same picture, decoded again, is dropped by decodePicture.
    skipThrough = position;
    return DecodedPicture{share(std::move(frame)), position};
}

bool PlaybackSession::rewind()
{
    // An unknown length or a failed seek leaves every state as it was.
    if (itemLength <= 0 || !input->seekVideo(0))
        return false;
    video->flush();
    // With a length of 10 s, the second pass gives positions from 10 to 20.
    loopOffset += itemLength;
    // passEnd is cleared so the next pass measures its own end.
    passEnd = 0;
    videoPackets.clear();
    demuxEnded = videoEnded = false;
    startPass(true);
    return true;
}

void PlaybackSession::startPass(bool fromStart)
{
    passFromStart = fromStart;
    passPackets = 0;
    passPictures = 0;
    standing = false;
}

std::optional<QString> PlaybackSession::emptyPassFailure() const
{
    // Only once the video has ended, and only for a pass without a single picture.
    if (!videoEnded || passPictures > 0)
        return std::nullopt;
    return passPackets == 0 ? errors::notReadable() : errors::undecodable();
}

void PlaybackSession::catchUpLoops(double position)
{
    if (itemLength <= 0)
        return;
    // With itemLength 4, loopOffset 0 and position 9.5, two loops have passed and loopOffset
    // becomes 8; a result of zero or less changes nothing.
    const double passed = std::floor((position - loopOffset) / itemLength);
    if (passed > 0)
        loopOffset += passed * itemLength;
}

std::optional<DecodedPicture> PlaybackSession::find(const SeekRequest& request)
{
    // A first picture decoded ahead answers any request up to its own time, where the file stands already.
    if (firstPicture && request.time <= firstPicture->picture.position + 1e-6)
        return firstPicture->picture;
    // The first picture serves only until a request goes past it.
    firstPicture.reset();

    skipThrough = -std::numeric_limits<double>::infinity();
    queue.clear();
    pending.reset();
    endReported = false;
    loopOffset = 0;
    passEnd = 0;
    soundEnd = -std::numeric_limits<double>::infinity();
    videoPackets.clear();
    demuxEnded = videoEnded = false;
    // A seek at or before 0 counts as a pass from the start, for loopHoldsOnePicture.
    startPass(request.time <= 0);
    video->flush();
    input->seekVideo(request.time);
    if (sound)
        sound->reset();
    if (playback)
        playback->clear();

    // Pictures before the window are kept as previous, the one showing at that time. With time 5
    // and no tolerance, pictures at 4.96 and 5.00 give 5.00; pictures at 4.96 and 5.04 give 4.96,
    // with 5.04 queued to play on.
    const double earliest = request.time - request.toleranceBefore - 1e-6;
    const double latest = request.time + request.toleranceAfter + 1e-6;
    std::optional<DecodedPicture> previous;
    while (auto picture = decodePicture()) {
        if (picture->position >= earliest) {
            // Past the window with nothing before it, the first picture decoded is given all the
            // same.
            if (picture->position <= latest || !previous)
                return picture;
            queue.push_back(std::move(*picture));
            return previous;
        }
        previous = std::move(picture);
    }
    // The file ended before the window: the last picture decoded, or nothing.
    return previous;
}

std::shared_ptr<const VideoFrame> PlaybackSession::render(const DecodedPicture& picture)
{
    const AVFrame& frame = *picture.frame;
    const FramePlan plan = FrameConverter::plan(frame, orientation, outputSize, gravity);
    const MediaTime time = MediaTime::fromSeconds(picture.position, static_cast<std::int32_t>(kPresentationTimescale));
    QImage image;
    // Reused only for the very frame it was made from and the same output; firstPicture is dropped
    // either way, so only this render can use it.
    if (firstPicture && &frame == firstPicture->picture.frame.get() && firstPicture->outputSize == outputSize
        && firstPicture->gravity == gravity)
        image = std::move(firstPicture->image);
    firstPicture.reset();
    const auto composition = item->videoComposition();
    const bool filtered = composition && composition->filtersFrames();
    // Left for the drawing to convert only when no filter needs a QImage, no turn is needed and
    // the scaled size is not empty; one drawingConverter, made on first use, serves all such
    // frames.
    if (image.isNull() && convertsWhereDrawn && !filtered && plan.turn.isIdentity() && !plan.scaledSize.isEmpty()) {
        if (!drawingConverter)
            drawingConverter = std::make_shared<SharedConverter>();
        auto unconverted = std::make_shared<const UnconvertedFrame>(picture.frame, plan, drawingConverter);
        return std::make_shared<const VideoFrame>(VideoFrame{QImage(), plan.placement, time, std::move(unconverted)});
    }
    if (image.isNull())
        image = converter.convert(frame, plan);
    // A failed conversion gives null, and prepare then leaves pending unset.
    if (image.isNull())
        return nullptr;
    // The handler changes the image in place before it is wrapped.
    if (filtered)
        composition->frameHandler()(image);
    return std::make_shared<const VideoFrame>(VideoFrame{std::move(image), plan.placement, time, nullptr});
}

double PlaybackSession::capDuration() const
{
    const auto composition = item->videoComposition();
    // Zero means no cap on the rate of pictures.
    if (!composition || !composition->frameDuration || !composition->frameDuration->isNumeric())
        return 0;
    return composition->frameDuration->seconds();
}

void PlaybackSession::prepare(const PlaybackTimeline& timeline, double now)
{
    const double cap = capDuration();
    // A picture counts as late more than one frame interval, and at least 1/60 s, behind the
    // clock.
    const double lateness = std::max(frameInterval, 1.0 / 60);
    while (!queue.empty()) {
        const DecodedPicture& next = queue.front();
        // Pictures before the next cap slot (with 1 ms slack) are left out: with a cap of 0.1 s
        // after a picture at 0, those at 0.04 and 0.08 go and 0.12 is shown.
        if (cap > 0 && next.position < nextCapSlot - 1e-3) {
            queue.pop_front();
            continue;
        }
        // The last queued picture is never dropped for lateness, and at most eight in a row are,
        // so something is shown even when decoding falls behind.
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
    auto frame = render(picture);
    if (!frame)
        return;
    pending = Pending{std::move(frame), std::move(picture)};
}

void PlaybackSession::feedAudio(const AVPacket& packet)
{
    if (holdsSound) {
        // At most 600 packets are held; sound beyond that is lost.
        if (heldSound.size() < kMaxQueuedPackets) {
            PacketPtr copy = makePacket();
            if (av_packet_ref(copy.get(), &packet) == 0)
                heldSound.push_back(std::move(copy));
        }
        return;
    }
    // Decoded only with a pipeline, a playback and sound to be heard.
    if (!sound || !playback || !audible)
        return;
    sound->decode(packet, loopOffset, chunks);
    // soundEnd is the end of the last chunk decoded, which decodePicture's read-ahead compares
    // against.
    if (!chunks.empty())
        soundEnd = chunks.back().position + chunks.back().span;
    playback->push(chunks);
}

void PlaybackSession::endSound()
{
    if (!sound || !playback || !audible)
        return;
    sound->drain(loopOffset, chunks);
    // A looping item adds no end-of-stream chunk, since its next pass goes on with more sound.
    if (!loops) {
        AudioChunk end;
        end.endOfStream = true;
        chunks.push_back(std::move(end));
    }
    playback->push(chunks);
}

void PlaybackSession::soundSettingsChanged(bool wanted)
{
    // The sound read ahead goes to the pipeline made now, or nowhere.
    const auto held = std::move(heldSound);
    // The moved-from deque is only valid, not surely empty; clear makes it so. The held packets
    // are taken in every case, so they are lost when sound is not wanted or not available.
    heldSound.clear();
    // soundUnavailable is never set back, so a failed pipeline is not tried again.
    if (!wanted || !input->audioStream() || soundUnavailable) {
        if (playback && !wanted)
            playback->clear();
        // Woken so the sound thread sees the change.
        if (playback)
            playback->wake();
        return;
    }
    if (!sound)
        sound = AudioPipeline::open(*input, *input->audioStream());
    if (sound && !playback) {
        auto output = audioOutputs ? audioOutputs() : nullptr;
        // Made without an output too: with no server yet (one that starts late at login) the sound waits for one,
        // asked for again as after a lost one.
        if (audioOutputs) {
            // Gives the sound the player's position, rate and volume read under the control's
            // mutex: running only while the timeline is anchored with a rate above zero, and
            // silent while muted.
            auto followed = [control = control, clock = clock] {
                std::lock_guard lock(control->mutex);
                AudioClockState state;
                state.position = control->timeline.position(clock->now());
                state.rate = control->timeline.rate();
                state.running = control->timeline.isAnchored() && state.rate > 0;
                state.gain = control->muted ? 0.0f : control->volume;
                return state;
            };
            playback = std::make_unique<AudioPlayback>(std::move(output), audioOutputs, *clock, std::move(followed));
        }
    }
    if (!sound || !playback) { // no decoder or no way to a sound device: the video plays on without sound
        soundUnavailable = true;
        sound.reset();
        return;
    }
    // feedAudio decodes these now rather than holding them again, since holdsSound is false in any
    // session not made by prepareAhead.
    for (const PacketPtr& packet : held)
        feedAudio(*packet);
    playback->wake();
}

} // namespace dp::media
