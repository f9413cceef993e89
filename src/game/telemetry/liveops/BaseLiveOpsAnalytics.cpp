/*
 * Builds a report from the subclass's own dictionary with the custom parameters laid over it, and
 * sends it under the subclass's event name. The parameters are built afresh on each call, so later
 * changes to the record show up.
 */
#include "game/telemetry/liveops/BaseLiveOpsAnalytics.h"

#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

int BaseLiveOpsAnalytics::LevelsCompleted() const {
    return PfdSaveGame::Get<PlayerState>().Level();
}

Json BaseLiveOpsAnalytics::Parameters() const {
    Json parameters = ToDictionary();
    for (const auto& [name, value] : CustomParameters.Members())
        parameters.Set(name, value);
    return parameters;
}

void BaseLiveOpsAnalytics::Track() const {
    Analytics::CustomEvent(AnalyticEventName(), Parameters());
}

} // namespace pitfold
