/*
 * Reads the bots' settings from JSON and swaps in the built-in set as a whole when they cannot be
 * used, so remote and default values are never mixed.
 */
#include "game/meta/battleroyale/BattleRoyaleBotsConfig.h"

#include "core/Log.h"
#include "core/data/Json.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"

namespace pitfold {

void BattleRoyaleBotsConfig::Describe(Fields& fields) {
    fields("bots_count", BotsCount);
    fields("winner_probability", WinnerProbability);
    fields("rand_deviation_from_center", RandDeviationFromCenter);
}

BattleRoyaleBotsConfig BattleRoyaleBotsConfig::Default() {
    // The weights need not add up to 100, as they are divided by their sum when used; the seven
    // widths serve up to seven stages.
    return {.BotsCount = 99,
            .WinnerProbability = {0.33f, 0.65f, 1.02f, 1.94f, 5.48f, 9.61f, 11.1f, 12.07f, 14.27f, 16.07f, 14.53f,
                                  12.96f},
            .RandDeviationFromCenter = {0.25f, 0.25f, 0.2f, 0.2f, 0.15f, 0.1f, 0.1f}};
}

BattleRoyaleBotsConfig BattleRoyaleBotsConfig::FromJson(std::string_view json, const BattleRoyaleModel& model) {
    BattleRoyaleBotsConfig config;
    try {
        ReadJson(Json::Parse(json, "BATTLE_ROYALE_BOTS_CONFIG"), config);
    } catch (const std::exception& error) {
        Log::Exception(error, "BATTLE_ROYALE_BOTS_CONFIG");
        return Default();
    }
    // Widths beyond the model's stages are accepted, but one missing would make the behaviour's
    // Initialize throw.
    const bool usable = !config.WinnerProbability.empty() &&
                        int(config.RandDeviationFromCenter.size()) >= model.NumberOfStages && config.BotsCount > 0;
    return usable ? config : Default();
}

} // namespace pitfold
