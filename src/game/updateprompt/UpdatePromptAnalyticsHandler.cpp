/*
 * Listens to the popup's static events, keeps the tallies in the saved `UpdatePromptState` and
 * sends one kind of analytics event with an open or close status. An opening is counted, reported
 * and saved; a dismissal is reported as a close. Pressing the update button only saves a pending
 * flag, which `SendPendingAnalyticsIfNeeded` settles at a later start. That call must come before
 * `ResetLatestPrompt`, which clears the prompt type the late event reports.
 */
#include "game/updateprompt/UpdatePromptAnalyticsHandler.h"

#include "core/Log.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/updateprompt/UpdatePromptEvents.h"
#include "game/updateprompt/UpdatePromptState.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

constexpr const char* UpdatePromptAnalyticsEvent = "prompt_update";
constexpr const char* HardPromptTypeString = "Hard";
constexpr const char* SoftPrompTypeString = "Soft";

/// For changing: it is marked dirty.
UpdatePromptState& EditState() {
    PfdSaveGame::SetDirty<UpdatePromptState>();
    return PfdSaveGame::Get<UpdatePromptState>();
}

/// At once, since the player may be on the way to the store.
Task<> SaveParameters() {
    try {
        co_await PfdSaveGame::Instance->SaveSingleStateAsync<UpdatePromptState>("Update Prompt Acceptance");
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Gives 1 when the stored type is neither of the two, such as after a reset with no prompt
// applying.
int CountOfLastType(const UpdatePromptState& state) {
    if (state.PromptLastType == HardPromptTypeString) return state.HardPromptCount;
    return state.PromptLastType == SoftPrompTypeString ? state.SoftPromptCount : 1;
}

} // namespace

UpdatePromptAnalyticsHandler::UpdatePromptAnalyticsHandler(UpdatePromptModel model) : _model(model) {
    using Self = UpdatePromptAnalyticsHandler;
    UpdatePromptEvents::OnUpdatePromptScreenOpened.Subscribe(this, &Self::OnScreenOpened);
    UpdatePromptEvents::OnUpdatePromptScreenClosed.Subscribe(this, &Self::IncrementPromptSkip);
    UpdatePromptEvents::OnUpdatePromptUpdateButtonClicked.Subscribe(this, &Self::IncrementPromptAcceptance);
}

void UpdatePromptAnalyticsHandler::SendPendingAnalyticsIfNeeded() {
    const UpdatePromptState& state = PfdSaveGame::Get<UpdatePromptState>();
    if (!state.AreAnalyticPending) return;
    // The stored version is the one at which a prompt was last counted. If that was 1.2.0 and the
    // game now runs as 1.3.0, the update took place and the close is sent; if it is still 1.2.0,
    // nothing is sent and the flag is dropped all the same.
    if (state.PromptLatestVersion != ApplicationInfo::ApplicationVersion()) TrackAnalyticsEvent(true);
    EditState().AreAnalyticPending = false;
}

void UpdatePromptAnalyticsHandler::ResetLatestPrompt() {
    // `TrackAnalyticsEvent` fills in the type only when it is empty, so an old "Soft" would
    // otherwise stay on after the prompt has become a hard one.
    EditState().PromptLastType.clear();
    SaveParameters();
}

void UpdatePromptAnalyticsHandler::OnScreenOpened() {
    IncrementPromptCount();
    TrackAnalyticsEvent(false);
    SaveParameters();
}

void UpdatePromptAnalyticsHandler::IncrementPromptSkip() {
    UpdatePromptState& state = EditState();
    // Emptied so that the report below takes the type from the current model.
    state.PromptLastType.clear();
    ++state.PromptSkip;
    TrackAnalyticsEvent(true);
}

Task<> UpdatePromptAnalyticsHandler::IncrementPromptAcceptance(Action continuation) {
    // Repeated clicks count as one acceptance for the life of this handler, but each still gets
    // its continuation called.
    if (!std::exchange(_alreadyAccepted, true)) {
        UpdatePromptState& state = EditState();
        ++state.PromptAcceptance;
        state.AreAnalyticPending = true;
        co_await SaveParameters();
    }
    if (continuation) continuation();
}

void UpdatePromptAnalyticsHandler::IncrementPromptCount() {
    UpdatePromptState& state = EditState();
    // The two counts are per installed version, so the first prompt after an update is number 1
    // again. Skips and acceptances are not reset and run on across versions.
    if (state.PromptLatestVersion != ApplicationInfo::ApplicationVersion()) {
        state.SoftPromptCount = 0;
        state.HardPromptCount = 0;
        state.PromptLatestVersion = ApplicationInfo::ApplicationVersion();
    }
    // When both prompts apply, the hard one is shown, so it alone is counted.
    if (_model.IsHardPrompt)
        ++state.HardPromptCount;
    else if (_model.IsSoftPrompt)
        ++state.SoftPromptCount;
}

void UpdatePromptAnalyticsHandler::TrackAnalyticsEvent(bool closing) {
    UpdatePromptState& state = EditState();
    if (state.PromptLastType.empty() && (_model.IsHardPrompt || _model.IsSoftPrompt))
        state.PromptLastType = _model.IsHardPrompt ? HardPromptTypeString : SoftPrompTypeString;

    Analytics::CustomEvent(UpdatePromptAnalyticsEvent,
                           Json::Object({{"prompt_type", state.PromptLastType},
                                         {"prompt_status", closing ? "close" : "open"},
                                         {"prompt_acceptance", state.PromptAcceptance},
                                         {"prompt_count", CountOfLastType(state)},
                                         {"prompt_skip", state.PromptSkip},
                                         {"level", PfdSaveGame::Get<PlayerState>().Level()}}));
    // Also settles an acceptance: a prompt closed after its update button was used leaves no
    // second close to send at the next start.
    if (closing) state.AreAnalyticPending = false;
}

} // namespace pitfold
