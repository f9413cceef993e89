/*
 * Gives game code one typed, named way to reach the remote variables, so that a key and its
 * default are written in a single place. The named getters return a live Observable, not a value:
 * a caller can read Value() at once or subscribe and be told of changes, as ABTestManager does for
 * its cached records. The generic getters above them serve variables that have no name here. DVR
 * has no state of its own, so all callers of a key share one variable.
 */
#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

/// The remote variables: `DVR::BombsUnlockLevel().Value()`. Each is created on first use, and whoever is first fixes
/// its default. Most game code reads them through `ABTestManager`. Main thread only.
class DVR {
public:
    static Observable<bool>& Bool(std::string_view key, bool defaultValue);
    // Prefer a named getter where there is one. If Int("REFILL_LIVES_PRICE", 0) ran before
    // RefillLivesPrice, the default would be 0 and the 900 given there would be ignored.
    static Observable<int>& Int(std::string_view key, int defaultValue);
    static Observable<double>& Double(std::string_view key, double defaultValue);
    // For plain text whose default is written in code; JSON text belongs in Document, which looks
    // for a content file.
    static Observable<std::string>& String(std::string_view key, std::string defaultValue);
    /// JSON text. Its default is the content file "config/remote/KEY", or empty where there is none.
    static Observable<std::string>& Document(std::string_view key);

    /// One flag for each week of the year, joined by "_".
    static std::string WeekFlags(int weeks, int flag);

    // Level play
    static Observable<bool>& AwaitAllLevelTasks();
    static Observable<int>& BombsUnlockLevel();
    // The raw text. The parsed numbers are in ABTestManager's booster getters, which also apply
    // the editor's values.
    static Observable<std::string>& BoostersConfig();
    static Observable<std::string>& DynamicDifficultyBrackets();
    static Observable<bool>& DynamicDifficultyEnabled();
    static Observable<std::string>& DynamicDifficultyTiers();
    static Observable<bool>& EnterMainMenuBeforeItemsSpawned();

    // Economy
    static Observable<int>& RefillLivesPrice();
    // ABTestManager passes this on without an editor field, as it does the lives price and the
    // bombs' unlock level.
    static Observable<int>& TeamHelpReward();

    // Advertising, offers, shop and daily rewards
    static Observable<std::string>& IapShopContentMain();
    static Observable<std::string>& IapShopContentSmaller();
    // Concerns interstitials, as does IsLevelAppearance below. Ask
    // ABTestManager::InterstitialsEnabled instead of this, or the editor's value and the debug
    // flag are passed over.
    static Observable<bool>& IsEnabled();
    static Observable<int>& IsLevelAppearance();
    static Observable<std::string>& PlayfabStoreCatalogBundles();
    static Observable<std::string>& ZeroLivesOffering();

    // Home screen, pop-ups and feature framework
    static Observable<bool>& EolFailScreenPriorityToggle();
    // Maps group numbers to lists of feature names in snake case, the form that
    // ABTestManager::FeatureGroupId searches for.
    static Observable<std::string>& FeatureGroupingConfig();
    // Rows are found by name, in snake case when the lookup starts from a FeatureId.
    static Observable<std::string>& MetaFeatureBadgesConfig();
    static Observable<bool>& PopupManagerEnabled();
    static Observable<int>& TeamsLevelAppearance();
    static Observable<int>& WeeklyLeaderboardLevelAppearance();

    // Events, races and bots
    static Observable<std::string>& ClassicRaceRankedRewards();
    static Observable<std::string>& ClassicRaceTitleDataBotRules();
    static Observable<std::string>& FlashEventTitleDataBotRules();
    static Observable<int>& PooledLeaderboardBotVersion();
    static Observable<std::string>& PooledLeaderboardRankedRewards();
    static Observable<std::string>& PooledLeaderboardV5BotArchetypeIds();
    static Observable<std::string>& PoolLeaderboardTitleDataBotRules();
    static Observable<std::string>& StartTournamentTitleDataBotRules();
    static Observable<std::string>& StarTournamentRankedRewards();

    // Start-up, backend, content and telemetry
    static Observable<int>& BackendRequestsDnsTimeout();
    static Observable<int>& BackendRequestsTimeout();
    static Observable<int>& BackendRequestRetriesAmount();
    static Observable<std::string>& CoralogixMonitoringConfig();
    static Observable<std::string>& CoralogixMonitoringDevConfig();
    static Observable<std::string>& CrossDeviceInitConfig();
    static Observable<bool>& EnableParallelAssetsLoading();
    static Observable<std::string>& LevelDownloaderConfig();
    static Observable<std::string>& LocalNotificationSettings();
    static Observable<std::string>& MetricsConfig();
    // Text with a fixed default word, not a JSON document like its neighbours.
    static Observable<std::string>& OutdatedDevicePromptBehaviour();
    static Observable<bool>& OverridePhysicsTimestep();
    static Observable<int>& PhysicsDefaultSolverIterations();
    // A double, as are the maximum timestep and the sleep threshold; the solver iterations are a
    // whole number.
    static Observable<double>& PhysicsFixedTimestep();
    static Observable<double>& PhysicsMaximumTimestep();
    static Observable<double>& PhysicsSleepThreshold();
    static Observable<std::string>& PreloadedAssets();
    static Observable<std::string>& ProgressionDataLive();
    static Observable<int>& QualityLevel();
    static Observable<bool>& ShaderPrewarmingEnabled();
    static Observable<bool>& SkipCdnCertificateValidation();
    static Observable<bool>& StateSyncSetPlayerStateCompression();
    static Observable<bool>& StateSyncSetPlayerStateWithJsonPatch();
    static Observable<bool>& StateSyncSetPlayerStateWithJsonPatchPersistence();
    static Observable<bool>& TaUseReducedHttpExpireTime();
    static Observable<bool>& UseDirectBackendCalls();
    static Observable<bool>& UseNewStateSync();
};

} // namespace pitfold
