#pragma once

#include "engine/PauseReason.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/x11/GlobalHotKeys.h"

#include <QObject>
#include <array>
#include <optional>
#include <vector>

namespace dp {

// The wallpaper operations the hot keys drive, with the signatures of the engine's controller.
class HotKeyTarget {
public:
    virtual ~HotKeyTarget() = default;

    virtual bool isActive() const = 0;
    virtual PauseReasons pauseReasons() const = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void turnOff(bool clearSelection, double fade) = 0;
    virtual bool smoothTransitions() const = 0;
    virtual void nextItem() = 0;
    virtual void previousItem() = 0;
    virtual bool isMuted() const = 0;
    // The setting's setter: stores the value and re-applies the playback settings.
    virtual void setIsMuted(bool muted) = 0;
};

// Five desktop-wide shortcuts, all with Control, Alt and Super held, that drive the wallpaper while another
// program has the keyboard. Main thread only.
class HotKeyManager : public QObject {
    Q_OBJECT
public:
    // The raw value is the hot key's ID.
    enum class Action : quint32 { togglePlayback = 1, turnOff = 2, next = 3, previous = 4, toggleMute = 5 };

    // An action's key: the virtual key code of its place on the US layout, so that it stays the same key, not the
    // same character, whichever layout is active.
    struct ActionKey {
        Action action;
        quint32 keyCode;
    };
    static constexpr std::array<ActionKey, 5> actionKeys{{
        {Action::togglePlayback, 35}, // P
        {Action::turnOff, 47},        // period
        {Action::next, 124},          // right arrow
        {Action::previous, 123},      // left arrow
        {Action::toggleMute, 46},     // M
    }};
    static constexpr Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    static constexpr quint32 signature = quint32('D') << 24 | quint32('R') << 16 | quint32('P') << 8 | quint32('N');

    static std::optional<Action> actionFromRawValue(quint32 rawValue);
    static QString enabledKey() { return QStringLiteral("globalHotkeysEnabled"); }

    HotKeyManager(GlobalHotKeys& hotKeys, UserDefaults& defaults, Scheduler& scheduler, HotKeyTarget& target,
                  QObject* parent = nullptr);

    // Releases every hot key, then registers the five again when the setting allows. A combination that can't
    // be had is skipped without a word.
    void registerAll();
    void unregisterAll();
    // "globalHotkeysEnabled"; absent or not a Boolean counts as on.
    bool globalHotkeysEnabled() const;
    // Stores the switch, then registers the keys again (or none, when it is off).
    void setGlobalHotkeysEnabled(bool on);

    // A press: its action runs on the main thread's next turn. The signature is not compared.
    void handleHotKey(HotKeyID id);
    // Runs the action of a hot-key ID; an ID outside 1…5 does nothing.
    void perform(quint32 id);

    const std::vector<HotKeyRef>& registeredHotKeys() const { return registered_; }

private:
    GlobalHotKeys& hotKeys_;
    UserDefaults& defaults_;
    Scheduler& scheduler_;
    HotKeyTarget& target_;
    std::vector<HotKeyRef> registered_;
    bool handlerInstalled_ = false;
};

} // namespace dp
