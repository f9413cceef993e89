/*
 * Marks a feature's state as changed, passes marked changes on, and lists the fields that are
 * stored. A writer changes fields, calls `SetAsDirty` and then `TrySave`; in the other order
 * `TrySave` may find nothing marked and return without raising `OnStateSave`.
 */
#include "game/meta/template/MetaFeatureState.h"

#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/Rewards.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/save/ISaveGame.h"
#include "game/save/states/GameRecordData.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold {

MetaFeatureState::MetaFeatureState() = default;

MetaFeatureState::~MetaFeatureState() = default;

void MetaFeatureState::SetAsDirty() {
    Require(MetaFeatureServices::Save(), "the save")->SetDirty(TypeOf(*this));
}

void MetaFeatureState::TrySave() {
    const auto& save = MetaFeatureServices::Save();
    if (!save || !save->IsDirty(*this)) return;
    // The player state, the feature manager and the backend are each optional: a missing one skips
    // its own step, and `OnStateSave` is still raised.
    if (const auto player = save->Get<PlayerState>()) {
        player->AddToRecordData(GameRecordType::UpdateMetaFeatureState, MetaFeatureServices::Clock()->UtcNow());
        // The record was added to the player state, which needs its own dirty mark.
        save->SetDirty<PlayerState>();
    }
    if (const auto& features = MetaFeatureServices::Features()) features->RegisterStateChangeForBackend(FeatureId);
    if (IPlayfabManager* manager = MetaFeatureServices::Backend(); manager && manager->Inventory())
        manager->Inventory()->SendCurrentInventoryChanges({}, false);
    Log::Info("{} state saved and synced with backend.", TypeName(TypeOf(*this)));
    OnStateSave.Raise();
}

// The stamp outlives a cycle, so it is compared with the end: for an end at 12:00, an opening at
// 11:59 or exactly 12:00 does not count, one at 12:01 does.
bool MetaFeatureState::EndWindowShownOnce(DateTime endDate) const {
    return MainScreenTimestamp.Time != DateTime() && MainScreenTimestamp.Time > endDate;
}

int MetaFeatureState::PendingRewardCount() const {
    return int(PendingRewards.size());
}

void MetaFeatureState::ClearPendingRewards() {
    PendingRewards.clear();
}

// `FeatureId` is not stored, as the configuration supplies it.
void MetaFeatureState::Describe(Fields& fields) {
    fields("TotalEventsPlayed", TotalEventsPlayed);
    fields("OnboardingPopupTimestamp", OnboardingPopupTimestamp);
    fields("MainScreenTimestamp", MainScreenTimestamp);
    fields("LastOnboardingTime", LastOnboardingTime);
    fields("LevelStartTime", LevelStartTime);
    fields("LastClaimedRewardTime", LastClaimedRewardTime);
    fields("PendingRewards", PendingRewards, Mark::Replace);
    fields("LastResult", LastResult);
    fields("ShownFinishedBadge", ShownFinishedBadge);
    fields("PostFinishProgressionStepDone", PostFinishProgressionStepDone);
    fields("LastEventEndedTime", LastEventEndedTime);
}

} // namespace pitfold
