/*
 * Tests HotKeyManager against FakeGlobalHotKeys, in-memory defaults, a ManualScheduler and a
 * RecordingTarget that logs each call made on it. Shell wires these together. Its press helper
 * checks that a press does nothing until the scheduler runs posted work, then returns what the
 * target recorded. The tests cover the fixed table of actions, IDs and key codes, the enabled
 * setting, repeated and toggled registration, a combination taken elsewhere, how each ID maps to
 * target calls, and presses still queued when the manager is destroyed.
 */
#include "app/HotKeyManager.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/x11/FakeGlobalHotKeys.h"

#include <gtest/gtest.h>
#include <memory>

using namespace dp;

namespace {

using Action = HotKeyManager::Action;

// The engine's side, recording every operation the hot keys call.
class RecordingTarget final : public HotKeyTarget {
public:
    // Defaults describe a playing, smooth, muted engine; table-driven cases override them.
    bool active = true;
    PauseReasons reasons;
    bool smooth = true;
    bool muted = true;
    QStringList calls;

    bool isActive() const override { return active; }
    PauseReasons pauseReasons() const override { return reasons; }
    void pause() override { calls << "pause"; }
    void resume() override { calls << "resume"; }
    void turnOff(bool clearSelection, double fade) override
    {
        // arg(bool) prints 1 or 0, giving strings such as "turnOff 1 0.45".
        calls << QStringLiteral("turnOff %1 %2").arg(clearSelection).arg(fade);
    }
    bool smoothTransitions() const override { return smooth; }
    void nextItem() override { calls << "next"; }
    void previousItem() override { calls << "previous"; }
    bool isMuted() const override { return muted; }
    void setIsMuted(bool value) override { calls << QStringLiteral("setIsMuted %1").arg(value); }
};

HotKeyCombination combination(quint32 keyCode)
{
    // Every combination carries the same three modifiers that HotKeyManager::modifiers must equal.
    return HotKeyCombination{keyCode, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier};
}

// The virtual key codes of the keys' places on the US layout.
constexpr quint32 keyP = 35, keyPeriod = 47, keyRight = 124, keyLeft = 123, keyM = 46;

struct Shell {
    FakeGlobalHotKeys keys;
    MemoryUserDefaults defaults;
    ManualScheduler scheduler;
    RecordingTarget target;
    // Declared last so it is built after the fakes it references; a unique_ptr so a test can
    // destroy the manager early.
    std::unique_ptr<HotKeyManager> manager = std::make_unique<HotKeyManager>(keys, defaults, scheduler, target);

    // Presses a combination and lets the main thread run what it queued.
    QStringList press(quint32 keyCode)
    {
        // Cleared first so the returned list holds only this press's calls.
        target.calls.clear();
        keys.press(combination(keyCode));
        // Nothing may run synchronously inside the press; only runPosted below may reach the
        // target.
        EXPECT_TRUE(target.calls.isEmpty()) << "actions wait for the main thread's next turn";
        scheduler.runPosted();
        return target.calls;
    }
};

} // namespace

TEST(HotKeyManager, TheFiveKeysTheirIdentifiersAndModifiers)
{
    struct Row {
        Action action;
        quint32 rawValue;
        quint32 keyCode;
    };
    const Row rows[] = {
        {Action::togglePlayback, 1, keyP}, {Action::turnOff, 2, keyPeriod}, {Action::next, 3, keyRight},
        {Action::previous, 4, keyLeft},    {Action::toggleMute, 5, keyM},
    };
    // ASSERT rather than EXPECT, so the loop never indexes actionKeys past its end when the sizes
    // differ.
    ASSERT_EQ(std::size(rows), HotKeyManager::actionKeys.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].rawValue);
        EXPECT_EQ(HotKeyManager::actionKeys[i].action, rows[i].action);
        // An action's underlying value is also the ID it is registered and performed under.
        EXPECT_EQ(static_cast<quint32>(rows[i].action), rows[i].rawValue);
        EXPECT_EQ(HotKeyManager::actionKeys[i].keyCode, rows[i].keyCode);
        EXPECT_EQ(HotKeyManager::actionFromRawValue(rows[i].rawValue), rows[i].action);
    }
    // 0, 6 and the largest quint32 all lie outside 1 to 5 and must map to no action.
    for (const quint32 outside : {0u, 6u, 0xFFFFFFFFu})
        EXPECT_EQ(HotKeyManager::actionFromRawValue(outside), std::nullopt) << outside;
    EXPECT_EQ(HotKeyManager::modifiers, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    EXPECT_EQ(HotKeyManager::signature, 0x4452504Eu) << "'DRPN', first character most significant";
}

