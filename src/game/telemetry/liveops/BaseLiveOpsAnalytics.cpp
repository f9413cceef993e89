#include "game/telemetry/liveops/BaseLiveOpsAnalytics.h"

#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

int BaseLiveOpsAnalytics::LevelsCompleted() const {
    return PfdSaveGame::Get<PlayerState>().Level();
}

void BaseLiveOpsAnalytics::Track() const {
    Json parameters = ToDictionary();
    for (const auto& [name, value] : CustomParameters.Members())
        parameters.Set(name, value);
    Analytics::CustomEvent(AnalyticEventName(), std::move(parameters));
}

} // namespace pitfold
