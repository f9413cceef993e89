/*
 * Builds the analytics record of a level in two steps and sends it as one event.
 * SaveInfosForAnalyticsAtLevelStart writes a fresh record into AnalyticsState;
 * SendAnalyticsAtEndOfLevel adds the outcome, the features' reports and the dynamic difficulty
 * figures to that same record and sends it, so the start must have run before the end.
 * SendAnalytics is the way in for a win. Blocks that belong to features come through the feature
 * registry, with a fixed empty value when the feature is not running. The remaining functions send
 * small events of their own.
 */
#include "game/gameflow/LevelAnalytics.h"

#include "core/Environment.h"
#include "game/backend/hosted/IPlayfabTeam.h"
#include "game/config/IApp.h"
#include "game/gameflow/GameManager.h"
#include "game/gameflow/PlayerRecords.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/levelplay/balance/DynamicDifficultyService.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/superhole/SuperBlackHoleAnalytics.h"
#include "game/progression/ILevelsSource.h"
#include "game/progression/PlayerDataProgression.h"
#include "game/progression/ProgressionService.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/AnalyticsState.h"
#include "game/telemetry/ProgressionAnalytics.h"
#include "game/telemetry/handlers/BoosterAnalyticsHandler.h"
#include "game/telemetry/handlers/LivesInfoAnalyticsHandler.h"
#include "game/telemetry/handlers/LossScreenAnalyticsHandler.h"

