#include "app/HotKeyManager.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/x11/XcbGlobalHotKeys.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

using namespace dp;
using test::waitUntil;

namespace {

constexpr quint32 keyP = 0x70, keyPeriod = 0x2e, keyRight = 0xff53, keyLeft = 0xff51, keyM = 0x6d;
constexpr quint32 allThree = hotKeyControl | hotKeyOption | hotKeyCommand;

// Another program on the same display, holding key grabs of its own.
class OtherClient {
public:
    explicit OtherClient(const QString& display) : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~OtherClient() { xcb_disconnect(connection_); }

    xcb_keycode_t keycode(quint32 keysym) const
    {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int i = 0; i < count && !found; ++i) {
            if (keysyms[i * reply->keysyms_per_keycode] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i);
        }
        std::free(reply);
        return found;
    }

    // True when this client could grab Control+Alt+Super with the key, i.e. nobody else holds it.
    bool grab(quint32 keysym) const
    {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(connection_, 1, root_, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4,
                                 keycode(keysym), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
        std::free(error);
        return error == nullptr;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// The controller's side: records each call and the thread it came on.
class RecordingTarget final : public HotKeyTarget {
public:
    QStringList calls;
    bool allOnMainThread = true;

    bool isActive() const override { return true; }
    PauseReason pauseReasons() const override { return {}; }
    void pause() override { record("pause"); }
    void resume() override { record("resume"); }
    void turnOff(bool, double) override { record("turnOff"); }
    bool smoothTransitions() const override { return false; }
    void nextItem() override { record("next"); }
    void previousItem() override { record("previous"); }
    bool isMuted() const override { return true; }
    void setIsMuted(bool) override { record("mute"); }

private:
    void record(const char* call)
    {
        allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        calls << QString::fromLatin1(call);
    }
};

class XcbGlobalHotKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isRunning()) << "Xvfb could not be started";
        ASSERT_TRUE(keys.isConnected());
        keys.setPressedHandler([this](HotKeyID id) { pressed.push_back(id.id); });
    }

    // Types keys with xdotool, e.g. "ctrl+alt+super+p".
    void type(const QStringList& keyNames) const
    {
        ASSERT_EQ(display.run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keyNames), 0);
    }

    std::optional<HotKeyRef> grab(quint32 keysym, quint32 id)
    {
        return keys.registerHotKey(HotKeyCombination{keysym, allThree}, HotKeyID{HotKeyManager::signature, id});
    }

    test::PrivateDisplay display;
    XcbGlobalHotKeys keys{display.name().toLocal8Bit()};
    std::vector<quint32> pressed;
    // The manager on the same hot keys, posting to the real main thread; it installs its own handler once
    // registerAll() runs.
    QtScheduler scheduler{QCoreApplication::instance()};
    MemoryUserDefaults defaults;
    RecordingTarget target;
    HotKeyManager manager{keys, defaults, scheduler, target};
};

} // namespace

TEST_F(XcbGlobalHotKeysTest, AGrabbedCombinationReachesTheManagerOnTheMainThread)
{
    manager.registerAll();
    ASSERT_EQ(manager.registeredHotKeys().size(), 5u);

    type({"ctrl+alt+super+p", "ctrl+alt+super+period", "ctrl+alt+super+Right", "ctrl+alt+super+Left",
          "ctrl+alt+super+m"});
    ASSERT_TRUE(waitUntil([&] { return target.calls.size() == 5; })) << target.calls.join(' ').toStdString();
    EXPECT_EQ(target.calls, (QStringList{"pause", "turnOff", "next", "previous", "mute"}));
    EXPECT_TRUE(target.allOnMainThread);
}

