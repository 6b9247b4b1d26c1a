#pragma once

// The decoding thread of one player and the state it shares with the player's main-thread side. Internal to the
// FFmpeg adapter.

#include "platform/media/AudioOutput.h"
#include "platform/media/PlaybackClock.h"
#include "platform/media/PlaybackTimeline.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/VideoFrame.h"

#include <QSize>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace dp::media {

// What the worker tells the main thread, for one item (its session).
struct PlaybackEvent {
    enum class Kind { opened, failed, frame, ended };
    Kind kind;
    std::uint64_t session;
    std::shared_ptr<const VideoFrame> frame;
    QString message;
};

struct SeekRequest {
    double time = 0;
    double toleranceBefore = 0;
    double toleranceAfter = 0;
};

// Everything the main thread and the worker share, under one mutex.
struct PlaybackControl {
    std::mutex mutex;
    std::condition_variable changed; // the worker waits on it

    // Set by the main thread.
    std::uint64_t session = 0; // a new value for every change of the current item
    std::shared_ptr<PlayerItem> item;
    bool loops = false;
    std::optional<SeekRequest> seek;
    bool rerender = false; // show the current picture again (new composition or output)
    QSize outputSize;
    VideoGravity gravity = VideoGravity::resizeAspectFill;
    bool convertsWhereDrawn = false; // pictures are handed over unconverted
    float volume = 1;
    bool muted = false;
    bool stopping = false;

    // Both sides: the clock of the current item, and the item's length once the worker has seen its end.
    PlaybackTimeline timeline;
    double itemLength = 0;

    // The worker's mailbox to the main thread; frames replace frames not yet taken.
    std::vector<PlaybackEvent> events;
    bool wakePending = false;
};

class PlaybackWorker {
public:
    // `wakeMain` is called (on the worker) when events wait in the mailbox and no wake is pending.
    PlaybackWorker(std::shared_ptr<PlaybackControl> control, std::shared_ptr<const PlaybackClock> clock,
                   AudioOutputFactory audio, std::function<void()> wakeMain);
    ~PlaybackWorker(); // stops and joins the thread
    PlaybackWorker(const PlaybackWorker&) = delete;
    PlaybackWorker& operator=(const PlaybackWorker&) = delete;

private:
    void run();

    std::shared_ptr<PlaybackControl> control_;
    std::shared_ptr<const PlaybackClock> clock_;
    AudioOutputFactory audio_;
    std::function<void()> wakeMain_;
    std::thread thread_;
};

} // namespace dp::media