namespace pitfold::LevelAnalytics {

using namespace PlayerRecords;

namespace {

Json Outcome(const GameManager& game, bool won) {
    const PlayerState& player = Player();
    // A won level reports its reward, a lost one the level manager's own coin count.
    const int coinsEarned = won ? game.GetCoinReward() : LevelManager::Instance()->Coins();
    return Json::Object({
        {"status", won ? "completed" : "failed_" + game.LevelFailedReason()},
        {"experience_points", game.LocalPlayer()->TotalXpCurrentLevel()},
        {"stars_earned", GameManager::LastWonStars},
        {"coins_info", Json::Array({game.CoinsUsedDuringLevel, coinsEarned, player.Coins()})},
        {"revives_count", player.NumberOfRevivesLastLevel},
        {"extra_time_revive_count", game.NbExtraTimeUsed},
        {"time_info", Json::Array({game.Duration(), game.TimeSpentInLevel})},
        {"attempt_id", Json::Array({game.Duration(), player.DefeatCount})},
    });
}

/// The keys of the level-end record that features fill, and what each holds without its feature.
const std::pair<const char*, Json> FeatureBlocks[] = {
    {"eol_banner_info", Json::Array()}, {"eol_shop_open", 0},          {"eol_shop_info", Json::Array()},
    {"season_pass", nullptr},           {"strike_rush_info", nullptr}, {"battle_royale_info", nullptr},
};

// Tells the registry which keys features may fill. It must stay below FeatureBlocks: globals of
// one file are initialised in order of declaration, and this one reads the table while it is
// built.
const FeatureSlots LevelEndBlockList(FeatureHookList::LevelEndBlock, [] {
    std::vector<std::string> keys;
    for (const auto& [key, empty] : FeatureBlocks)
        keys.emplace_back(key);
    return keys;
}());

// A running feature's block wins unless it is null; a null one falls back to the table as if the
// feature were not there, so eol_shop_open gives 0. `key` must be one of the keys in
// FeatureBlocks, because the search result is dereferenced directly.
Json FeatureBlock(const char* key) {
    const FeatureRegistration* feature = FeatureRegistry::Global().Running(FeatureHookList::LevelEndBlock, key);
    Json block = feature ? feature->LevelEndBlocks.at(key)() : Json();
    if (!block.IsNull()) return block;
    return std::ranges::find(FeatureBlocks, std::string_view(key), [](const auto& row) {
               return std::string_view(row.first);
           })->second;
}

/// Every record has every key: those of features that are not running are empty.
Json TakeFeatureReports() {
    const auto boosters = IAnalyticsManager::GetHandler<BoosterAnalyticsHandler>();
    const auto lives = IAnalyticsManager::GetHandler<LivesInfoAnalyticsHandler>();
    const auto lossScreens = IAnalyticsManager::GetHandler<LossScreenAnalyticsHandler>();
    Json reports = Json::Object({
        {"eol_banner_info", FeatureBlock("eol_banner_info")},
        {"eol_shop_open", FeatureBlock("eol_shop_open")},
        {"eol_shop_info", FeatureBlock("eol_shop_info")},
        {"booster_info", boosters ? boosters->GetBoosterAnalytics() : Json()},
        {"lives_info", lives ? lives->GetBoosterAnalytics() : Json()},
        {"season_pass", FeatureBlock("season_pass")},
        {"strike_rush_info", FeatureBlock("strike_rush_info")},
        {"battle_royale_info", FeatureBlock("battle_royale_info")},
        {"loss_screen_info", lossScreens ? lossScreens->GetLossScreenAnalytics() : Json()},
        {"teams_info", IPlayfabTeam::GetTeamAnalytics()},
    });
    // Reset only after the values have been read into the reports. Because of this the function
    // must run once per record: a second call would report the values as they are after the reset.
    if (boosters) boosters->ResetAnalyticsSavedValues();
    if (lossScreens) lossScreens->ResetAnalyticsSavedValues();
    return reports;
}

Json CollectDynamicDifficultyEvents() {
    const DynamicDifficultyService& difficulty = DynamicDifficultyService::Instance();
    const DynamicDifficultyPlayerData& data = Player().DynamicDifficultyData;
    Json events = Json::Object();
    // Without a current bracket the record has no bucket key at all; a bracket of levels 10 to 20
    // gives "10-20".
    if (const DifficultyBracket* bracket = difficulty.CurrentDifficultyBracket())
        events.Set("bucket", fmt::format("{}-{}", bracket->MinLevel, bracket->MaxLevel));
    // aps_plus_bucket counts revives as further attempts, so 4 attempts with 2 revives give 6. The
    // coin ratio becomes the text "infinite" when the bracket began with no coins, which avoids a
    // division by zero.
    events.Merge(Json::Object({
        {"difficulty_tier", difficulty.ActiveDifficultyModifier().Id},
        {"tier_changes", data.DifficultyTierChanges},
        {"time_spent_bucket", data.TotalTimeSpentInCurrentBracket},
        {"aps_bucket", data.AttemptsInCurrentBracket},
        {"aps_plus_bucket", data.AttemptsInCurrentBracket + data.RevivesInCurrentBracket},
        {"coin_spent_bucket", data.CoinsSpent},
        {"booster_spent_bucket", data.BoostersUsed},
        {"coin_ratio_bucket",
         data.CoinsAtStartOfBracket > 0 ? Json(Player().Coins() / data.CoinsAtStartOfBracket) : "infinite"},
    }));
    return events;
}

} // namespace

void OnGameStartAnalytics() {
    // Level() is one behind the level being played: 0 means level 1. With a TutorialLevelCount of
    // 3, levels 1 to 3 also send a tutorial step.
    const int level = Player().Level() + 1;
    Analytics::GameplayStarted();
    Analytics::LevelStarted(level);
    if (level <= IApp::Settings().TutorialLevelCount) Analytics::TutorialStepStarted(level);
}

// WaitForLevelSpawn sends this before it awaits the unfinished spawn, so the event goes out even
// when the spawn then fails.
void SendLevelNotReadyAnalytics() {
    const PackBasedProgressionData& pack = PlayerDataProgression::Instance()->ActivePackProgression();
    Analytics::CustomEvent(
        "level_not_ready",
        Json::Object({{"pack_id", pack.PackId}, {"level_index", pack.CurrentLevel}, {"i_level", Player().Level()}}));
}

void SaveInfosForAnalyticsAtLevelStart(float waitForLevelDuration) {
    const PlayerState& player = Player();
    const PackBasedProgressionData& pack = PlayerDataProgression::Instance()->ActivePackProgression();
    const LevelData& level = *Require(LevelManager::Instance()->CurrentLevel, "the current level");
    Json record = Json::Object({
        {"i_level", player.Level() + 1},
        {"is_winstreak", player.WinStreak},
        {"ease_mech_value", player.EaseMechanicDefeatCount},
        {"level_index", pack.CurrentLevel + 1},
        {"pack_id", ProgressionService::Instance()->GetCorePackIndex(pack.PackId)},
        {"loop_count", pack.Completed},
        {"level_player", player.Level() + 1},
        {"level_name", fmt::format("{}_{}", level.Name, level.DurationInSeconds)},
        {"pack_name", pack.PackId},
        {"level_total_aps", level.FailNumberForActivation},
        {"progression_config", ProgressionService::LevelsSource->ConfigName()},
    });
    // A level that was ready passes 0 and gets no key, so a missing key means that there was no
    // wait.
    if (waitForLevelDuration > 0) record.Set("visible_wait_time", waitForLevelDuration);
    // Replaces the whole record, so nothing that the previous level's end added is carried over.
    Edit<AnalyticsState>().SavedInfosForAnalyticsForLevelEnd = std::move(record);
}

void SendAnalytics(const GameManager& game) {
    // Both hooks may be unset, so each is tested before it is called.
    if (const auto& canCollect = LiveEventItems::PlayerCanCollectItemsForTeamEvent;
        canCollect && canCollect() && LiveEventItems::ReportTeamEventProgress)
        LiveEventItems::ReportTeamEventProgress();
    D1ProgressionAnalytics::UpdateD1Progress(Player().Level() + 1);
    LevelEventsAnalytics::TrySendLevelEvent(Player().Level() + 1);
    SendAnalyticsAtEndOfLevel(game, true);
}

void SendAnalyticsAtEndOfLevel(const GameManager& game, bool won) {
    Log::Info("Game state when sending analytics at the end of the level: {} and the reason is: {}",
              EnumName(game.State()), game.LevelFailedReason());
    // A loss without a reason sends nothing and tells no feature; its status would otherwise be a
    // bare "failed_".
    if (game.State() == GameState::Lost && game.LevelFailedReason().empty()) return;
    // Runs before the blocks are gathered, so what a feature settles here can still show in its
    // block. The flag comes from the game's state, not from `won`, which goes only to Outcome.
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        if (feature.LevelEnded) feature.LevelEnded(game.State() == GameState::Won);

    AnalyticsState& state = Edit<AnalyticsState>();
    // The three sections are built in full, from left to right, before the first key is added to
    // the record.
    for (const Json& section : {Outcome(game, won), TakeFeatureReports(), CollectDynamicDifficultyEvents()})
        for (const auto& [key, value] : section.Members())
            state.AddAnalyticsForLevelEnd(key, value);
    state.AddAnalyticsForLevelEnd("sbh_info", SuperBlackHoleAnalytics::Instance().GetAnalyticsForLevelEnd());

    IGameResourcesManager::Instance->TrackEndOfLevelResourcesEvents();
    // The record is dumped to text only in development, which spares other builds that work.
    if (Environment::Current().IsDevelopment())
        Log::Info("Sending analytics at the end of the level: {}", state.SavedInfosForAnalyticsForLevelEnd.Dump());
    Analytics::CustomEvent("LevelEnd_Design", state.SavedInfosForAnalyticsForLevelEnd);
}

void SendDesignEvent(std::string name, int key1, int key2) {
    Analytics::DesignEvent(std::move(name), {.Key1 = std::to_string(key1), .Key2 = std::to_string(key2)});
}

void SendHeartsLeft() {
    SendDesignEvent("HeartLeft", Player().Lives(), IApp::Settings().MaxLives());
}

void SendPointsCollected() {
    Analytics::ResourceFlowEvent(
        ResourceFlowType::Source, "inGameItem", float(LevelManager::Instance()->LevelState()->CollectedPoints),
        float(Player().TotalPointsCollected), "in-game_item", "in-game_item", ResourceFlowReason::Progression);
}

} // namespace pitfold::LevelAnalytics
