/*
 * Synchronizes the saved states with the backend, at start-up and again on a reload. Both steps
 * first check that a session exists and the sync is enabled, and both leave their outcome in
 * StateSyncService as the init sync result. The start-up step settles a policy before it syncs,
 * asking the player if need be. The reload step never asks: it turns a conflict or an invalidated
 * session into a request to restart the pipeline.
 */
#include "game/startup/steps/StateSyncSteps.h"

#include "core/Log.h"
#include "core/text/Text.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/backend/sync/UnsentProgress.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/AccountInfo.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/PlayerState.h"
#include "game/startup/account/AccountChangeService.h"
#include "game/startup/account/DetectAccountChangedStep.h"
#include "game/startup/account/IAccountChoiceDialog.h"
#include "game/startup/session/SessionService.h"
#include "game/startup/session/SessionTelemetry.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

using Policy = StateConflictResolutionPolicy;

/// If there is to be no sync, stores its result and says why. Otherwise null.
const char* SkipIfNotDue(const SessionService& session, StateSyncService& sync) {
    if (session.HasSession() && sync.IsNewStateSyncEnabled()) return nullptr;
    // The stored result depends on the reason: with a session but the feature switched off, the
    // skipped sync counts as a success; without a session it counts as a failure.
    sync.SetInitSyncResult({.IsSuccess = session.HasSession()});
    return session.HasSession() ? "Skipping states sync because feature flag is disabled."
                                : "Skipping states sync because backend session initialization failed.";
}

} // namespace

StatesSyncInitStep::StatesSyncInitStep(std::shared_ptr<StateSyncService> stateSyncService,
                                       std::shared_ptr<SessionService> sessionService,
                                       std::shared_ptr<IAnalyticsService> analyticsService,
                                       std::shared_ptr<SessionTelemetry> sessionTelemetry,
                                       std::shared_ptr<AccountChangeService> accountChangeService,
                                       std::shared_ptr<ILogger> logger)
    : _stateSyncService(std::move(stateSyncService)),
      _sessionService(std::move(sessionService)),
      _stateConflictAnalytics(std::move(analyticsService)),
      _sessionTelemetry(std::move(sessionTelemetry)),
      _accountChangeService(std::move(accountChangeService)),
      _logger(std::move(logger)) {}

Task<> StatesSyncInitStep::ExecuteAsync() {
    if (const char* why = SkipIfNotDue(*_sessionService, *_stateSyncService)) co_return _logger->LogInfo(why);
    _logger->LogInfo("Starting states sync.");

    // Remembered instead of thrown on the spot, so that the conflict dialog is closed before the
    // restart request leaves this method.
    bool isSessionInvalidated = false;
    try {
        co_await Synchronize();
    } catch (const SessionInvalidatedException&) {
        isSessionInvalidated = true;
    } catch (const std::exception& error) {
        // Other errors end here and start-up goes on. Synchronize stores its result last, so after
        // an error the init sync result is still whatever it was before.
        _logger->LogError("There was an error while synchronizing states.", error);
    }
    // The dialog is not closed where the player's choice is received, so it is closed here, once
    // the sync that follows the choice has ended, well or badly.
    if (const auto dialog = IAccountChoiceDialog::StateConflict()) dialog->Close();
    if (!isSessionInvalidated) co_return;
    _sessionTelemetry->RecordSessionInvalidatedDuringStateSync();
    throw InitPipelineRestartRequestException("StateSyncInitStep: Session invalidated.");
}

Task<> StatesSyncInitStep::Synchronize() {
    // Has to be awaited before the sync call is put together, because it also sets
    // _nothingNewHere, which is passed along with the policy.
    const Policy policy = co_await GetResolutionPolicy();
    const StatesSyncResult result =
        co_await _stateSyncService->SynchronizeStatesInTurnAsync(policy, false, true, _nothingNewHere);
    _stateConflictAnalytics.StateSyncResult(result.IsSuccess);
    _logger->LogInfo(Text::Format("States sync with success={0}", result.IsSuccess));
    _stateSyncService->SetInitSyncResult(result);
}

