/*
 * Registers the five global shortcuts with GlobalHotKeys and turns their presses into wallpaper
 * actions. registerAll first releases what it holds and reads the stored switch. It then installs
 * the press handler once and keeps a reference for each combination the service accepts, which
 * unregisterAll releases. A press is posted to the scheduler, and on a later turn perform maps the
 * ID back to an action and calls the target.
 */
#include "app/HotKeyManager.h"

#include <QPointer>

namespace dp {

std::optional<HotKeyManager::Action> HotKeyManager::actionFromRawValue(quint32 rawValue)
{
    // A linear search over the five keys; an ID such as 7 gives nullopt.
    for (const ActionKey& key : actionKeys) {
        if (static_cast<quint32>(key.action) == rawValue)
            return key.action;
    }
    return std::nullopt;
}

HotKeyManager::HotKeyManager(GlobalHotKeys& hotKeys, UserDefaults& defaults, Scheduler& scheduler,
                             HotKeyTarget& target, QObject* parent)
    : QObject(parent), hotKeys_(hotKeys), defaults_(defaults), scheduler_(scheduler), target_(target)
{
}

bool HotKeyManager::globalHotkeysEnabled() const
{
    return defaults_.boolValue(enabledKey()).value_or(true);
}

void HotKeyManager::setGlobalHotkeysEnabled(bool on)
{
    defaults_.setBool(enabledKey(), on);
    registerAll();
}

void HotKeyManager::registerAll()
{
    unregisterAll();
    if (!globalHotkeysEnabled())
        return;
    if (!handlerInstalled_) {
        // The handler holds a QPointer, so a press that arrives after the manager is gone does
        // nothing.
        hotKeys_.setPressedHandler([self = QPointer<HotKeyManager>(this)](HotKeyID id) {
            if (self)
                self->handleHotKey(id);
        });
        handlerInstalled_ = true;
    }
    for (const ActionKey& key : actionKeys) {
        // Each key's ID is the shared signature plus the action's raw value, which
        // actionFromRawValue later maps back.
        const HotKeyID id{signature, static_cast<quint32>(key.action)};
        if (const std::optional<HotKeyRef> ref = hotKeys_.registerHotKey(HotKeyCombination{key.keyCode, modifiers}, id))
            registered_.push_back(*ref);
    }
}

void HotKeyManager::unregisterAll()
{
    for (const HotKeyRef ref : registered_)
        hotKeys_.unregisterHotKey(ref);
    registered_.clear();
}

void HotKeyManager::handleHotKey(HotKeyID id)
{
    scheduler_.post([self = QPointer<HotKeyManager>(this), id = id.id] {
        if (self)
            self->perform(id);
    });
}

void HotKeyManager::perform(quint32 id)
{
    const std::optional<Action> action = actionFromRawValue(id);
    if (!action)
        return;
    switch (*action) {
    case Action::togglePlayback:
        // An active wallpaper with no pause reason is paused. An inactive one, or one paused for
        // any reason, is told to resume.
        if (target_.isActive() && !target_.pauseReasons())
            target_.pause();
        else
            target_.resume();
        break;
    case Action::turnOff:
        // Clears the selection, with a 0.45 s fade when smooth transitions are on.
        target_.turnOff(true, target_.smoothTransitions() ? 0.45 : 0.0);
        break;
    case Action::next:
        target_.nextItem();
        break;
    case Action::previous:
        target_.previousItem();
        break;
    case Action::toggleMute:
        target_.setIsMuted(!target_.isMuted());
        break;
    }
}

} // namespace dp
