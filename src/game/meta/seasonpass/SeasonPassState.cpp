#include "game/meta/seasonpass/SeasonPassState.h"

#include "core/Log.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/config/SeasonPassConfig.h"
#include "game/meta/seasonpass/model/ModelProvider.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {

void SeasonPassState::Describe(Fields& fields) {
    fields("PreviousSeasonPass", PreviousSeasonPass, Mark::OmitNull);
    fields("CurrentSeasonPass", CurrentSeasonPass, Mark::OmitNull);
    fields("PurchasedSeasonPasses", PurchasedSeasonPasses, Mark::Replace);
}

std::optional<Json> SeasonPassState::CreateServerSnapshot() {
    const std::optional<SeasonPassBackendModel> snapshot =
        BackendModelConvertor::ToBackendModel(this, PurchasedSeasonPasses);
    if (!snapshot) return std::nullopt;
    return ToJson(*snapshot);
}

void SeasonPassState::ProcessServerSnapshot(const std::string& json) {
    try {
        if (json.empty()) return;
        const auto snapshot = FromJson<SeasonPassBackendModel>(Json::Parse(json));
        // A pass that was never joined is never brought back. The one before it, joined, is: it may have ended on
        // the right clock, and a device without it would make that month's season afresh.
        const bool currentJoined = !snapshot.MilestoneRewardStates.empty() && snapshot.EnrollmentDate != 0;
        const bool previousJoined = snapshot.PreviousPass && !snapshot.PreviousPass->MilestoneRewardStates.empty() &&
                                    snapshot.PreviousPass->EnrollmentDate != 0;
        if (!currentJoined && !previousJoined) return;

        const bool hadPremium = CurrentSeasonPass && CurrentSeasonPass->IsPremiumActive();
        const std::vector<int64_t> ids = snapshot.PurchasedSeasonPassIds.value_or(std::vector<int64_t>{});
        // The end that a start here found of a pass stands over a copy that lacks it, as one of an older version
        // does, or that holds one found on a clock ahead.
        const auto keepTheEndFoundHere = [this](SeasonPassModel& pass) {
            for (const auto& held : {CurrentSeasonPass, PreviousSeasonPass})
                if (held && held->EnrollmentDate == pass.EnrollmentDate && held->EndStands() && !pass.EndStands())
                    pass.EndFoundAt = held->EndFoundAt;
        };
        // Each pass is of the season it was joined in, whatever month the clock shows.
        std::shared_ptr<SeasonPassModel> current;
        bool isPremium = false;
        if (currentJoined) {
            const std::optional<SeasonPassConfigObject> joinedIn =
                ConfigProvider::GetConfigObjectAt(DateTime::FromUnixSeconds(snapshot.EnrollmentDate));
            isPremium = SeasonPassStateExtensions::IsInPurchasedPasses(&ids, joinedIn);
            current = ModelProvider::CreateModelFromBackendModel(joinedIn, snapshot, isPremium);
            if (!current) return;
            keepTheEndFoundHere(*current);
        }
        std::shared_ptr<SeasonPassModel> previous;
        if (previousJoined) {
            const bool previousPremium = std::ranges::count(ids, snapshot.PreviousPass->EnrollmentDate) > 0;
            previous = ModelProvider::CreateModelFromBackendModel(
                ConfigProvider::GetConfigObjectAt(DateTime::FromUnixSeconds(snapshot.PreviousPass->EnrollmentDate)),
                *snapshot.PreviousPass, previousPremium);
            if (previous) keepTheEndFoundHere(*previous);
        }
        if (!current && !previous) return;
        if (current) CurrentSeasonPass = std::move(current);
        if (previous) PreviousSeasonPass = std::move(previous);
        // Taken for its previous pass only, a copy adds the passes it names bought to those bought here.
        if (currentJoined)
            PurchasedSeasonPasses = ids;
        else
            for (const int64_t id : ids)
                if (std::ranges::count(PurchasedSeasonPasses, id) == 0) PurchasedSeasonPasses.push_back(id);
        PfdSaveGame::SetDirty<SeasonPassState>();
        SeasonPassController::ResetSavedViewModel();
        if (isPremium && !hadPremium) SeasonPassController::RegisterEventTrigger();
    } catch (const std::exception& error) {
        Log::Exception(error, "SeasonPassState.ProcessServerSnapshot");
    }
}

void SeasonPassLocalViewState::Describe(Fields& fields) {
    fields("ViewModelSavedModel", ViewModelSavedModel, Mark::OmitNull);
    fields("BadgeViewModelSavedModel", BadgeViewModelSavedModel, Mark::OmitNull);
    fields("InvitationShownForSeason", InvitationShownForSeason, Mark::OmitNull);
}

} // namespace pitfold