TEST_F(XcbGlobalHotKeysTest, OnlyTheExactCombinationCountsWithCapsLockOrNumLockOnOrNot)
{
    ASSERT_TRUE(grab(keyP, 1));
    // Presses that are not the combination come first; the marker press last shows they have all been read.
    type({"p", "ctrl+alt+p", "ctrl+super+p", "shift+ctrl+alt+super+p", "ctrl+alt+super+m"});
    type({"Caps_Lock", "ctrl+alt+super+p", "Caps_Lock"});
    type({"Num_Lock", "ctrl+alt+super+p", "Caps_Lock", "ctrl+alt+super+p", "Caps_Lock", "Num_Lock"});
    ASSERT_TRUE(grab(keyM, 9));
    type({"ctrl+alt+super+m"});
    ASSERT_TRUE(waitUntil([&] { return !pressed.empty() && pressed.back() == 9; }));
    EXPECT_EQ(pressed, (std::vector<quint32>{1, 1, 1, 9}));
}

TEST_F(XcbGlobalHotKeysTest, ACombinationAnotherClientHoldsIsRefusedAndTheOthersWork)
{
    OtherClient other(display.name());
    ASSERT_TRUE(other.grab(keyPeriod));

    EXPECT_FALSE(grab(keyPeriod, 2));
    ASSERT_TRUE(grab(keyP, 1));
    type({"ctrl+alt+super+period", "ctrl+alt+super+p"});
    ASSERT_TRUE(waitUntil([&] { return !pressed.empty(); }));
    EXPECT_EQ(pressed, std::vector<quint32>{1});
}

TEST_F(XcbGlobalHotKeysTest, RegisteringTwiceIsRefusedAndReleasingFreesTheCombinationForOthers)
{
    const std::optional<HotKeyRef> right = grab(keyRight, 3);
    ASSERT_TRUE(right);
    EXPECT_FALSE(grab(keyRight, 3)) << "one registration per combination";
    OtherClient other(display.name());
    EXPECT_FALSE(other.grab(keyRight));

    keys.unregisterHotKey(*right);
    EXPECT_TRUE(other.grab(keyRight));
    EXPECT_TRUE(grab(keyLeft, 4));
}

TEST_F(XcbGlobalHotKeysTest, TheManagerRegisteringTwiceLeavesNothingBehindAfterUnregistering)
{
    manager.registerAll();
    manager.registerAll();
    EXPECT_EQ(manager.registeredHotKeys().size(), 5u);

    OtherClient other(display.name());
    for (const quint32 key : {keyP, keyPeriod, keyRight, keyLeft, keyM})
        EXPECT_FALSE(other.grab(key)) << key;
    manager.unregisterAll();
    for (const quint32 key : {keyP, keyPeriod, keyRight, keyLeft, keyM})
        EXPECT_TRUE(other.grab(key)) << key;
}

TEST_F(XcbGlobalHotKeysTest, AKeyWithNoPlaceOnTheKeyboardIsRefused)
{
    EXPECT_FALSE(grab(0x0100263A /* the Unicode keysym of a smiling face */, 1));
    EXPECT_FALSE(keys.registerHotKey(HotKeyCombination{keyP, 0}, HotKeyID{HotKeyManager::signature, 1}))
        << "a combination without modifiers would take the key from every program";
}

TEST_F(XcbGlobalHotKeysTest, AHeldKeyActsOnce)
{
    ASSERT_TRUE(grab(keyM, 5));
    ASSERT_TRUE(grab(keyP, 1));
    // Held for longer than the server's repeat delay; xdotool itself does the holding.
    ASSERT_EQ(display.run(QStringLiteral("xdotool"),
                          {"keydown", "ctrl+alt+super+m", "sleep", "1.2", "keyup", "ctrl+alt+super+m", "key",
                           "ctrl+alt+super+p"}),
              0);
    ASSERT_TRUE(waitUntil([&] { return !pressed.empty() && pressed.back() == 1; }));
    EXPECT_EQ(pressed, (std::vector<quint32>{5, 1}));
}

TEST(XcbGlobalHotKeys, WithoutADisplayNothingRegisters)
{
    XcbGlobalHotKeys keys(QByteArrayLiteral(":65000"));
    EXPECT_FALSE(keys.isConnected());
    EXPECT_FALSE(keys.registerHotKey(HotKeyCombination{keyP, allThree}, HotKeyID{HotKeyManager::signature, 1}));
}