Task<Policy> StatesSyncInitStep::GetResolutionPolicy() {
    // Cleared on entry because the early returns below do not touch it; a value left from a
    // previous run would otherwise reach the sync.
    _nothingNewHere = false;
    // A change that was not resolved takes the ordinary road: what is in memory then may be blank states.
    if (const std::optional<bool> choseRemote = _accountChangeService->ConflictResolvedWithRemote)
        co_return GetResolutionPolicyForAccountChange(*choseRemote);
    if (!_accountChangeService->HasAccountChangedInCurrentSession)
        _logger->LogInfo("No account change detected, proceeding with default sync.");

    // A copy, not a reference: it is still used after waiting for the player, and must not depend
    // on the service keeping the same result until then.
    const UserMetaState metaState = Require(_sessionService->SessionInitResult, "the session's result")->MetaState;
    const auto conflictingDevice = FindConflictingDevice(metaState);
    if (!conflictingDevice) co_return Policy::Ignore;
    if (HasNothingToLose()) {
        Log::Info("Nothing has changed here since the services last took this device's progress; taking the newer "
                  "progress of {}.",
                  conflictingDevice->DeviceId);
        // The services hold all of it: their copy is the player's progress as it stands, as "Other device" would take
        // it, but for what stays on this device alone.
        _nothingNewHere = true;
        co_return Policy::Ignore;
    }

    _stateConflictAnalytics.ConflictDetectedDuringInit();
    // Ignore stands if the prompt fails: the error is logged, Ignore is reported as the selected
    // resolution, and the sync runs with it.
    Policy policy = Policy::Ignore;
    try {
        policy = co_await GetResolutionForStateConflict(metaState, *conflictingDevice);
    } catch (const std::exception& error) {
        _logger->LogError("There was an error while getting resolution policy for state sync.", error);
    }
    _stateConflictAnalytics.ConflictResolutionSelected(policy);
    co_return policy;
}

bool StatesSyncInitStep::HasNothingToLose() const {
    // A first launch takes the services' progress whole, and a change of account compares two players' progress: both
    // go on as before.
    if (PfdSaveGame::Get<ApplicationState>().IsFirstLaunch || _accountChangeService->HasAccountChangedInCurrentSession)
        return false;
    // The names are collected rather than just a yes or no so that the log can tell which changes
    // led to the player being asked.
    const std::vector<std::string> changed = UnsentProgress::Changed();
    if (!changed.empty()) Log::Info("Changed here since the services last took them: {}.", Text::Join(", ", changed));
    return changed.empty();
}

// For a choice already made during the account change. The conflict check and its prompt are
// bypassed, so the player is not asked a second time.
Policy StatesSyncInitStep::GetResolutionPolicyForAccountChange(bool choseRemote) const {
    _logger->LogInfo(choseRemote ? "Account change resolved with remote data, requesting state download..."
                                 : "Account change resolved with local data, forcing local states upload...");
    return choseRemote ? Policy::Download : Policy::ForceUpload;
}

std::optional<UserMetaState::DeviceInfo>
StatesSyncInitStep::FindConflictingDevice(const UserMetaState& metaState) const {
    if (metaState.Devices.empty()) return {};
    const std::string thisDevice = ApplicationInfo::DeviceUniqueIdentifier();
    const int64_t localRevision = PfdSaveGame::Get<PlayerState>().ClientStateRevision;

    // Works on a copy, as the full list is still needed for the log below. This device and those
    // not ahead of it are removed before the last used one is picked; otherwise a recently used
    // device with old progress could win. With a local revision of 12, devices at 12 and 15 leave
    // only the one at 15: an equal revision is no conflict.
    UserMetaState ahead = metaState;
    std::erase_if(ahead.Devices, [&](const UserMetaState::DeviceInfo& device) {
        return device.DeviceId == thisDevice || device.LastStateClientRevision <= localRevision;
    });
    const auto lastDevice = ahead.GetLastUsedDevice();
    if (lastDevice) {
        _logger->LogInfo(fmt::format("User has {} conflicting devices.", ahead.Devices.size()));
        _logger->LogInfo("Last used device with greatest revision: " + lastDevice->ToString());
    } else {
        _logger->LogInfo("User has no conflicting device, proceeding with usual sync. Meta state: " +
                         metaState.ToString());
    }
    return lastDevice;
}

