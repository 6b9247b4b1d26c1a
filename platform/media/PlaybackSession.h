#pragma once

// One item being played by a player's worker: its demuxer and decoders, the pictures decoded ahead and the one
// waiting for its time, and its sound. Used on the worker thread only. Internal to the FFmpeg adapter.

#include "platform/media/AudioPipeline.h"
#include "platform/media/AudioPlayback.h"
#include "platform/media/FrameConverter.h"
#include "platform/media/MediaInput.h"
#include "platform/media/PlaybackWorker.h"
#include "platform/media/StreamDecoder.h"
#include "platform/media/UnconvertedFrame.h"

#include <deque>
#include <limits>

namespace dp::media {

struct DecodedPicture {
    std::shared_ptr<const AVFrame> frame;
    double position = 0; // on the player's timeline
};

struct PlaybackSession {
    PlaybackSession(std::uint64_t id, std::shared_ptr<PlayerItem> item, std::shared_ptr<PlaybackControl> control,
                    std::shared_ptr<const PlaybackClock> clock, AudioOutputFactory audio)
        : id(id), item(std::move(item)), control(std::move(control)), clock(std::move(clock)),
          audioOutputs(std::move(audio))
    {
    }

    // --- opening
    // Opens the item's file (or takes `opened`), or takes over the session its asset prepared ahead.
    std::optional<QString> open(std::unique_ptr<ffmpeg::MediaInput> opened = nullptr);
    bool usable() const { return input && video && !failed; }

    // A session made before its player exists (FfmpegAsset::prepareToPlay): the file opened, its first picture
    // decoded and converted for the output expected, the sound read so far held. Null when the file can't be
    // opened.
    static std::unique_ptr<PlaybackSession> prepareAhead(std::unique_ptr<ffmpeg::MediaInput> input,
                                                         QSize outputSize, VideoGravity gravity);
    // Takes over the file, decoder, packets and first picture of a session prepared ahead.
    void adopt(PlaybackSession& ahead);

    // --- decoding
    void notePacketEnd(const AVPacket& packet);

    // Reads one packet: pictures go to their queue, sound to its decoder. False at the end of the file.
    bool readPacket();

    std::optional<DecodedPicture> decodePicture();
    // The first picture of the file, decoded on its own: its packet alone is decoded and the decoder drained,
    // instead of waiting for the pictures a reordering decoder holds back before it gives out the first one (three
    // or four with B-frames). The decoder then starts again from that packet, and the picture it gives again is
    // skipped. Nothing when that packet alone gives no picture; decoding then goes on as usual.
    std::optional<DecodedPicture> decodeFirstPictureAlone();

    // Back to the start with the timeline running on: the next pass is one item length later.
    bool rewind();

    // --- passes through the file, each from the start (or a seek) to the end
    void startPass(bool fromStart);
    // Why the item failed, when the pass that just ended gave no picture at all: nothing could be read any more, or
    // nothing read decodes. Nothing when the pass gave a picture.
    std::optional<QString> emptyPassFailure() const;
    // The whole loop is one picture: the last pass went from the start to the end and gave just one.
    bool loopHoldsOnePicture() const { return passFromStart && passPictures == 1; }
    // After the one picture of a loop stood while the clock went round: the loop the position is in becomes the
    // current one, so that its end and the next pass come at their time.
    void catchUpLoops(double position);

    // The picture to show for a seek (or the first picture): the one showing at the time, or the first inside
    // the tolerances. The pictures decoded past it stay queued for playing on.
    std::optional<DecodedPicture> find(const SeekRequest& request);

    // --- pictures
    // The picture to show, converted for the output, or left for the drawing to convert (convertsWhereDrawn).
    std::shared_ptr<const VideoFrame> render(const DecodedPicture& picture);

    double capDuration() const;

    // Takes the next picture to show from the queue, skipping those the cap leaves out and those too late to
    // be worth converting, and converts it.
    void prepare(const PlaybackTimeline& timeline, double now);

    // --- sound
    void feedAudio(const AVPacket& packet);

    // The sound still held by the decoder comes out at the end of the file; unless the file plays again at once,
    // the tempo filter gives out its last sound too.
    void endSound();

    // Sound is decoded whenever it can be heard (also while paused, so that it is there when playing starts);
    // the sound thread follows the rate by itself.
    void soundSettingsChanged(bool wanted);

    const std::uint64_t id;
    const std::shared_ptr<PlayerItem> item;
    const std::shared_ptr<PlaybackControl> control;
    const std::shared_ptr<const PlaybackClock> clock;
    const AudioOutputFactory audioOutputs;
    bool failed = false;

    std::unique_ptr<ffmpeg::MediaInput> input;
    std::unique_ptr<ffmpeg::StreamDecoder> video;
    QTransform orientation;
    double frameInterval = 1.0 / 30;
    ffmpeg::FrameConverter converter;
    bool convertsWhereDrawn = false;
    std::shared_ptr<ffmpeg::SharedConverter> drawingConverter; // of the pictures left for the drawing to convert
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
    bool passFromStart = true;
    std::int64_t passPackets = 0;  // read in this pass
    std::int64_t passPictures = 0; // given by the decoder in this pass, shown or not
    bool standing = false;         // the one picture of the loop stands while the clock goes round
    double skipThrough = -std::numeric_limits<double>::infinity(); // a picture shown already, decoded again

    // The first picture of a session prepared ahead, converted for the output it expected; it answers the
    // first find() and render() when they ask for it.
    struct FirstPicture {
        DecodedPicture picture;
        QImage image;
        QSize outputSize;
        VideoGravity gravity = VideoGravity::resizeAspectFill;
    };
    std::optional<FirstPicture> firstPicture;

    std::deque<ffmpeg::PacketPtr> videoPackets; // read while looking for sound, not decoded yet
    // Sound read before there is a sound pipeline (while prepared ahead), handed to it when it comes.
    bool holdsSound = false;
    std::deque<ffmpeg::PacketPtr> heldSound;
    double soundEnd = -std::numeric_limits<double>::infinity(); // the end of the sound decoded so far
    std::unique_ptr<ffmpeg::AudioPipeline> sound;
    std::unique_ptr<ffmpeg::AudioPlayback> playback;
    std::vector<ffmpeg::AudioChunk> chunks;
    bool audible = false;
    bool soundUnavailable = false;
    double soundRate = -1;
    bool soundWanted = false;
};

} // namespace dp::media
