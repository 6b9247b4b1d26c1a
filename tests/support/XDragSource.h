#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

namespace dp::test {

// A person dragging files from a file manager onto a window, through the X server with the XDND protocol: the
// drag enters the window, moves over it, and is dropped or leaves; the files (as text/uri-list) go to the target
// when it asks for them. It is its own X client with its own thread, so a target in the test's own process can
// answer while the test waits on the event loop. Each step waits for the target's answer.
//
//     XDragSource drag(display, {QUrl::fromLocalFile(path).toString()});
//     ASSERT_TRUE(drag.enter(window->winId(), screenPoint));
//     EXPECT_TRUE(drag.drop());   // the target took the drop
class XDragSource {
public:
    XDragSource(const QString& display, QStringList uris);
    ~XDragSource();
    XDragSource(const XDragSource&) = delete;
    XDragSource& operator=(const XDragSource&) = delete;

    bool isConnected() const;
    // Enters `target` (a top-level X window) at `screenPoint` and moves there; false when the target did not
    // answer. `accepted()` then tells whether it would take the drop there.
    bool enter(unsigned long target, QPoint screenPoint);
    // Moves to another point of the target; false when the target did not answer.
    bool move(QPoint screenPoint);
    bool accepted() const;
    // Drops the files; gives whether the target reported the drop as taken (false too when it did not answer).
    bool drop();
    // Leaves the target without dropping.
    void leave();

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace dp::test
