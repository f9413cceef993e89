/*
 * Ties each named remote variable to its key, its type and the default that holds until a value
 * arrives. The named getters go through Bool, Int, Double, String or Document, which find or
 * create the variable in the shared Config::DvrDatabase, so nothing is stored in DVR itself.
 * Document adds a step for JSON text, whose default comes from a content file rather than from the
 * code. As creation happens on the first call, a getter that nobody has called has not yet put its
 * variable in the database.
 */
#include "game/config/tunables/DVR.h"

#include "core/text/Text.h"
#include "engine/assets/Assets.h"
#include "sdk/remote/Config.h"

namespace pitfold {

// The database keeps a separate store for each type, so a key must be asked for with one type
// throughout: REFILL_LIVES_PRICE asked for as a Double would be another variable, with a value of
// its own.
Observable<bool>& DVR::Bool(std::string_view key, bool defaultValue) {
    return *Config::DvrDatabase.Booleans.GetOrCreate(key, defaultValue);
}

Observable<int>& DVR::Int(std::string_view key, int defaultValue) {
    return *Config::DvrDatabase.Ints.GetOrCreate(key, defaultValue);
}

Observable<double>& DVR::Double(std::string_view key, double defaultValue) {
    return *Config::DvrDatabase.Doubles.GetOrCreate(key, defaultValue);
}

// The default is taken by value so that it can be moved on, which spares a copy of a long JSON
// text coming from Document.
Observable<std::string>& DVR::String(std::string_view key, std::string defaultValue) {
    return *Config::DvrDatabase.Strings.GetOrCreate(key, std::move(defaultValue));
}

Observable<std::string>& DVR::Document(std::string_view key) {
    // Looking first keeps the content file from being read and dumped again on each call, since
    // the default has to be built before GetOrCreate can be asked. A key that exists already is
    // returned whatever its default was.
    if (auto known = Config::DvrDatabase.Strings.TryGet(key)) return *known;
    // For BOOSTERS_CONFIG this gives "config/remote/BOOSTERS_CONFIG", so renaming a key means
    // renaming its content file as well.
    const std::string asset = fmt::format("config/remote/{}", key);
    // The default is the parsed file written out again, so its spacing may differ from the file's.
    // Without a file it is empty text, which ABTestManager takes to mean that there is no document
    // to read.
    return String(key, Assets::Exists(asset) ? Assets::ReadJson(asset).Dump() : std::string());
}

std::string DVR::WeekFlags(int weeks, int flag) {
    // The parentheses choose the vector of `weeks` copies of `flag`: WeekFlags(3, 1) gives
    // "1_1_1". `weeks` must not be negative, because the cast would turn -1 into the largest
    // size_t.
    return Text::Join("_", std::vector(size_t(weeks), flag));
}

// Level play
Observable<bool>& DVR::AwaitAllLevelTasks() {
    return Bool("AWAIT_ALL_LEVEL_TASKS", false);
}
Observable<int>& DVR::BombsUnlockLevel() {
    return Int("BOMBS_UNLOCK_LEVEL", 27);
}
Observable<std::string>& DVR::BoostersConfig() {
    // ABTestManager subscribes to this one and keeps it parsed as a BoostersConfig, so a new text
    // reaches the booster getters without a restart.
    return Document("BOOSTERS_CONFIG");
}
Observable<std::string>& DVR::DynamicDifficultyBrackets() {
    return Document("DYNAMIC_DIFFICULTY_BRACKETS");
}
Observable<bool>& DVR::DynamicDifficultyEnabled() {
    return Bool("DYNAMIC_DIFFICULTY_ENABLED", false);
}
Observable<std::string>& DVR::DynamicDifficultyTiers() {
    return Document("DYNAMIC_DIFFICULTY_TIERS");
}
Observable<bool>& DVR::EnterMainMenuBeforeItemsSpawned() {
    // This key has no underscores between its words, unlike the others here. Keys are looked up as
    // spelled, so adding them would name a different variable.
    return Bool("ENTERMAINMENUBEFOREITEMSSPAWNED", false);
}

// Economy
Observable<int>& DVR::RefillLivesPrice() {
    return Int("REFILL_LIVES_PRICE", 900);
}
Observable<int>& DVR::TeamHelpReward() {
    return Int("TEAM_HELP_REWARD", 5);
}

// Advertising, offers, shop and daily rewards
Observable<std::string>& DVR::IapShopContentMain() {
    return Document("IAP_SHOP_CONTENT_MAIN");
}
Observable<std::string>& DVR::IapShopContentSmaller() {
    return Document("IAP_SHOP_CONTENT_SMALLER");
}
Observable<bool>& DVR::IsEnabled() {
    // The last word on interstitials outside the editor: ABTestManager::InterstitialsEnabled
    // returns it once the development debug flag has been passed. With no remote value they are
    // on.
    return Bool("IS_ENABLED", true);
}
Observable<int>& DVR::IsLevelAppearance() {
    // Read as ABTestManager::InterstitialsLevelAppearance, whose editor field starts at 10 instead
    // of 35.
    return Int("IS_LEVEL_APPEARANCE", 35);
}
Observable<std::string>& DVR::PlayfabStoreCatalogBundles() {
    return Document("PLAYFAB_STORE_CATALOG_BUNDLES");
}
Observable<std::string>& DVR::ZeroLivesOffering() {
    return Document("ZERO_LIVES_OFFERING");
}

// Home screen, pop-ups and feature framework
Observable<bool>& DVR::EolFailScreenPriorityToggle() {
    return Bool("EOL_FAIL_SCREEN_PRIORITY_TOGGLE", false);
}
Observable<std::string>& DVR::FeatureGroupingConfig() {
    // Its text is taken on a manager's first group lookup only, so a value that arrives later does
    // not regroup features until a new manager is made.
    return Document("FEATURE_GROUPING_CONFIG");
}
Observable<std::string>& DVR::MetaFeatureBadgesConfig() {
    // Followed from the start, unlike the grouping document: each new text that can be read
    // replaces the badge places.
    return Document("META_FEATURE_BADGES_CONFIG");
}
Observable<bool>& DVR::PopupManagerEnabled() {
    return Bool("POPUP_MANAGER_ENABLED", false);
}
Observable<int>& DVR::TeamsLevelAppearance() {
    // Keep this default and the one below equal to those in ABTestParameters, 21 and 22, if the
    // editor is to open both features at the same level as the game.
    return Int("TEAMS_LEVEL_APPEARANCE", 21);
}
Observable<int>& DVR::WeeklyLeaderboardLevelAppearance() {
    return Int("WEEKLY_LEADERBOARD_LEVEL_APPEARANCE", 22);
}

// Events, races and bots
Observable<std::string>& DVR::ClassicRaceRankedRewards() {
    return Document("CLASSIC_RACE_RANKED_REWARDS");
}
Observable<std::string>& DVR::ClassicRaceTitleDataBotRules() {
    return Document("CLASSIC_RACE_TITLE_DATA_BOT_RULES");
}
Observable<std::string>& DVR::FlashEventTitleDataBotRules() {
    return Document("FLASH_EVENT_TITLE_DATA_BOT_RULES");
}
Observable<int>& DVR::PooledLeaderboardBotVersion() {
    return Int("POOLED_LEADERBOARD_BOT_VERSION", 1);
}
Observable<std::string>& DVR::PooledLeaderboardRankedRewards() {
    return Document("POOLED_LEADERBOARD_RANKED_REWARDS");
}
Observable<std::string>& DVR::PooledLeaderboardV5BotArchetypeIds() {
    return Document("POOLED_LEADERBOARD_V5_BOT_ARCHETYPE_IDS");
}
Observable<std::string>& DVR::PoolLeaderboardTitleDataBotRules() {
    return Document("POOL_LEADERBOARD_TITLE_DATA_BOT_RULES");
}
Observable<std::string>& DVR::StartTournamentTitleDataBotRules() {
    // This key begins with START, while the ranked rewards below begin with STAR. They are spelled
    // apart on purpose of lookup only: each spelling is its own variable and its own content file.
    return Document("START_TOURNAMENT_TITLE_DATA_BOT_RULES");
}
Observable<std::string>& DVR::StarTournamentRankedRewards() {
    return Document("STAR_TOURNAMENT_RANKED_REWARDS");
}

// Start-up, backend, content and telemetry
Observable<int>& DVR::BackendRequestsDnsTimeout() {
    return Int("BACKEND_REQUESTS_DNS_TIMEOUT", 5);
}
Observable<int>& DVR::BackendRequestsTimeout() {
    return Int("BACKEND_REQUESTS_TIMEOUT", 20);
}
Observable<int>& DVR::BackendRequestRetriesAmount() {
    return Int("BACKEND_REQUEST_RETRIES_AMOUNT", 0);
}
Observable<std::string>& DVR::CoralogixMonitoringConfig() {
    return Document("CORALOGIX_MONITORING_CONFIG");
}
Observable<std::string>& DVR::CoralogixMonitoringDevConfig() {
    // A key of its own, so the document for development has its own content file and shares
    // nothing with the one above.
    return Document("CORALOGIX_MONITORING_DEV_CONFIG");
}
Observable<std::string>& DVR::CrossDeviceInitConfig() {
    return Document("CROSS_DEVICE_INIT_CONFIG");
}
Observable<bool>& DVR::EnableParallelAssetsLoading() {
    return Bool("ENABLE_PARALLEL_ASSETS_LOADING", true);
}
Observable<std::string>& DVR::LevelDownloaderConfig() {
    return Document("LEVEL_DOWNLOADER_CONFIG");
}
Observable<std::string>& DVR::LocalNotificationSettings() {
    return Document("LOCAL_NOTIFICATION_SETTINGS");
}
Observable<std::string>& DVR::MetricsConfig() {
    return Document("METRICS_CONFIG");
}
Observable<std::string>& DVR::OutdatedDevicePromptBehaviour() {
    // Plain text rather than JSON, so it goes through String: no content file is looked for, and
    // the default is the word "None".
    return String("OUTDATED_DEVICE_PROMPT_BEHAVIOUR", "None");
}
Observable<bool>& DVR::OverridePhysicsTimestep() {
    return Bool("OVERRIDE_PHYSICS_TIMESTEP", false);
}
Observable<int>& DVR::PhysicsDefaultSolverIterations() {
    return Int("PHYSICS_DEFAULT_SOLVER_ITERATIONS", 6);
}
Observable<double>& DVR::PhysicsFixedTimestep() {
    // The default goes 16 whole times into the maximum timestep below: 16 x 0.02 is 0.32, and a
    // 17th would pass 0.333.
    return Double("PHYSICS_FIXED_TIMESTEP", 0.02);
}
Observable<double>& DVR::PhysicsMaximumTimestep() {
    return Double("PHYSICS_MAXIMUM_TIMESTEP", 0.333);
}
Observable<double>& DVR::PhysicsSleepThreshold() {
    // A Double like the two timesteps; asked for through Int it would come from another store.
    return Double("PHYSICS_SLEEP_THRESHOLD", 0.005);
}
Observable<std::string>& DVR::PreloadedAssets() {
    return Document("PRELOADED_ASSETS");
}
Observable<std::string>& DVR::ProgressionDataLive() {
    return Document("PROGRESSION_DATA_LIVE");
}
Observable<int>& DVR::QualityLevel() {
    return Int("QUALITY_LEVEL", 0);
}
Observable<bool>& DVR::ShaderPrewarmingEnabled() {
    return Bool("SHADER_PREWARMING_ENABLED", false);
}
Observable<bool>& DVR::SkipCdnCertificateValidation() {
    return Bool("SKIP_CDN_CERTIFICATE_VALIDATION", false);
}
Observable<bool>& DVR::StateSyncSetPlayerStateCompression() {
    return Bool("STATE_SYNC_SET_PLAYER_STATE_COMPRESSION", true);
}
Observable<bool>& DVR::StateSyncSetPlayerStateWithJsonPatch() {
    // This flag and the one below are separate variables, so turning one off remotely leaves the
    // other at true.
    return Bool("STATE_SYNC_SET_PLAYER_STATE_WITH_JSON_PATCH", true);
}
Observable<bool>& DVR::StateSyncSetPlayerStateWithJsonPatchPersistence() {
    return Bool("STATE_SYNC_SET_PLAYER_STATE_WITH_JSON_PATCH_PERSISTENCE", true);
}
Observable<bool>& DVR::TaUseReducedHttpExpireTime() {
    return Bool("TA_USE_REDUCED_HTTP_EXPIRE_TIME", false);
}
Observable<bool>& DVR::UseDirectBackendCalls() {
    return Bool("USE_DIRECT_BACKEND_CALLS", true);
}
Observable<bool>& DVR::UseNewStateSync() {
    return Bool("USE_NEW_STATE_SYNC", true);
}

} // namespace pitfold
