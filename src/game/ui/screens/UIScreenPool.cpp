/*
 * Supplies screens by id, reusing an idle one before it instantiates a template. A released screen
 * is hidden, moved under the pool canvas and filed under its id, with a routine that destroys it
 * after its time-out unless GetScreen takes it first.
 */
#include "game/ui/screens/UIScreenPool.h"

#include "game/registry/FeatureRegistration.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

REGISTER_TYPE(UIScreenDirectory);
REGISTER_TYPE(UIScreenPool);

void UIScreenDirectory::UIScreenIdAddressablePair::Describe(Fields& fields) {
    fields("ID", ID);
    fields("AddressableObject", AddressableObject);
}

// The first entry with the id wins; an unknown id gives an empty prefab, which sends CreateScreen
// on to the registered features.
Prefab<> UIScreenDirectory::GetAddressableById(std::string_view id) const {
    const auto entry = std::ranges::find(_entries, id, &UIScreenIdAddressablePair::ID);
    return entry != _entries.end() ? entry->AddressableObject : Prefab<>();
}

Ref<UIScreenBase> UIScreenPool::GetScreen(const std::string& screenId, Prefab<> assetRef) {
    // Takes the latest release first and discards entries whose screen was destroyed while idle.
    for (std::vector<UIPooledScreen>& idle = _pool[screenId]; !idle.empty();) {
        const UIPooledScreen pooled = idle.back();
        idle.pop_back();
        // Without this the time-out would destroy the screen while it is in use again.
        pooled.CleanupRoutine.Stop();
        if (pooled.Screen) return pooled.Screen;
    }
    try {
        return CreateScreen(screenId, std::move(assetRef));
    } catch (const std::exception& error) {
        Log::Error("Exception in Get Screen: {}", error.what());
        return {};
    }
}

Ref<UIScreenBase> UIScreenPool::CreateScreen(const std::string& screenId, Prefab<> assetRef) {
    if (!_addressableDirectory) {
        Log::Error("AddressableDirectory is not assigned in UIManager.");
        return {};
    }
    // The caller's prefab goes first, then the directory, then a feature's template.
    if (!assetRef) assetRef = _addressableDirectory->GetAddressableById(screenId);
    if (!assetRef)
        if (std::string key = FeatureRegistry::Global().ScreenTemplate(screenId); !key.empty())
            assetRef = Prefab<>(std::move(key));
    if (!assetRef) {
        Log::Error("No asset reference found for ID: {}", screenId);
        return {};
    }
    const Ref<UIScreenBase> original = assetRef->Get<UIScreenBase>();
    if (!original) {
        Log::Error("Loaded window does not have a UIScreenBase component. Address: {}", screenId);
        return {};
    }

    const Ref<UIScreenBase> screen = Instantiate(original, _poolCanvas);
    screen->SetActive(false);
    // ReleaseScreen files by ID(), so this must be the id that was asked for, whatever the
    // template says.
    screen->OverrideID(screenId);
    return screen;
}

void UIScreenPool::ReleaseScreen(Ref<UIScreenBase> screen) {
    try {
        screen->SetActive(false);
        screen->GetNode()->SetParent(_poolCanvas, Keep::LocalPose);
        // With the default of 120 the screen is destroyed two minutes after its release; with 0 no
        // routine starts.
        const bool expires = screen->PoolTimeout() != 0;
        _pool[screen->ID()].push_back({screen, expires ? StartRoutine(CleanUpLater(screen)) : RoutineHandle()});
    } catch (const std::exception& error) {
        Log::Error("Exception in ReleaseScree: {}", error.what());
    }
}

Routine UIScreenPool::CleanUpLater(Ref<UIScreenBase> screen) {
    co_await WaitSeconds(screen->PoolTimeout());
    if (!screen) co_return;
    Log::Info("Cleaning up pooled screen after timeout. Id: {}", screen->ID());
    // The entry goes before the node, so the pool does not keep a handle to a destroyed screen.
    std::erase_if(_pool[screen->ID()], [&](const UIPooledScreen& pooled) { return pooled.Screen == screen; });
    screen->GetNode()->Destroy();
}

} // namespace pitfold
