/*
 * Keeps the registry through which features plug into the game. Registrars add features during
 * static initialisation, when lists may not have declared their slots yet, so registrations wait
 * in `_pending` until the first read calls `Resolve`. That sorts them by name and passes each
 * through `Accept`, which takes it into `_accepted` or logs why not. Lookups then walk
 * `_accepted`, which stays in name order. `IsSwitchedOn` is separate from acceptance: it is worked
 * out anew on each call from the remote configuration.
 */
#include "game/registry/FeatureRegistration.h"

#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

// Lists the slots that a feature really fills: an entry with a null hook does not count, nor does
// a state without a slot, which simply loads after the ordered ones.
std::vector<std::string> SlotNamesOf(const FeatureRegistration& feature, FeatureHookList list) {
    std::vector<std::string> names;
    const auto add = [&](const auto& hooks) {
        for (const auto& [name, hook] : hooks)
            if (hook) names.push_back(name);
    };
    switch (list) {
    case FeatureHookList::HomeCheck: add(feature.HomeChecks); break;
    case FeatureHookList::ScreensToOpen: add(feature.ScreensToOpen); break;
    case FeatureHookList::PlayLock: add(feature.PlayLocks); break;
    case FeatureHookList::LevelEndBlock: add(feature.LevelEndBlocks); break;
    case FeatureHookList::EventNotifications: add(feature.EventNotifications); break;
    case FeatureHookList::NotificationProcessor: add(feature.NotificationProcessors); break;
    case FeatureHookList::LossWarning: add(feature.LossWarnings); break;
    case FeatureHookList::StateOrder:
        for (const FeatureRegistration::SavedState& state : feature.States)
            if (!state.Slot.empty()) names.push_back(state.Slot);
        break;
    case FeatureHookList::PreferenceCopy: add(feature.PreferenceCopies); break;
    }
    return names;
}

// `Refusal` walks this array, so a new value of `FeatureHookList` must be added here as well as to
// the switch above, or its slots go unchecked.
constexpr FeatureHookList AllLists[] = {
    FeatureHookList::HomeCheck,     FeatureHookList::ScreensToOpen,      FeatureHookList::PlayLock,
    FeatureHookList::LevelEndBlock, FeatureHookList::EventNotifications, FeatureHookList::NotificationProcessor,
    FeatureHookList::LossWarning,   FeatureHookList::StateOrder,         FeatureHookList::PreferenceCopy};

} // namespace

// The slot serves as the feature's name, as the state's slot and as the key of the preference
// copy. It is moved only in the last use, after the others have copied it.
FeatureRegistration FeatureRegistration::GameState(std::string slot, StateType type, void (*copyPreferences)(),
                                                   bool ownFile) {
    FeatureRegistration registration{.Name = slot, .States = {{.Type = type, .OwnFile = ownFile, .Slot = slot}}};
    if (copyPreferences) registration.PreferenceCopies.emplace(std::move(slot), copyPreferences);
    return registration;
}

// Made on first use, so registrars in any source file can reach it whatever the order of static
// initialisation. It is never deleted, so code that runs at exit can still use it.
FeatureRegistry& FeatureRegistry::Global() {
    static auto& registry = *new FeatureRegistry;
    return registry;
}

// True before the first read means only queued: the feature may still be refused in `Resolve`.
bool FeatureRegistry::Add(FeatureRegistration registration) {
    if (!_resolved) {
        _pending.push_back(std::move(registration));
        return true;
    }
    return Accept(std::move(registration));
}

// Erasing moves the later elements of `_accepted`, so pointers got earlier from `Find` or
// `Filling` must not be kept across this call.
void FeatureRegistry::Remove(std::string_view name) {
    std::erase_if(_pending, [&](const FeatureRegistration& feature) { return feature.Name == name; });
    std::erase_if(_accepted, [&](const FeatureRegistration& feature) { return feature.Name == name; });
}

// Adds to the slots already declared. The names must be in before the first read, since a queued
// registration that fills an unknown slot is refused then for good.
void FeatureRegistry::DeclareSlots(FeatureHookList list, std::vector<std::string> names) {
    std::ranges::move(names, std::back_inserter(_slots[list]));
}

void FeatureRegistry::Resolve() {
    // The flag is set before any work because `Accept` comes back here through `Refusal` and
    // `Find`; those inner calls must return at once and see the features accepted so far.
    if (std::exchange(_resolved, true)) return;
    // Name order, so that the order of start-up registration, which the linker decides, never shows.
    std::vector<FeatureRegistration> pending = std::exchange(_pending, {});
    // Order also settles conflicts: if "Alpha" and "Beta" fill the same slot, "Alpha" gets it. The
    // sort is stable, so of two equal names the one registered first is kept.
    std::ranges::stable_sort(pending, {}, &FeatureRegistration::Name);
    for (FeatureRegistration& registration : pending)
        Accept(std::move(registration));
}

bool FeatureRegistry::Accept(FeatureRegistration registration) {
    if (const std::string refusal = Refusal(registration); !refusal.empty()) {
        Log::Error("FeatureRegistry: {} is refused: {}", registration.Name.empty() ? "a feature" : registration.Name,
                   refusal);
        return false;
    }
    // Inserting at the upper bound keeps the name order for features added late too. It may move
    // the stored elements, so earlier pointers into `_accepted` become invalid.
    const auto place = std::ranges::upper_bound(_accepted, registration.Name, {}, &FeatureRegistration::Name);
    _accepted.insert(place, std::move(registration));
    return true;
}

