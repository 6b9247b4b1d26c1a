#pragma once

#include <QObject>

class QQuickWindow;

namespace dp {

// Lets the light motions of a window (the playing indicator's bars) move in the frames the window draws anyway,
// rather than in frames of their own between them: whatever is about to make the window draw a new frame (a
// preview's next picture, an indicator's own step) announces it, and the motions that follow the window take their
// next step then. A window with a playing preview and a pulsing indicator so draws once per picture, not once for
// each of them.
class FrameSharing : public QObject {
    Q_OBJECT
public:
    // The window's sharing, made on first use and owned by the window.
    static FrameSharing& of(QQuickWindow& window);

    // Something is about to ask the window for a new frame.
    void announceFrame() { emit frameComing(); }

signals:
    void frameComing();

private:
    using QObject::QObject;
};

} // namespace dp
