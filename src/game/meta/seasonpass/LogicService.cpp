/*
 * Evaluates a season's progress by passing the model and the points to each strategy and
 * collecting the outcomes that come back. Claims and the premium path change the same model
 * directly. SyncWithBackend is independent of the service: it adds a record to the player state
 * and marks that state for saving.
 */
#include "game/meta/seasonpass/LogicService.h"

#include "game/meta/seasonpass/SeasonPassEvents.h"
#include "game/meta/seasonpass/SeasonPassLogger.h"
#include "game/meta/seasonpass/SeasonPassServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

LogicService::LogicService(std::shared_ptr<SeasonPassModel> model)
    : _model(Require(std::move(model), "the season's model")), _strategies(StrategyProvider::GetStrategies()) {}

std::vector<Outcome> LogicService::Progress(int points, bool triggerEvent) {
    std::vector<Outcome> outcomes;
    for (const auto& strategy : _strategies)
        if (std::optional<Outcome> outcome = strategy->Execute(*_model, points)) outcomes.push_back(std::move(*outcome));
    if (triggerEvent) SeasonPassEvents::FireProgressAdded(outcomes);
    return outcomes;
}

void LogicService::OnPremiumPassPurchased() {
    _model->ActivatePath(SeasonPassPathType::Premium);
    // Must follow the activation, so that the strategies see the premium path as active.
    Progress(0, false);
}

// A null milestone, or one with no reward on this path, is logged and leaves the model untouched.
void LogicService::ClaimReward(const std::shared_ptr<SeasonPassMilestone>& milestone, SeasonPassPathType pathType) {
    if (!milestone) return SeasonPassLogger::LogError("Attempted to claim a reward from a null milestone.");
    const auto reward = milestone->GetRewardForPath(pathType);
    if (!reward) {
        return SeasonPassLogger::LogError(
            fmt::format("No reward available to claim for path {} in milestone {}.", EnumName(pathType), milestone->Number));
    }
    _model->ClaimPathReward(milestone, pathType);
    SeasonPassLogger::Log(fmt::format("Reward claimed for milestone {}, path {}.", milestone->Number, EnumName(pathType)));
}

// Progress then loops over nothing and returns an empty list, while Model() still works.
void LogicService::Dispose() {
    _strategies.clear();
}

namespace SeasonPassUtils {

void SyncWithBackend() {
    PfdSaveGame::Get<PlayerState>().AddToRecordData(GameRecordType::UpdateSeasonPassState,
                                                    SeasonPassServices::ServerTime());
    PfdSaveGame::SetDirty<PlayerState>();
}

} // namespace SeasonPassUtils
} // namespace pitfold
