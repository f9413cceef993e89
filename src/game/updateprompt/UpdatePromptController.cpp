/*
 * Registers the update prompt as a feature and decides whether it is due. At boot the constructor
 * compares the configured versions with the installed one and settles the analytics left from the
 * last run. The home check then calls `CheckAutoPopup`, which queues a popup request if a prompt
 * is due; when its turn comes, `Show` records the session and opens the screen.
 */
#include "game/updateprompt/UpdatePromptController.h"

#include "core/Log.h"
#include "core/text/Text.h"
#include "game/backend/IConnectivityManager.h"
#include "game/framework/HomeRequests.h"
#include "game/gameflow/Bootstrapper.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/screens/UIManager.h"
#include "game/updateprompt/UIUpdatePromptPopup.h"
#include "game/updateprompt/UpdatePromptConfig.h"
#include "game/updateprompt/UpdatePromptState.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

constexpr size_t MinVersionParts = 3;

int SessionsCount() {
    return PfdSaveGame::Get<PlayerState>().SessionsCount();
}

Task<> CheckUpdatePrompt() {
    if (const auto controller = Bootstrapper::Instance()->Feature<UpdatePromptController>())
        co_await controller->CheckAutoPopup();
}

const FeatureRegistrar Registered({
    .Name = "UpdatePrompt",
    .Boot = [] { return std::make_shared<UpdatePromptController>(); },
    .States = {{StateType::Of<UpdatePromptState>(), true}},
    .SceneScreens = {UIUpdatePromptPopup::SceneName},
    .HomeChecks = {{"CheckUpdatePrompt", CheckUpdatePrompt}},
});

} // namespace

UpdatePromptController::UpdatePromptController() {
    const auto state = PfdSaveGame::TryGet<UpdatePromptState>();
    const auto config = state ? UpdatePromptConfigProvider::GetConfig() : std::nullopt;
    // Leaving here keeps the enabled flag false and the handler null, so `ShouldShowUpdatePrompt`
    // stays false and `IsInitialized` reports it.
    if (!config) {
        Log::Warning("[Update Prompt]: No valid {} found. Controller won't be initialized.",
                     state ? "config" : "state");
        return;
    }
    const std::string version = ApplicationInfo::ApplicationVersion();
    _isUpdatePromptEnabled = config->enabled;
    _intensity = config->intensity;
    _softPromptLastSession = state->LastSession;
    _model = {.IsHardPrompt = IsConfigVersionAboveCurrentVersion(config->requiredVersion, version),
              .IsSoftPrompt = IsConfigVersionAboveCurrentVersion(config->recommendedVersion, version)};

    _analyticsHandler = std::make_unique<UpdatePromptAnalyticsHandler>(_model);
    // The pending event needs the prompt type saved in the last run, so it goes out before the
    // reset clears that type.
    _analyticsHandler->SendPendingAnalyticsIfNeeded();
    UpdatePromptAnalyticsHandler::ResetLatestPrompt();
}

bool UpdatePromptController::IsConfigVersionAboveCurrentVersion(std::string_view configVersion,
                                                                std::string_view currentVersion) {
    const std::vector<std::string> configured = Text::Split(configVersion, '.');
    const std::vector<std::string> current = Text::Split(currentVersion, '.');
    if (configured.size() < MinVersionParts) return false;
    const auto isNumber = [](const std::string& part) { return Text::ParseInt(part).has_value(); };
    // Checks every configured part up front, which is what allows the unchecked dereference in the
    // loop.
    if (!std::ranges::all_of(configured, isNumber)) return false;

    for (size_t i = 0; i < configured.size(); ++i) {
        const std::optional<int> installed = i < current.size() ? Text::ParseInt(current[i]) : 0;
        // Reached only if all earlier parts are equal: against an installed 1.x.0, a configured
        // 2.0.0 is already decided by its first part.
        if (!installed) return false;
        if (const int wanted = *Text::ParseInt(configured[i]); wanted != *installed) return wanted > *installed;
    }
    return false;
}

bool UpdatePromptController::ShouldShowUpdatePrompt() const {
    if (!_isUpdatePromptEnabled || _updatePromptDisplayedInCurrentSession) return false;
    // A hard prompt ignores the interval. With a last session of 10 and an intensity of 5, the
    // soft one is due from session 15 on.
    return _model.IsHardPrompt || (_model.IsSoftPrompt && SessionsCount() - _softPromptLastSession >= _intensity);
}

void UpdatePromptController::SetLastSessionToCurrentSession() {
    // Blocks a second prompt in this run, whichever form was shown. `_softPromptLastSession` keeps
    // its value from boot, so the interval alone would not.
    _updatePromptDisplayedInCurrentSession = true;
    // Tests whether the soft prompt applies, not which was shown, so a hard prompt restarts the
    // interval too if both apply.
    if (!_model.IsSoftPrompt) return;
    PfdSaveGame::Get<UpdatePromptState>().LastSession = SessionsCount();
    PfdSaveGame::SetDirty<UpdatePromptState>();
}

Task<> UpdatePromptController::CheckAutoPopup() {
    // The flag is set before the connection is tested, so a first visit made offline uses up the
    // check for this process.
    if (std::exchange(FirstCheckCompleted, true)) return {};
    if (!IConnectivityManager::IsOnline() || !ShouldShowUpdatePrompt()) return {};
    // The hard flag is copied, so the popup can still open in the right form if the controller is
    // gone by the time the request runs.
    const auto show = [self = Ref<UpdatePromptController>(this), isHard = _model.IsHardPrompt] {
        return Show(self, isHard);
    };
    return HomeRequests::Popup({TriggerSource::UpdatePrompt, TriggerType::Mandatory, show});
}

Task<bool> UpdatePromptController::Show(Ref<UpdatePromptController> controller, bool isHardPrompt) {
    // The request may wait for its turn until the scene has a new controller.
    if (controller) controller->SetLastSessionToCurrentSession();
    return Require(UIManager::FeatureScreen<UIUpdatePromptPopup>(UIUpdatePromptPopup::SceneName), "the update prompt")
        ->OpenAsync(isHardPrompt);
}

} // namespace pitfold
