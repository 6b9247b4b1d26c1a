#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

struct xcb_connection_t;

namespace dp::test {

// Another program on an X display that grabs Control+Alt+Super key combinations on the root window. The server
// refuses a combination another client holds, so a grab tried and let go again tells whether somebody holds it.
class XKeyGrabClient {
public:
    explicit XKeyGrabClient(const QString& display);
    ~XKeyGrabClient();
    XKeyGrabClient(const XKeyGrabClient&) = delete;
    XKeyGrabClient& operator=(const XKeyGrabClient&) = delete;

    bool isConnected() const;
    // The first key that gives `keysym` unshifted; 0 when none does.
    quint8 keycode(quint32 keysym) const;
    // Keys from `from` on that give `keysym` unshifted (0: keys that give nothing at all), at most `count`.
    std::vector<quint8> keycodes(quint32 keysym, size_t count, int from = 0) const;
    // The key at the place XKB names `name` ("AD10": where the US layout has P); 0 when the keyboard has none.
    quint8 keycodeAt(const char* name) const;

    // True when this client could grab Control+Alt+Super (and `extra` modifiers) with the key; it keeps the grab.
    bool grab(quint8 keycode, quint16 extra = 0) const;
    bool grab(quint32 keysym) const { return grab(keycode(keysym)); }
    // True when somebody else holds the combination; leaves nothing held by this client.
    bool isTaken(quint8 keycode, quint16 extra = 0) const;

protected:
    // Sends the request's check and waits for the answer: true when the server did it.
    bool succeeds(unsigned int sequence) const;

    xcb_connection_t* connection_;
    quint32 root_ = 0;
};

} // namespace dp::test
