#include "game/meta/seasonpass/SeasonPassState.h"

#include "core/Log.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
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
        // A pass that was never joined is never brought back.
        if (snapshot.MilestoneRewardStates.empty() || snapshot.EnrollmentDate == 0) return;

        const std::optional<SeasonPassConfigObject> config = ConfigProvider::GetConfigObject();
        const bool hadPremium = CurrentSeasonPass && CurrentSeasonPass->IsPremiumActive();
        const std::vector<int64_t> ids = snapshot.PurchasedSeasonPassIds.value_or(std::vector<int64_t>{});
        const bool isPremium = SeasonPassStateExtensions::IsInPurchasedPasses(&ids, config);
        auto current = ModelProvider::CreateModelFromBackendModel(config, snapshot, isPremium);
        if (!current) return;
        CurrentSeasonPass = std::move(current);
        PurchasedSeasonPasses = ids;
        if (snapshot.PreviousPass) {
            const bool previousPremium = std::ranges::count(ids, snapshot.PreviousPass->EnrollmentDate) > 0;
            if (auto previous =
                    ModelProvider::CreateModelFromBackendModel(config, *snapshot.PreviousPass, previousPremium))
                PreviousSeasonPass = std::move(previous);
        }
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
