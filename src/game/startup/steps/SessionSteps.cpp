/*
 * Start-up steps around the backend session, joined by the result that SessionService keeps. The
 * first step opens the session, or records that there was no login. The second reads the devices
 * listed in that result and may show an update prompt, so it has to run after the first and does
 * nothing without a session. The last hands the stored login and sync results to PlayfabManager.
 */
#include "game/startup/steps/SessionSteps.h"

#include "core/Log.h"
#include "core/text/Text.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/login/ILoginService.h"
#include "game/backend/login/LoginAttemptResult.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/config/tunables/DVR.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/ApplicationState.h"
#include "game/startup/pipeline/Retry.h"
#include "game/startup/session/SessionService.h"
#include "game/updateprompt/UIUpdatePromptPopup.h"
#include "game/updateprompt/UpdatePromptController.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

enum class OutdatedSecondDeviceBehaviour { None, SoftPrompt, HardPrompt };

bool IsFirstInit() {
    return PfdSaveGame::Get<ApplicationState>().IsFirstLaunch;
}

// An entry with a blank id is passed over, since it could not be told apart from this device.
bool IsDeviceVersionNewerThanCurrent(const UserMetaState::DeviceInfo& device) {
    return !device.DeviceId.empty() && device.DeviceId != ApplicationInfo::DeviceUniqueIdentifier() &&
           UpdatePromptController::IsConfigVersionAboveCurrentVersion(device.GameVersion,
                                                                      ApplicationInfo::ApplicationVersion());
}

/// A name, in exactly its case, or a number.
OutdatedSecondDeviceBehaviour ConfiguredBehaviour() {
    using enum OutdatedSecondDeviceBehaviour;
    const std::string& text = DVR::OutdatedDevicePromptBehaviour().Value();
    if (text == "SoftPrompt") return SoftPrompt;
    if (text == "HardPrompt") return HardPrompt;
    // Text that is no number counts as 0, which is None: "softprompt" in the wrong case therefore
    // shows nothing. "2" gives HardPrompt. A number outside the enum, such as "7", falls through
    // to the last line, where the kind of build decides.
    const auto numbered = OutdatedSecondDeviceBehaviour(Text::ParseInt(text).value_or(0));
    if (numbered == None || numbered == SoftPrompt || numbered == HardPrompt) return numbered;
    return ApplicationInfo::IsDevelopmentBuild() ? SoftPrompt : HardPrompt;
}

} // namespace

Task<> BackendSessionInitStep::ExecuteAsync() {
    if (!_loginService->IsLoggedIn()) {
        Log::Info("[BackendSessionInitStep]: Skipping backend session initialization because login failed.");
        _sessionService->SetSessionInitResult(SessionInitResult::NoLogin());
        co_return _sessionInitAnalytics.SessionValidationResultPlayerOffline();
    }
    if (_sessionService->HasSession()) {
        Log::Info("[BackendSessionInitStep]: Skipping backend session initialization because it was already "
                  "initialized.");
        co_return _sessionInitAnalytics.SessionValidationResultSkipped();
    }
    const LoginRequest request = SessionService::CreateRequest(_loginService->LastLoginResult()->Result.PlayerId);
    // IsFirstInit is asked only after a failed attempt, so a later launch tries once and goes on
    // without a session. A first launch stays in the loop until an attempt succeeds or throws;
    // Pause receives 1 after the first failure, 2 after the second.
    for (int attempts = 1; !co_await TryOpenSession(request) && IsFirstInit(); ++attempts) {
        co_await Retry::AskPlayer();
        co_await Retry::Pause(attempts);
    }
}

Task<bool> BackendSessionInitStep::TryOpenSession(LoginRequest request) {
    const SessionInitResult result = co_await _sessionService->InitiateSession(request);
    // Checked before success and thrown rather than returned: a false here would send a first
    // launch back into the retry loop with the same deleted account.
    if (result.IsPlayerDeleted) {
        _sessionInitAnalytics.SessionValidationResultPlayerDeleted();
        throw InitPipelineRestartRequestException("BackendSessionInitStep: Account is marked for deletion");
    }
    if (result.IsSuccess)
        _sessionInitAnalytics.SessionValidationResultSuccess(result.MetaState.Devices);
    else
        _sessionInitAnalytics.SessionValidationResultFailed(result.ErrorCode);
    co_return result.IsSuccess;
}

Task<> OutdatedSecondDeviceInitStep::ExecuteAsync() {
    if (!_sessionService->HasSession()) return {};
    const auto& devices = _sessionService->SessionInitResult->MetaState.Devices;
    // Takes the first match in list order, which need not be the newest version among the devices.
    const auto newer = std::ranges::find_if(devices, IsDeviceVersionNewerThanCurrent);
    if (newer == devices.end()) return {};

    _logger->LogInfo("Higher version detected on another device. Showing update prompt.");
    // Reported before the behaviour is read, so a detection is counted even when None keeps the
    // prompt from showing.
    _initAnalytics.OutdatedSecondDeviceDetected(ApplicationInfo::ApplicationVersion(), newer->GameVersion,
                                                newer->DeviceId);
    const OutdatedSecondDeviceBehaviour behaviour = ConfiguredBehaviour();
    if (behaviour == OutdatedSecondDeviceBehaviour::None) return {};
    return UIUpdatePromptPopup::Instance()->OpenAsync(behaviour == OutdatedSecondDeviceBehaviour::HardPrompt);
}

Task<> TriggerLoginEventsInitStep::ExecuteAsync() {
    PlayfabManager::Instance()->TriggerLoginEvents(_loginService->LastLoginResult(),
                                                   _stateSyncService->LastInitSyncResult);
    return {};
}

} // namespace pitfold
