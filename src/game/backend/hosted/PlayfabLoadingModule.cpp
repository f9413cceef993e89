/*
 * Runs the callbacks that wait for the player's data once a load has ended. Each completed phase
 * sets one bit, and the full set raises `_isLoaded`, which a routine started at every scene load
 * polls. That routine ends in `OnLoadingHasComplete`, which runs the plain callbacks first and
 * then the async ones; after that, late registrations run at once.
 */
#include "game/backend/hosted/PlayfabLoadingModule.h"

#include "game/backend/RunningGame.h"

namespace pitfold {
namespace {

// Callers may drop the returned task, so exceptions have to end here. The callback is taken by
// value because the coroutine may outlive the caller's copy.
Task<> RunAndLog(PlayfabLoadingModule::AsyncCallback callback) {
    try {
        co_await callback();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void LogInvocation(Owner owner) {
    const Object* object = owner.Handle().Resolve();
    Log::Info("Invoking callback {} : loading complete", object ? TypeName(typeid(*object)) : "static");
}

/// Every reload registers the scene's callbacks again, so the dead ones have to go.
template <class Registrations>
void Prune(Registrations& registrations, std::optional<Owner> owner = {}) {
    // With no `owner` given, the comparison with an empty optional is false, so only dead entries
    // go.
    std::erase_if(registrations, [&](const auto& entry) { return !entry.owner.IsAlive() || entry.owner == owner; });
}

} // namespace

REGISTER_TYPE(PlayfabLoadingModule);

void PlayfabLoadingModule::Show() {
    _progressComplete.reset();
    _hasInvokedLoadingCallbacks = false;
}

void PlayfabLoadingModule::ResetLoading() {
    Show();
    _isLoaded = false;
    _alreadyLoaded = false;
}

void PlayfabLoadingModule::SetLoadingPhaseComplete(PlayfabLoadingPhase phase) {
    _progressComplete.set(size_t(phase));
    Log::Info("PlayFabLoadingModule: {} is complete", EnumName(phase));
    // Two of the four phases done gives 0.5; without the cast the integer division would give 0.
    RunningGame::ShowLoadingProgress(float(_progressComplete.count()) / PhaseCount);
    if (_progressComplete.all()) _isLoaded = true;
}

bool PlayfabLoadingModule::GetPhaseStatus(PlayfabLoadingPhase phase) const {
    return size_t(phase) < PhaseCount && _progressComplete[size_t(phase)];
}

// `_alreadyLoaded` stays set, so completing the phase again doesn't run the callbacks a second
// time.
void PlayfabLoadingModule::ResetLoadingPhaseComplete(PlayfabLoadingPhase phase) {
    _progressComplete.reset(size_t(phase));
    _isLoaded = false;
}

void PlayfabLoadingModule::RegisterLoadingCallback(Owner owner, Action callback) {
    if (_hasInvokedLoadingCallbacks || _alreadyLoaded) return Log::Guarded(callback);
    Prune(_onLoadingCallbacks);
    _onLoadingCallbacks.push_back({owner, std::move(callback)});
}

void PlayfabLoadingModule::RegisterLoadingAsyncCallback(Owner owner, AsyncCallback callback) {
    if (_hasInvokedLoadingCallbacks) {
        RunAndLog(std::move(callback));
        return;
    }
    Prune(_onLoadingAsyncCallbacks);
    _onLoadingAsyncCallbacks.push_back({owner, std::move(callback)});
}

void PlayfabLoadingModule::UnregisterLoadingCallback(Owner owner) {
    Prune(_onLoadingCallbacks, owner);
}

void PlayfabLoadingModule::UnregisterLoadingAsyncCallback(Owner owner) {
    Prune(_onLoadingAsyncCallbacks, owner);
}

void PlayfabLoadingModule::OnSceneLoaded() {
    _hasInvokedLoadingCallbacks = false;
    // The old watcher goes first, so that two never wait for the same load.
    _watcher.Stop();
    _watcher = StartRoutine(WatchForCompletion());
}

Routine PlayfabLoadingModule::WatchForCompletion() {
    while (!_isLoaded)
        co_await NextFrame();
    co_await EndOfFrame();
    OnLoadingHasComplete();
}

Task<> PlayfabLoadingModule::OnLoadingHasComplete() {
    // The flag is set before the first suspension, so a second call returns at once even while the
    // callbacks are still running.
    if (std::exchange(_alreadyLoaded, true)) co_return;
    try {
        co_await RunningGame::StartLoading();
        co_await InvokeCallbacks();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

Task<> PlayfabLoadingModule::InvokeCallbacks() {
    // The loop walks a copy because a callback may register or unregister others. Owners are
    // checked at their turn, since an earlier callback may have ended one.
    for (const auto& [owner, callback] : std::vector(_onLoadingCallbacks)) {
        if (!owner.IsAlive()) continue;
        LogInvocation(owner);
        Log::Guarded(callback);
    }
    for (const auto& [owner, callback] : std::vector(_onLoadingAsyncCallbacks)) {
        if (!owner.IsAlive()) continue;
        LogInvocation(owner);
        co_await RunAndLog(callback);
    }
    // When the load is ended by a direct call, phases may still be open, and this is what makes
    // `IsLoaded` true and lets the watcher finish.
    _isLoaded = true;
    _hasInvokedLoadingCallbacks = true;
}

} // namespace pitfold
