#include "app/HotKeyManager.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/x11/XcbGlobalHotKeys.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/platform/x11/hotkeys/SlowDisplayConnection.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XKeyGrabClient.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

using namespace dp;
using test::SlowDisplayConnection;
using test::waitUntil;

namespace {

// The hot keys' keys by the virtual key codes of their places on the US layout.
constexpr quint32 codeP = 35, codePeriod = 47, codeRight = 124, codeLeft = 123, codeM = 46;
// Keysyms, for what the keys give.
constexpr quint32 symP = 0x70, symPeriod = 0x2e, symRight = 0xff53, symLeft = 0xff51, symM = 0x6d, symQ = 0x71;
constexpr Qt::KeyboardModifiers allThree = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
// How long the server and xdotool may take on a busy machine before a wait counts as failed.
constexpr int serverTimeoutMs = 30000;

// Another program on the same display, holding key grabs of its own and changing the keyboard and modifier maps.
class OtherClient : public test::XKeyGrabClient {
public:
    using XKeyGrabClient::XKeyGrabClient;
    using XKeyGrabClient::grab;

    // Keys that give nothing at all. xdotool would read 8 and 9 as the digit keys, so they are left out.
    std::vector<xcb_keycode_t> freeKeycodes(size_t count) const { return keycodes(0, count, 10); }

    // The key gives `keysym` alone from now on; 0 leaves it without any.
    void setKeysym(xcb_keycode_t keycode, quint32 keysym) const
    {
        EXPECT_TRUE(succeeds(xcb_change_keyboard_mapping_checked(connection_, 1, keycode, 1, &keysym).sequence));
    }

    void swapModifiers(int first, int second) const
    {
        xcb_get_modifier_mapping_reply_t* reply =
            xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
        const int perModifier = reply->keycodes_per_modifier;
        xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply);
        std::swap_ranges(keycodes + first * perModifier, keycodes + (first + 1) * perModifier,
                         keycodes + second * perModifier);
        xcb_set_modifier_mapping_reply_t* set = xcb_set_modifier_mapping_reply(
            connection_, xcb_set_modifier_mapping(connection_, quint8(perModifier), keycodes), nullptr);
        EXPECT_EQ(set->status, XCB_MAPPING_STATUS_SUCCESS);
        std::free(set);
        std::free(reply);
    }
};

// The controller's side: records each call and the thread it came on.
class RecordingTarget final : public HotKeyTarget {
public:
    QStringList calls;
    bool allOnMainThread = true;

    bool isActive() const override { return true; }
    PauseReasons pauseReasons() const override { return {}; }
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

    // Control+Alt+Super with the key itself, whatever it gives.
    static QString onKey(xcb_keycode_t keycode) { return QStringLiteral("ctrl+alt+super+%1").arg(keycode); }

    std::optional<HotKeyRef> grab(quint32 keyCode, quint32 id)
    {
        return keys.registerHotKey(HotKeyCombination{keyCode, allThree}, HotKeyID{HotKeyManager::signature, id});
    }

