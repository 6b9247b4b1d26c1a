#pragma once

#include "platform/foundation/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QQuickWindow;

namespace dp {

class QtScheduler;

// Lets what moves in one window share the window's frames, so that the window draws once per step of the fastest
// of them rather than once for each:
// - Moving pictures (previews) present their frames through presentFrame. The first picture to play leads: its
//   frames are shown at once. Another picture playing beside it (a card's preview beside the hero's) holds each
//   new frame until the leader's next one, at most `heldSeconds`: both pictures play at the same rate from the same
//   clock, so the follower is shown a constant fraction of a frame late, in the leader's frames.
// - Light motions (the playing indicator's bars) follow frameComing to take their next step in those frames, and
//   announce their own steps, so that every motion of a window steps together.
class FrameSharing : public QObject {
    Q_OBJECT
public:
    // How long a follower's frame waits at most for the leader's next (a little over a frame at 30 a second).
    static constexpr double heldSeconds = 0.036;
    // A picture that has shown no frame for this long leads no more.
    static constexpr double leaderSilenceSeconds = 0.1;

    // The window's sharing, made on first use and owned by the window, on the program's timers.
    static FrameSharing& of(QQuickWindow& window);
    // On a given scheduler, which must outlive the sharing.
    explicit FrameSharing(Scheduler& scheduler, QObject* parent = nullptr);
    ~FrameSharing() override;

    // `picture` has a new frame: `show` runs now or, while another picture leads, with that picture's next frame
    // (or after `heldSeconds`). A frame held for a picture is replaced by its next one.
    void presentFrame(const QObject* picture, std::function<void()> show);
    // Something is about to ask the window for a new frame: held frames are shown and the motions step.
    void announceFrame();

signals:
    void frameComing();

private:
    explicit FrameSharing(QObject* parent);
    void showHeld();

    std::unique_ptr<QtScheduler> ownScheduler_;
    Scheduler& scheduler_;
    QPointer<const QObject> leader_;
    Date leaderShown_;
    struct Held {
        QPointer<const QObject> picture;
        std::function<void()> show;
    };
    std::vector<Held> held_;
    std::shared_ptr<DelayedWork> release_;
};

} // namespace dp