TEST(HotKeyManager, TheSettingCountsAsOnUnlessStoredFalse)
{
    struct Case {
        const char* name;
        QJsonValue stored;
        bool enabled;
    };
    // Only a stored boolean false disables hot keys; the string "false" and the number 0 still
    // count as on.
    const Case cases[] = {
        {"absent", QJsonValue(QJsonValue::Undefined), true},
        {"true", true, true},
        {"false", false, false},
        {"the string false", QStringLiteral("false"), true},
        {"the number 0", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell shell;
        // The "absent" case leaves the key unset.
        if (!c.stored.isUndefined())
            shell.defaults.setValue(HotKeyManager::enabledKey(), c.stored);
        EXPECT_EQ(shell.manager->globalHotkeysEnabled(), c.enabled);
        shell.manager->registerAll();
        // registerAll registers all five combinations or none.
        EXPECT_EQ(shell.keys.registrations.size(), c.enabled ? 5u : 0u);
    }
}

TEST(HotKeyManager, RegisteringAgainLeavesOneRegistrationPerKeyAndOneHandler)
{
    Shell shell;
    shell.manager->registerAll();
    shell.manager->registerAll();

    ASSERT_EQ(shell.keys.registrations.size(), 5u);
    EXPECT_EQ(shell.manager->registeredHotKeys().size(), 5u);
    // The handler is installed once even though registerAll ran twice.
    EXPECT_EQ(shell.keys.handlerChanges, 1);
    std::vector<quint32> ids;
    for (const auto& [ref, registration] : shell.keys.registrations) {
        EXPECT_EQ(registration.id.signature, HotKeyManager::signature);
        EXPECT_EQ(registration.combination.modifiers, HotKeyManager::modifiers);
        ids.push_back(registration.id.id);
    }
    // The registration IDs are the actions' raw values, 1 to 5.
    EXPECT_EQ(ids, (std::vector<quint32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(shell.press(keyRight), QStringList{"next"}) << "one press, one action";
}

TEST(HotKeyManager, SwitchingOffReleasesEverythingAndOnRegistersAgainWithTheSameHandler)
{
    Shell shell;
    shell.manager->registerAll();
    // Storing false and calling registerAll again must release all five registrations.
    shell.defaults.setBool(HotKeyManager::enabledKey(), false);
    shell.manager->registerAll();
    EXPECT_TRUE(shell.keys.registrations.empty());
    for (const quint32 key : {keyP, keyPeriod, keyRight, keyLeft, keyM})
        EXPECT_TRUE(shell.press(key).isEmpty());

    shell.defaults.setBool(HotKeyManager::enabledKey(), true);
    shell.manager->registerAll();
    EXPECT_EQ(shell.keys.registrations.size(), 5u);
    // Still one: re-enabling reuses the handler installed the first time instead of installing
    // another.
    EXPECT_EQ(shell.keys.handlerChanges, 1);
    EXPECT_EQ(shell.press(keyLeft), QStringList{"previous"});
}

TEST(HotKeyManager, ACombinationHeldElsewhereIsSkippedAndTheOthersWork)
{
    Shell shell;
    // This combination fails to register, leaving four of the five.
    shell.keys.heldElsewhere = {combination(keyPeriod)};
    shell.manager->registerAll();

    EXPECT_EQ(shell.keys.registrations.size(), 4u);
    EXPECT_TRUE(shell.press(keyPeriod).isEmpty());
    EXPECT_EQ(shell.press(keyP), QStringList{"pause"});
    // muted defaults to true, so toggling mute unmutes and records "setIsMuted 0"; P records
    // "pause" because the target is active with no pause reasons.
    EXPECT_EQ(shell.press(keyM), QStringList{"setIsMuted 0"});
}

TEST(HotKeyManager, PerformRunsEachActionOnTheController)
{
    struct Case {
        const char* name;
        quint32 id;
        bool active;
        PauseReasons reasons;
        bool smooth;
        bool muted;
        QStringList calls;
    };
    // Only an active target with no pause reasons is paused; any reason or an inactive target
    // resumes. Turn off always passes clearSelection 1, with fade 0.45 when smooth else 0. IDs 0
    // and 6 do nothing.
    const Case cases[] = {
        {"playing: pause", 1, true, {}, true, true, {"pause"}},
        {"paused by the user: resume", 1, true, {PauseReason::user}, true, true, {"resume"}},
        {"paused by the schedule: resume", 1, true, {PauseReason::schedule}, true, true, {"resume"}},
        {"nothing active: resume", 1, false, {}, true, true, {"resume"}},
        {"turn off with a fade", 2, true, {}, true, true, {"turnOff 1 0.45"}},
        {"turn off at once", 2, true, {}, false, true, {"turnOff 1 0"}},
        {"next", 3, true, {}, true, true, {"next"}},
        {"previous", 4, true, {}, true, true, {"previous"}},
        {"unmute", 5, true, {}, true, true, {"setIsMuted 0"}},
        {"mute", 5, true, {}, true, false, {"setIsMuted 1"}},
        {"ID 0", 0, true, {}, true, true, {}},
        {"ID 6", 6, true, {}, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell shell;
        shell.target.active = c.active;
        shell.target.reasons = c.reasons;
        shell.target.smooth = c.smooth;
        shell.target.muted = c.muted;
        // perform acts at once: the calls are checked without running the scheduler.
        shell.manager->perform(c.id);
        EXPECT_EQ(shell.target.calls, c.calls);
    }
}

TEST(HotKeyManager, PressesRunOnTheMainThreadsNextTurnWhateverTheirSignature)
{
    Shell shell;
    shell.manager->registerAll();
    // A foreign signature with ID 4 still performs previous, while the own signature with ID 6
    // does nothing, so only the ID decides.
    shell.keys.deliver(HotKeyID{0x41424344, 4});
    shell.keys.deliver(HotKeyID{HotKeyManager::signature, 6});
    EXPECT_TRUE(shell.target.calls.isEmpty());
    shell.scheduler.runPosted();
    EXPECT_EQ(shell.target.calls, QStringList{"previous"});
}

TEST(HotKeyManager, APressQueuedBeforeTheManagerWentAwayDoesNothing)
{
    Shell shell;
    shell.manager->registerAll();
    shell.keys.press(combination(keyP));
    // The press on P is already queued when the manager is destroyed; the one on M comes after.
    // Neither may reach the target.
    shell.manager.reset();
    shell.keys.press(combination(keyM));
    shell.scheduler.runPosted();
    EXPECT_TRUE(shell.target.calls.isEmpty());
}