    // Switches the keyboard to another layout, as a person does while the program runs.
    void setLayout(const QStringList& setxkbmapArguments) const
    {
        ASSERT_EQ(display.run(QStringLiteral("setxkbmap"), setxkbmapArguments), 0);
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

// P and M registered, and another client that changes the maps.
class KeyboardMapTest : public XcbGlobalHotKeysTest {
protected:
    void SetUp() override
    {
        XcbGlobalHotKeysTest::SetUp();
        if (HasFatalFailure())
            return;
        other.emplace(display.name());
        ASSERT_TRUE(grab(codeP, 1));
        ASSERT_TRUE(grab(codeM, 9));
        placeOfM = other->keycodeAt("AB07");
        ASSERT_NE(placeOfM, 0);
        freeKeys = other->freeKeycodes(3);
        ASSERT_EQ(freeKeys.size(), 3u);
    }

    // Whether the hot keys have followed every change made before: the press at M's place (which no change here
    // moves) comes after the news of the changes, and presses are handed on only once the news has been followed.
    bool changesFollowed()
    {
        const size_t before = pressed.size();
        type({onKey(placeOfM)});
        return waitUntil([&] { return pressed.size() > before; }, serverTimeoutMs) && pressed.back() == 9;
    }

    std::optional<OtherClient> other;
    std::vector<xcb_keycode_t> freeKeys;
    xcb_keycode_t placeOfM = 0;
};

// Keys of the server's map before any change: where P and Q are, and two keys that give nothing.
struct Places {
    xcb_keycode_t p, q, free, otherFree;
};
using Place = xcb_keycode_t Places::*;

struct KeyMove {
    const char* name;
    std::vector<std::pair<Place, quint32>> changes; // one request each
    std::vector<Place> givingP;                     // the keys that give P on the way and at the end
};

void PrintTo(const KeyMove& move, std::ostream* out)
{
    *out << move.name;
}

class KeyboardMapChangeTest : public KeyboardMapTest, public ::testing::WithParamInterface<KeyMove> {};

const KeyMove keyMoves[] = {
    {"MovedToAFreeKey", {{&Places::free, symP}, {&Places::p, 0}}, {&Places::free}},
    {"SwappedWithAnotherKey", {{&Places::p, symQ}, {&Places::q, symP}}, {&Places::q}},
    {"MovedSeveralTimesInARow",
     {{&Places::free, symP}, {&Places::p, 0}, {&Places::otherFree, symP}, {&Places::free, 0}},
     {&Places::free, &Places::otherFree}},
};

} // namespace

TEST_P(KeyboardMapChangeTest, TheCombinationStaysAtItsPlaceWhereverTheSymbolGoes)
{
    const Places places{other->keycodeAt("AD10"), other->keycode(symQ), freeKeys[0], freeKeys[1]};
    ASSERT_EQ(places.p, other->keycode(symP));

    for (const auto& [place, keysym] : GetParam().changes)
        other->setKeysym(places.*place, keysym);
    ASSERT_TRUE(changesFollowed());
    QStringList typed{onKey(places.p), onKey(placeOfM)};
    for (const Place givingP : GetParam().givingP)
        typed << onKey(places.*givingP);
    type(typed << onKey(placeOfM));
    ASSERT_TRUE(waitUntil([&] { return pressed.size() >= 4; }, serverTimeoutMs));
    EXPECT_EQ(pressed, (std::vector<quint32>{9, 1, 9, 9}));
}

INSTANTIATE_TEST_SUITE_P(Moves, KeyboardMapChangeTest, ::testing::ValuesIn(keyMoves),
                         [](const ::testing::TestParamInfo<KeyMove>& info) { return std::string(info.param.name); });

TEST_F(KeyboardMapTest, NumLockMovedToAnotherModifierStillCounts)
{
    // The server's map has NumLock on Mod2 and nothing on Mod3.
    other->swapModifiers(XCB_MAP_INDEX_2, XCB_MAP_INDEX_3);
    ASSERT_TRUE(waitUntil([&] { return other->isTaken(other->keycode(symP), XCB_MOD_MASK_3); }, serverTimeoutMs));

    type({"Num_Lock", "ctrl+alt+super+p", "Num_Lock", "ctrl+alt+super+m"});
    ASSERT_TRUE(waitUntil([&] { return !pressed.empty() && pressed.back() == 9; }, serverTimeoutMs));
    EXPECT_EQ(pressed, (std::vector<quint32>{1, 9}));
}

TEST_F(KeyboardMapTest, AKeyAnotherClientHoldsAtItsNewPlaceIsSkippedUntilTheKeyMovesOn)
{
    // The key codes of the older X servers put the arrows elsewhere than those of evdev: the place keeps its name.
    const QStringList xfree86Codes{"-rules", "base", "-model", "pc105", "-layout", "us"};
    const QStringList evdevCodes{"-rules", "evdev", "-model", "pc105", "-layout", "us"};
    setLayout(xfree86Codes);
    ASSERT_TRUE(changesFollowed());
    const xcb_keycode_t xfree86Right = other->keycodeAt("RGHT");
    ASSERT_TRUE(grab(codeRight, 3));

    setLayout(evdevCodes);
    const xcb_keycode_t evdevRight = other->keycodeAt("RGHT");
    ASSERT_NE(evdevRight, xfree86Right);
    ASSERT_TRUE(other->grab(evdevRight));
    ASSERT_TRUE(changesFollowed());
    EXPECT_FALSE(other->isTaken(xfree86Right)) << "the key the place has left is still held";
    type({onKey(evdevRight), onKey(xfree86Right), onKey(placeOfM)});
    ASSERT_TRUE(waitUntil([&] { return pressed.size() >= 3; }, serverTimeoutMs));
    EXPECT_EQ(pressed, (std::vector<quint32>{9, 9, 9}));

    setLayout(xfree86Codes);
    ASSERT_TRUE(changesFollowed());
    type({onKey(xfree86Right)});
    ASSERT_TRUE(waitUntil([&] { return pressed.size() >= 5; }, serverTimeoutMs));
    EXPECT_EQ(pressed, (std::vector<quint32>{9, 9, 9, 9, 3}));
}

TEST_F(XcbGlobalHotKeysTest, AGrabbedCombinationReachesTheManagerOnTheMainThread)
{
    manager.registerAll();
    ASSERT_EQ(manager.registeredHotKeys().size(), 5u);

    type({"ctrl+alt+super+p", "ctrl+alt+super+period", "ctrl+alt+super+Right", "ctrl+alt+super+Left",
          "ctrl+alt+super+m"});
    ASSERT_TRUE(waitUntil([&] { return target.calls.size() == 5; }, serverTimeoutMs))
        << target.calls.join(' ').toStdString();
    EXPECT_EQ(target.calls, (QStringList{"pause", "turnOff", "next", "previous", "mute"}));
    EXPECT_TRUE(target.allOnMainThread);
}

TEST_F(XcbGlobalHotKeysTest, TheKeysAtTheUSPlacesActWhicheverLayoutIsSwitchedTo)
{
    struct Layout {
        const char* name;
        QStringList setxkbmap;
        // Where the layout puts the characters of the US keys instead, as xkbcomp shows it.
        std::vector<const char*> charactersElsewhere;
    };
    const Layout layouts[] = {
        {"French", {"-rules", "evdev", "-model", "pc105", "-layout", "fr"}, {"AC10" /* m */, "AB08" /* period */}},
        {"Dvorak",
         {"-rules", "evdev", "-model", "pc105", "-layout", "us", "-variant", "dvorak"},
         {"AD04" /* p */, "AD03" /* period */}},
        // The key codes of the older X servers put the arrows on other keys, under the same names.
        {"French with xfree86 key codes", {"-rules", "base", "-model", "pc105", "-layout", "fr"}, {"AC10", "AB08"}},
    };
    // P, period, right, left and M on the US layout.
    const char* const usPlaces[] = {"AD10", "AB09", "RGHT", "LEFT", "AB07"};
    const test::XKeyGrabClient other(display.name());
    const auto placeOf = [&](const char* name) {
        const xcb_keycode_t keycode = other.keycodeAt(name);
        EXPECT_NE(keycode, 0) << name;
        return keycode;
    };
    manager.registerAll();
    ASSERT_EQ(manager.registeredHotKeys().size(), 5u);

    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::vector<xcb_keycode_t> former;
        for (const char* place : usPlaces)
            former.push_back(placeOf(place));
        setLayout(layout.setxkbmap);
        // M's place has the same key code in every layout here, and its press comes after the news of the switch.
        target.calls.clear();
        type({onKey(placeOf("AB07"))});
        ASSERT_TRUE(waitUntil([&] { return !target.calls.isEmpty(); }, serverTimeoutMs));
        ASSERT_EQ(target.calls, QStringList{"mute"});

        target.calls.clear();
        QStringList typed;
        std::vector<xcb_keycode_t> now;
        for (const char* place : usPlaces) {
            now.push_back(placeOf(place));
            typed << onKey(now.back());
        }
        for (const char* elsewhere : layout.charactersElsewhere)
            typed << onKey(placeOf(elsewhere));
        for (const xcb_keycode_t keycode : former) {
            if (std::find(now.begin(), now.end(), keycode) == now.end()) {
                EXPECT_FALSE(other.isTaken(keycode)) << "the key a place has left is still held: " << int(keycode);
                typed << onKey(keycode);
            }
        }
        type(typed << onKey(placeOf("RGHT")));
        ASSERT_TRUE(waitUntil([&] { return target.calls.size() >= 6; }, serverTimeoutMs));
        EXPECT_EQ(target.calls, (QStringList{"pause", "turnOff", "next", "previous", "mute", "next"}));
    }
}

