#pragma once

#include "platform/foundation/Scheduler.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <memory>

namespace dp {

class QtScheduler;

// The playing indicator's three bars: 3 wide, 2 apart, as tall as the item, each scaled vertically about its
// middle between a quarter and its full height, out of step with the others.
namespace equalizer {

inline constexpr int barCount = 3;
inline constexpr double barWidth = 3;
inline constexpr double barGap = 2;
inline constexpr double restingScale = 0.25;
// How long one swing from a quarter to the full height takes, per bar (bar i uses entry i mod 3).
inline constexpr std::array<double, 3> swingSeconds{0.46, 0.62, 0.38};
// Bar i starts i × 0.17 s into its motion (a time offset, not a start delay).
inline constexpr double phaseOffsetSeconds = 0.17;

// The vertical scale of bar `bar` `seconds` after the pulse (re)started: up in one swing, back down in the next,
// both on the ease-in-ease-out curve (cubic Bézier 0.42, 0, 0.58, 1).
double barScale(int bar, double seconds);
// Where bar `bar` is drawn in an item of `size` at vertical scale `scale`: the group of bars centred across (it may
// start left of 0 in an item narrower than the group), each centred vertically.
QRectF barRect(QSizeF size, int bar, double scale);

} // namespace equalizer

// Drives the three bars' scales while `running`; still at the resting scale otherwise, with nothing scheduled.
// Setting `running` to the value it has keeps the bars' phase; restart() starts the pulse over from its offsets (the
// indicator does that when its size changes).
//
// The bars move in steps: in every frame the indicator's `window` draws anyway for something else that moves
// (announced through the window's FrameSharing), and on their own at most `stepSeconds` after their last step.
// Their own steps are announced too, so every indicator of a window steps in the same frames. Three bars a few
// points tall move less than a pixel between such steps; the window draws no frame for them alone in between.
class EqualizerMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(double scale0 READ scale0 NOTIFY scalesChanged)
    Q_PROPERTY(double scale1 READ scale1 NOTIFY scalesChanged)
    Q_PROPERTY(double scale2 READ scale2 NOTIFY scalesChanged)
public:
    // The longest the bars hold a pose while nothing else in the window moves: a little longer than a frame of a
    // 30 frames a second preview, so that the preview's frames come first and the bars step with them.
    static constexpr double stepSeconds = 0.036;
    // An announced frame this soon after a step doesn't move the bars again.
    static constexpr double shortestStepSeconds = 0.008;

    // On the program's own timers.
    explicit EqualizerMotion(QObject* parent = nullptr);
    // On a given scheduler, which must outlive the motion.
    explicit EqualizerMotion(Scheduler& scheduler, QObject* parent = nullptr);
    ~EqualizerMotion() override;

    bool running() const { return running_; }
    void setRunning(bool running);
    QQuickWindow* window() const { return window_; }
    void setWindow(QQuickWindow* window);
    double scale0() const { return scales_[0]; }
    double scale1() const { return scales_[1]; }
    double scale2() const { return scales_[2]; }
    // How many times the pulse has been started from its offsets.
    int starts() const { return starts_; }

    Q_INVOKABLE void restart();

signals:
    void runningChanged();
    void windowChanged();
    void scalesChanged();

private:
    void step();
    void followFrame();
    void scheduleStep();
    void show(double seconds);
    void rest();

    std::unique_ptr<QtScheduler> ownScheduler_;
    Scheduler& scheduler_;
    bool running_ = false;
    int starts_ = 0;
    std::array<double, 3> scales_{equalizer::restingScale, equalizer::restingScale, equalizer::restingScale};
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection following_;
    Date started_;
    Date lastStep_;
    std::shared_ptr<DelayedWork> nextStep_;
    // While the motion announces its own step, the announcement coming back is not followed.
    bool announcing_ = false;
};

} // namespace dp
