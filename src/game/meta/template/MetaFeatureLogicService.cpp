/*
 * Turns game events into changes of the feature's saved state. An entry point typically updates
 * the common fields, runs its hook and then calls TrySave, so that what the hook changed goes into
 * the same save. The times written at level start and cleared at level end feed the model's status
 * rules, and the end flow (finished screen, claim, one more completed level) asks the model to
 * finalize the cycle at each step.
 */
#include "game/meta/template/MetaFeatureLogicService.h"

#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/Rewards.h"
#include "game/meta/template/MetaFeatureAnalyticsHandler.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/progression/LevelCompletedData.h"
#include "game/save/ISaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/GameRecordData.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

// The model reads the same clock, so times stored here can be compared with its window and its own
// Now().
DateTime Now() {
    return MetaFeatureServices::Clock()->UtcNow();
}

} // namespace

// The analytics handler may be null, which Onboard checks; the model may not.
MetaFeatureLogicService::MetaFeatureLogicService(std::shared_ptr<MetaFeatureModel> model,
                                                 std::shared_ptr<MetaFeatureAnalyticsHandler> analyticsHandler)
    : Model(Require(std::move(model), "a model")), AnalyticsHandler(std::move(analyticsHandler)) {}

void MetaFeatureLogicService::OnboardingOpened() {
    Model->State->OnboardingPopupTimestamp = MetaFeatureTimestamp::New();
    Model->State->SetAsDirty();
    OnOnboardingOpened();
    Model->State->TrySave();
}

void MetaFeatureLogicService::MainScreenOpened() {
    Model->State->MainScreenTimestamp = MetaFeatureTimestamp::New();
    Model->State->SetAsDirty();
    OnMainScreenOpened();
    Model->State->TrySave();
}

void MetaFeatureLogicService::MainScreenClosed() {
    // No common field changes here, so marking the state dirty is left to the hook.
    OnMainScreenClosed();
    Model->State->TrySave();
}

void MetaFeatureLogicService::InfoScreenOpened() {
    OnInfoScreenOpened();
    Model->State->TrySave();
}

void MetaFeatureLogicService::CooldownScreenOpened() {
    OnCooldownScreenOpened();
    Model->State->TrySave();
}

void MetaFeatureLogicService::FinishedScreenClosed() {
    // Runs before the hook, which therefore sees the state as it is after a possible finalization.
    Model->TryFinalizeCycleIfPossible("FinishedScreenClosed");
    OnFinishedScreenClosed();
    Model->State->TrySave();
}

void MetaFeatureLogicService::LevelSetup() {
    HandleAutoOnboarding(true);
}

void MetaFeatureLogicService::LevelStarted(bool triggeredProgression) {
    HandleShownFinishedBadge();
    if (triggeredProgression) {
        const DateTime now = Now();
        // LastAttemptTime is what makes the model answer OngoingExpired when the window closes in
        // mid-level. Both times come from one clock reading, so they cannot fall on different
        // sides of the window's end.
        Model->State->LastAttemptTime = now;
        Model->State->LevelStartTime = now;
    }
    OnLevelStarted(triggeredProgression);
    Model->State->SetAsDirty();
    Model->State->TrySave();
}

void MetaFeatureLogicService::LevelEnded(bool quit) {
    // A feature that joins at the end of a level can start its next cycle here.
    if (Model->HasRunOutOfTime() && !quit) HandleAutoOnboarding(false);
    Model->State->LastAttemptTime.reset();
    Model->State->LevelStartTime.reset();
    Model->State->SetAsDirty();
}

void MetaFeatureLogicService::LevelCompleted(const LevelCompletedData& data) {
    // Must come before the status check below. It clears LastAttemptTime, and with that still set,
    // a cycle that ran out during the level would read as OngoingExpired instead of Finished.
    LevelEnded(false);
    OnLevelCompleted(data);
    MetaFeatureState& state = *Model->State;
    if (Model->GetCurrentFeatureStatus() == MetaFeatureStatus::Finished && state.EndWindowShownOnce(Model->EndDate) &&
        !state.PostFinishProgressionStepDone) {
        // This flag is the last thing ShouldBlockCycleAdvanceForEndFlow waits for. A level
        // completed before the end window was shown does not set it.
        state.PostFinishProgressionStepDone = true;
        state.SetAsDirty();
        Model->TryFinalizeCycleIfPossible("LevelCompleted");
    }
    state.TrySave();
}