TEST_F(XcbGlobalHotKeysTest, OnlyTheExactCombinationCountsWithCapsLockOrNumLockOnOrNot)
{
    ASSERT_TRUE(grab(codeP, 1));
    // Presses that are not the combination come first; the marker press last shows they have all been read.
    type({"p", "ctrl+alt+p", "ctrl+super+p", "shift+ctrl+alt+super+p", "ctrl+alt+super+m"});
    type({"Caps_Lock", "ctrl+alt+super+p", "Caps_Lock"});
    type({"Num_Lock", "ctrl+alt+super+p", "Caps_Lock", "ctrl+alt+super+p", "Caps_Lock", "Num_Lock"});
    ASSERT_TRUE(grab(codeM, 9));
    type({"ctrl+alt+super+m"});
    ASSERT_TRUE(waitUntil([&] { return !pressed.empty() && pressed.back() == 9; }, serverTimeoutMs));
    EXPECT_EQ(pressed, (std::vector<quint32>{1, 1, 1, 9}));
}

TEST_F(XcbGlobalHotKeysTest, ACombinationAnotherClientHoldsIsRefusedAndTheOthersWork)
{
    OtherClient other(display.name());
    ASSERT_TRUE(other.grab(symPeriod));

    EXPECT_FALSE(grab(codePeriod, 2));
    ASSERT_TRUE(grab(codeP, 1));
    type({"ctrl+alt+super+period", "ctrl+alt+super+p"});
    ASSERT_TRUE(waitUntil([&] { return !pressed.empty(); }, serverTimeoutMs));
    EXPECT_EQ(pressed, std::vector<quint32>{1});
}

