#pragma once

#include <QString>

struct xcb_connection_t;

namespace dp::bench {

// Counts the pictures put on an X screen, through the DAMAGE extension on the root window: every drawing into any
// window reports its rectangles, and the reports of one picture arrive within the same few milliseconds of server
// time. (The extension is spoken directly, as libxcb-damage's headers are not at hand.)
class FrameCounter {
public:
    explicit FrameCounter(const QString& displayName);
    // The pictures drawn into one window only (and its children).
    FrameCounter(const QString& displayName, quint32 window);
    ~FrameCounter();
    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    bool isWatching() const { return damage_ != 0; }
    // Reads the reports that have arrived; call it now and then (every 100 ms or so) while counting.
    void collect();
    // Forgets what was counted so far (after collecting what had arrived).
    void reset();
    // Pictures since the last reset: reports more than 4 ms of server time after the previous one.
    int pictures() const { return pictures_; }
    // Damage reports (rectangles) since the last reset.
    int reports() const { return reports_; }

private:
    void watch(const QString& displayName, quint32 drawable);

    xcb_connection_t* connection_ = nullptr;
    quint8 firstEvent_ = 0;
    quint32 damage_ = 0;
    quint32 lastTime_ = 0;
    bool seenAny_ = false;
    int pictures_ = 0;
    int reports_ = 0;
};

} // namespace dp::bench