void MetaFeatureLogicService::LevelFailed(bool quit) {
    LevelEnded(quit);
    OnLevelFailed(quit);
    Model->State->TrySave();
}

void MetaFeatureLogicService::PlayerRevived() {
    OnPlayerRevived();
    Model->State->TrySave();
}

void MetaFeatureLogicService::FeatureEnded() {
    Model->State->LastEventEndedTime = Now();
    OnFeatureEnded();
    Model->State->SetAsDirty();
    Model->State->TrySave();
}

void MetaFeatureLogicService::HandleAutoOnboarding(bool levelStarted) {
    using enum MetaFeatureOnboardingMode;
    const MetaFeatureOnboardingMode mode = Model->Config->OnboardingMode;
    // Level setup matches ItemSpawnEvent and level end matches LevelEvent; with another mode
    // nothing is joined here.
    if (Model->CanOnboardInLevel() && mode == (levelStarted ? ItemSpawnEvent : LevelEvent)) Onboard();
}

void MetaFeatureLogicService::Onboard() {
    MetaFeatureState& state = *Model->State;
    state.LastOnboardingTime = Now();
    state.LastResult = MetaFeatureResult::NoResult();
    state.ShownFinishedBadge = false;
    state.PostFinishProgressionStepDone = false;
    // The onboarding time, the last result and both flags are already overwritten at this point,
    // so an override of JoinsANewEvent cannot compare against their old values.
    if (JoinsANewEvent()) ++state.TotalEventsPlayed;
    state.SetAsDirty();
    OnOnboard();
    if (AnalyticsHandler) AnalyticsHandler->OnFeatureOnboarded();
    state.TrySave();
}

void MetaFeatureLogicService::ClaimPendingRewards(const std::string& source) {
    MetaFeatureState& state = *Model->State;
    const auto& resources = Require(MetaFeatureServices::Resources(), "the resources manager");
    // Each reward leaves the list as soon as it is granted, so that a grant that fails cannot have the ones before it
    // granted a second time.
    while (!state.PendingRewards.empty()) {
        // A copy, so that a grant that touches the list cannot leave it dangling. If the second of
        // three grants throws, the first reward is gone from the list, the other two stay, and the
        // steps after the loop are skipped.
        const RewardSettings reward = state.PendingRewards.front();
        try {
            resources->GrantRewards(reward, source, ResourceFlowReason::Other, {}, true);
        } catch (...) {
            state.SetAsDirty();
            throw;
        }
        state.PendingRewards.erase(state.PendingRewards.begin());
        state.SetAsDirty();
    }
    state.LastClaimedRewardTime = Now();
    // Needs the emptied list, since the badge does not count as shown while rewards are pending.
    HandleShownFinishedBadge();
    OnClaimPendingRewards();
    Model->TryFinalizeCycleIfPossible("ClaimPendingRewards:" + source);
    state.SetAsDirty();
    Model->RefreshTimer();
    state.TrySave();
}

// Within five seconds of the end date the flag stays unset and a later call can set it. It does
// not mark the state dirty; both callers do so afterwards.
void MetaFeatureLogicService::HandleShownFinishedBadge() {
    if (Model->EventFinished() && !Model->IsEndDateGraceTime() && !Model->HasPendingRewards() &&
        !Model->State->ShownFinishedBadge)
        Model->State->ShownFinishedBadge = true;
}

void MetaFeatureLogicService::PushInstantPlayerStateChange() {
    const auto& save = Require(MetaFeatureServices::Save(), "the save");
    if (const auto player = save->Get<PlayerState>()) player->AddToRecordData(GameRecordType::UpdateScore, Now());
    save->SetDirty<PlayerState>();
    // The backend is optional: without a manager or an inventory the change only stays marked in
    // the save.
    if (IPlayfabManager* manager = MetaFeatureServices::Backend(); manager && manager->Inventory())
        manager->Inventory()->SendCurrentInventoryChanges({}, true);
}

} // namespace pitfold