TEST_F(XcbGlobalHotKeysTest, RegisteringTwiceIsRefusedAndReleasingFreesTheCombinationForOthers)
{
    const std::optional<HotKeyRef> right = grab(codeRight, 3);
    ASSERT_TRUE(right);
    EXPECT_FALSE(grab(codeRight, 3)) << "one registration per combination";
    OtherClient other(display.name());
    EXPECT_FALSE(other.grab(symRight));

    keys.unregisterHotKey(*right);
    EXPECT_TRUE(other.grab(symRight));
    EXPECT_TRUE(grab(codeLeft, 4));
}

TEST_F(XcbGlobalHotKeysTest, TheManagerRegisteringTwiceLeavesNothingBehindAfterUnregistering)
{
    manager.registerAll();
    manager.registerAll();
    EXPECT_EQ(manager.registeredHotKeys().size(), 5u);

    OtherClient other(display.name());
    for (const quint32 key : {symP, symPeriod, symRight, symLeft, symM})
        EXPECT_FALSE(other.grab(key)) << key;
    manager.unregisterAll();
    for (const quint32 key : {symP, symPeriod, symRight, symLeft, symM})
        EXPECT_TRUE(other.grab(key)) << key;
}

TEST_F(XcbGlobalHotKeysTest, AKeyWithNoPlaceOnTheKeyboardIsRefused)
{
    EXPECT_FALSE(grab(0xFFFF /* the code of no place on the US layout */, 1));
    EXPECT_FALSE(keys.registerHotKey(HotKeyCombination{codeP, {}}, HotKeyID{HotKeyManager::signature, 1}))
        << "a combination without modifiers would take the key from every program";
}

TEST_F(XcbGlobalHotKeysTest, AHeldKeyActsOnce)
{
    ASSERT_TRUE(grab(codeM, 5));
    ASSERT_TRUE(grab(codeP, 1));
    // Held for longer than the server's repeat delay; xdotool itself does the holding.
    ASSERT_EQ(display.run(QStringLiteral("xdotool"),
                          {"keydown", "ctrl+alt+super+m", "sleep", "1.2", "keyup", "ctrl+alt+super+m", "key",
                           "ctrl+alt+super+p"}),
              0);
    ASSERT_TRUE(waitUntil([&] { return !pressed.empty() && pressed.back() == 1; }, serverTimeoutMs));
    EXPECT_EQ(pressed, (std::vector<quint32>{5, 1}));
}

TEST_F(XcbGlobalHotKeysTest, OverASlowConnectionAGrabAndItsReleaseAreDoneWhenTheyReturn)
{
    // What these hot keys send reaches the server a good while after it has been sent.
    SlowDisplayConnection slow(display.name(), std::chrono::milliseconds(400));
    ASSERT_FALSE(slow.displayName().isEmpty());
    XcbGlobalHotKeys slowKeys(slow.displayName());
    ASSERT_TRUE(slowKeys.isConnected());
    OtherClient other(display.name());
    const xcb_keycode_t right = other.keycode(symRight);

    const std::optional<HotKeyRef> ref =
        slowKeys.registerHotKey(HotKeyCombination{codeRight, allThree}, HotKeyID{HotKeyManager::signature, 3});
    ASSERT_TRUE(ref);
    EXPECT_TRUE(other.isTaken(right)) << "registered before the server had the grab";
    slowKeys.unregisterHotKey(*ref);
    EXPECT_FALSE(other.isTaken(right)) << "unregistered before the server had let go";
}

TEST(XcbGlobalHotKeys, WithoutADisplayNothingRegisters)
{
    XcbGlobalHotKeys keys(QByteArrayLiteral(":65000"));
    EXPECT_FALSE(keys.isConnected());
    EXPECT_FALSE(keys.registerHotKey(HotKeyCombination{codeP, allThree}, HotKeyID{HotKeyManager::signature, 1}));
}
