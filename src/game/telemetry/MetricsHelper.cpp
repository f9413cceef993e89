/*
 * Supplies the country label and the names of the active pack and level for measurements to carry.
 * Both names are read through FromProgression, which turns missing data or a failed read into no
 * value. The country is looked up until it is known and then kept for the rest of the process; the
 * backend reaches the same lookup through its telemetry hook.
 */
#include "game/telemetry/MetricsHelper.h"

#include "game/backend/BackendTelemetry.h"
#include "game/progression/ILevelsSource.h"
#include "game/progression/LevelData.h"
#include "game/progression/LevelPackData.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/telemetry/monitoring/CoralogixHelper.h"

namespace pitfold {
namespace {

/// Telemetry runs from the first frame, and must neither start the progression nor trip over a half-started one.
template <class Read>
std::optional<std::string> FromProgression(Read read) {
    const std::shared_ptr<PlayerState> player = PfdSaveGame::TryGet<PlayerState>();
    const std::shared_ptr<ILevelsSource>& source = ProgressionService::LevelsSource;
    // The null tests guard the calls that follow them, and Instance is only asked for once all of
    // these checks have passed.
    if (!player || player->ProgressionData().empty() || !source || source->CoreLevelPacks().empty()) return {};
    try {
        return read(*ProgressionService::Instance());
    } catch (const std::exception&) {
        return {};
    }
}

/// The backend's requests carry the player's country.
const struct FillsBackendTelemetry {
    FillsBackendTelemetry() { BackendTelemetry::Filled().countryLabel = &MetricsHelper::GetPlayerCountryCodeLabel; }
} fillsBackendTelemetry;

} // namespace

std::shared_ptr<IMetricLabel> MetricsHelper::GetPlayerCountryCodeLabel() {
    // Only a label that was made is kept. While the country is unknown this stays null, and the
    // next call asks again.
    static std::shared_ptr<IMetricLabel> label;
    if (label) return label;
    if (const std::optional<std::string> code = CoralogixHelper::GetUserCountryCode())
        label = MakeLabel("country", *code);
    return label;
}

std::optional<std::string> MetricsHelper::ActivePackId() {
    return FromProgression(
        [](const ProgressionService& service) { return Require(service.GetActivePack(), "a pack")->PackId; });
}

std::optional<std::string> MetricsHelper::ActiveLevelName() {
    return FromProgression(
        [](const ProgressionService& service) { return Require(service.GetActiveLevelData(), "a level")->Name; });
}

} // namespace pitfold