// Gives the first reason found, or an empty text when the registration may be taken. It compares
// only with features already accepted, so it has to run before the insertion.
std::string FeatureRegistry::Refusal(const FeatureRegistration& registration) {
    if (registration.Name.empty()) return "it has no name";
    if (Find(registration.Name)) return "the name is taken";
    for (FeatureHookList list : AllLists)
        for (const std::string& slot : SlotNamesOf(registration, list)) {
            if (std::ranges::find(_slots[list], slot) == _slots[list].end())
                return fmt::format("the {} list has no slot {}", EnumName(list), slot);
            if (const FeatureRegistration* other = Filling(list, slot))
                return fmt::format("{} already fills the {} slot {}", other->Name, EnumName(list), slot);
        }
    for (const auto& [id, key] : registration.Screens)
        if (!ScreenTemplate(id).empty()) return fmt::format("the screen id {} is taken", id);
    for (const std::string& name : registration.SceneScreens)
        if (const FeatureRegistration* other = HavingSceneScreen(name))
            return fmt::format("{} already has the screen {} of the game scene", other->Name, name);
    for (const FeatureRegistration::SavedState& state : registration.States)
        for (const FeatureRegistration& other : _accepted)
            if (std::ranges::any_of(other.States, [&](const auto& saved) { return saved.Type == state.Type; }))
                return fmt::format("{} already saves {}", other.Name, state.Type.Name());
    // `IsHeld` alone marks a seller of the premium pass; the other hooks of the pass are not
    // looked at.
    if (registration.PremiumPass.IsHeld)
        for (const FeatureRegistration& other : _accepted)
            if (other.PremiumPass.IsHeld) return fmt::format("{} already sells the premium pass", other.Name);
    return {};
}

const std::vector<FeatureRegistration>& FeatureRegistry::Features() {
    Resolve();
    return _accepted;
}

// The pointer leads into `_accepted` and holds only until a feature is added or removed.
const FeatureRegistration* FeatureRegistry::Find(std::string_view name) {
    Resolve();
    const auto found = std::ranges::find(_accepted, name, &FeatureRegistration::Name);
    return found != _accepted.end() ? &*found : nullptr;
}

// At most one feature can match, because `Refusal` turns away a second one for the same slot.
const FeatureRegistration* FeatureRegistry::Filling(FeatureHookList list, std::string_view slot) {
    for (const FeatureRegistration& feature : Features())
        if (std::ranges::count(SlotNamesOf(feature, list), slot) > 0) return &feature;
    return nullptr;
}

std::string FeatureRegistry::ScreenTemplate(std::string_view id) {
    for (const FeatureRegistration& feature : Features())
        for (const auto& [screen, key] : feature.Screens)
            if (screen == id) return key;
    return {};
}

const FeatureRegistration* FeatureRegistry::HavingSceneScreen(std::string_view name) {
    for (const FeatureRegistration& feature : Features())
        if (std::ranges::count(feature.SceneScreens, name) > 0) return &feature;
    return nullptr;
}

const FeatureRegistration::SavedState* FeatureRegistry::StateIn(std::string_view slot) {
    const FeatureRegistration* feature = Filling(FeatureHookList::StateOrder, slot);
    if (!feature) return nullptr;
    const auto state = std::ranges::find(feature->States, slot, &FeatureRegistration::SavedState::Slot);
    return state != feature->States.end() ? &*state : nullptr;
}

// Null covers both an unfilled slot and a feature that is off. The switch is read on each call, so
// a change in the remote configuration shows at the next one.
const FeatureRegistration* FeatureRegistry::Running(FeatureHookList list, std::string_view slot) {
    const FeatureRegistration* feature = Filling(list, slot);
    return feature && IsSwitchedOn(*feature) ? feature : nullptr;
}

bool FeatureRegistry::IsSwitchedOn(const FeatureRegistration& feature) {
    std::string offBecause;
    bool switchedOff = false;
    // Both forms say true for on. The reader wins over the remote key, and a feature with neither
    // counts as switched on.
    if (feature.KillSwitchReader) {
        switchedOff = !feature.KillSwitchReader();
    } else if (!feature.KillSwitch.empty()) {
        switchedOff = !Config::DvrDatabase.Booleans.GetOrCreate(feature.KillSwitch, feature.KillSwitchDefault)->Value();
    }
    if (switchedOff)
        offBecause = feature.KillSwitch.empty() ? std::string("it is switched off")
                                                : fmt::format("it is switched off by {}", feature.KillSwitch);
    for (const FeatureTunable& tunable : feature.Tunables) {
        // Once a reason is known no further check runs, so a switched-off feature never has its
        // tunables tested, and only the first unusable one is reported.
        if (!offBecause.empty() || !tunable.Check) continue;
        try {
            tunable.Check(Config::DvrDatabase.Strings.GetOrCreate(tunable.Key, tunable.Default)->Value());
        } catch (const std::exception& error) {
            // The exception goes no further: an unusable text keeps this one feature off, and its
            // message becomes part of the logged reason.
            offBecause = fmt::format("its {} cannot be used: {}", tunable.Key, error.what());
        }
    }
    // Logs only when the reason differs from the last one, as this is asked often. A new entry
    // starts empty, so a feature that is on from the start logs nothing, and one that comes back
    // on just clears its reason.
    if (std::string& known = _offBecause[feature.Name]; known != offBecause) {
        known = offBecause;
        if (switchedOff)
            Log::Info("FeatureRegistry: {} stays off, as {}", feature.Name, offBecause);
        else if (!offBecause.empty())
            Log::Error("FeatureRegistry: {} stays off, as {}", feature.Name, offBecause);
    }
    return offBecause.empty();
}

} // namespace pitfold