// Both parameters are taken by value, so the coroutine owns them while it waits for the player.
Task<Policy> StatesSyncInitStep::GetResolutionForStateConflict(UserMetaState metaState,
                                                               UserMetaState::DeviceInfo lastUsedDevice) {
    _logger->LogInfo("Server has conflict, requesting resolution from the user.");
    // HasNothingToLose answers false on a first launch, so a fresh install with a device ahead of
    // it arrives here and gets Download without a prompt.
    if (PfdSaveGame::Get<ApplicationState>().IsFirstLaunch) {
        _logger->LogInfo("User is playing in a fresh install, automatically resolving conflict with remote states.");
        co_return Policy::Download;
    }
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    player.StartWithoutHome = false;
    // The local side comes from the save, except for its time of last use, which is looked up in
    // the meta state. The remote name, level and coins belong to the account's meta state, and
    // only the time is the conflicting device's.
    const AccountInfo local{PfdSaveGame::Get<AccountState>().DisplayName(), player.Level(), player.Coins(),
                            LastUseOfThisDevice(metaState, *_logger)};
    const AccountInfo remote{metaState.Name, metaState.Level, metaState.Coins, lastUsedDevice.LastUsed};
    _stateConflictAnalytics.ConflictPromptShown(local, ApplicationInfo::DeviceUniqueIdentifier(), remote,
                                                lastUsedDevice.DeviceId);

    // The dialog takes the remote account first, while ConflictPromptShown above takes the local
    // one first. Both have the same type, so swapped arguments would compile and turn the player's
    // choice round.
    const bool choseRemote = co_await IAccountChoiceDialog::StateConflict()->ShowWithSelection(remote, local);
    _logger->LogInfo(fmt::format("Resolving conflict using {} states.", choseRemote ? "remote" : "local"));
    co_return choseRemote ? Policy::Download : Policy::ForceUpload;
}

StateSyncReloadStep::StateSyncReloadStep(std::shared_ptr<SessionService> sessionService,
                                         std::shared_ptr<StateSyncService> stateSyncService,
                                         std::shared_ptr<IAnalyticsService> analyticsService)
    : _sessionService(std::move(sessionService)),
      _stateSyncService(std::move(stateSyncService)),
      _stateConflictAnalytics(std::move(analyticsService)) {}

Task<> StateSyncReloadStep::ExecuteAsync() {
    Require(_stateSyncService, "the state sync");
    if (const char* why = SkipIfNotDue(*_sessionService, *_stateSyncService)) co_return Log::Info(why);

    StatesSyncResult result;
    try {
        // With Flag a conflict comes back in the result, to be dealt with below. Only an
        // invalidated session is caught here; unlike at start-up, other errors leave the step.
        result = co_await _stateSyncService->SynchronizeStatesInTurnAsync(Policy::Flag, false, false);
    } catch (const SessionInvalidatedException&) {
        throw InitPipelineRestartRequestException("StateSyncReloadStep: Session invalidated.");
    }
    // Thrown before SetInitSyncResult, so an unresolved conflict does not replace the result
    // stored earlier.
    if (result.ConflictResolutionNeeded) {
        _stateConflictAnalytics.ConflictDetectedDuringReload();
        throw InitPipelineRestartRequestException("StateSync: Conflict detected, requesting manaul resolution.");
    }
    Log::Info("States sync with success={} on reload.", Text::ToString(result.IsSuccess));
    _stateSyncService->SetInitSyncResult(result);
}

} // namespace pitfold
