/*
 * Holds the tunables that a developer can set by hand, with starting values that apply when no
 * asset has been written. ABTestManager loads one set as LocalParameters, or makes a default one
 * if the asset does not exist, and its getters weigh the fields against the remote variables in
 * DVR. Settings of single meta features sit apart, in a list of polymorphic entries that is
 * searched by type and feature. The fields are public and nothing here checks their ranges, so a
 * reader has to cope with whatever the asset holds.
 */
#pragma once

#include "engine/assets/AssetRef.h"
#include "game/config/tunables/CoinsPerLevelType.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/IAPBannerRecords.h"
#include "game/config/tunables/MetaFeatureABTestParameters.h"

namespace pitfold {

class BonusListParameters;

// Every setting has a starting value, so parameters made without an asset still carry a filled
// offer. The date and week appearance strings pack several numbers into one text with "_" between
// them.
struct DTOIAPTimedSpecialOffer {
    bool special_offer_enabled = true;
    int special_offer_level_appearance = 45;
    std::string special_offer_start_date_and_duration = "6_8_48";
    // Gives 53 flags, all 1, as "1_1_..._1". An ISO 8601 year has 52 or 53 weeks, so this length
    // covers both.
    std::string special_offer_week_appearance = DVR::WeekFlags(53, 1);
    std::string special_offer_week_theme = AlternatingThemes();
    int special_offer_payer_base_level = 3;
    int special_offer_non_payer_base_level = 1;
    int special_offer_auto_display_popup_hours = 24;
    bool special_offer_uw_enabled = false;

    static std::string AlternatingThemes();
    void Describe(Fields& fields);
};

/// What developers use in place of the remote variables, in the editor environment (config/ABTestParameters).
/// A JSON document that is left empty here is still taken from its remote variable.
class ABTestParameters : public Asset {
public:
    /// The first entry for that feature which is a `T`, or null.
    template <class T = MetaFeatureABTestParameters>
    const T* TryGetMetaFeatureConfig(FeatureId featureId) const {
        for (const auto& entry : meta_features_config) {
            // The cast gives null for a null entry as well as for one of another type, so both are
            // passed over. With a base entry and then a derived one for the same feature, asking
            // for the derived type finds the second, while the default `T` finds the first.
            const T* typed = dynamic_cast<const T*>(entry.get());
            // The list keeps ownership: the pointer is good only while a shared_ptr to that entry
            // lives.
            if (typed && typed->IsFor(featureId)) return typed;
        }
        return nullptr;
    }

    void Describe(Fields& fields) override;

    bool improvedMagnetEnabled = false;
    bool startGamePopupBeforeBoosters = true;
    // These eight booster numbers repeat the initial values of BoostersConfig, such as 30 and 10
    // for lightning. Change both together if an unconfigured editor is to play like a game whose
    // booster document is empty.
    int boosterLightingXp_home = 30;
    int boosterLightingXp_winstreak = 10;
    int boosterChronoTime_home = 30;
    int boosterChronoTime_winstreak = 10;
    int boosterEnlargeDuration = 10;
    int boosterMagnetDuration = 10;
    int boosterCompassDuration = 15;
    int boosterTimeFreezeDuration = 10;
    std::string easeMechanicConfig;
    bool newEaseMechanicEnabled = true;
    bool easeMechanicEnabled = true;
    double easeMechanicCoeff = 0.6;
    double easeMechanicAdditional = 0;
    double easeMechanicCap = 0;
    std::string star_calculation_config;
    bool config_based_star_calculation_enabled = true;
    bool super_black_hole_enabled = true;
    int super_black_hole_level_appearance = 250;
    int super_black_hole_win_streak = 5;
    std::string super_black_hole_config;

    bool persistent_main_scene = false;
    std::string addressablesContentPath;
    int specialItemsInFirst2Levels = 5;
    int minSpecialItemsInLevel = 4;
    int maxSpecialItemsInLevel = 8;
    int soloEventItemsPerLevelCount = 3;
    std::string thematicOverrideConfig;
    // True here but false by default in DVR, so an unconfigured editor and an unconfigured game
    // differ on this switch.
    bool eol_fail_screen_priority_toggle = true;
    int eol_fail_max_screens = 3;
    bool PopupManagerEnabled = false;
    std::string PopupManagerSchedule;
    std::string PopupManagerPopupConfig;
    std::string PopupManagerConfig;
    int PopupManagerViewCounterResetHour = 8;
    std::string updatePromptConfig;
    std::string helpshiftIapSegment;
    int minPlayfabInventorySyncInterval = 600;

    // Starts at 10, against 35 for the remote variable that ABTestManager pairs it with.
    int interstitialsLevelAppearance = 10;
    int interstitialsFrequencyLevelCompleted = 2;
    int interstitialsFrequencyLevelAttempt = 2;
    bool noAdsPackPopupAutomaticOpening = false;
    int beginner_pack_icon_level_appearance = 40;
    bool iapPlacementBannerEnabled = true;
    bool chain_offers_enabled = true;
    int chain_offers_minLevel = 37;
    std::string chain_offers_schedule_config;
    std::string chain_offers_weekly_layout_config;
    std::string chain_offers_config_json;

    bool starTournamentEnabled = true;
    int starTournamentLevelAppearance = 4;
    // 54 flags, one more than the 53 of the other week strings here.
    std::string starTournamentWeekAppearance = DVR::WeekFlags(54, 1);
    // Three entries split by "|", each of three numbers split by "_". A string with one entry,
    // such as "1_7_72" for the classic race, has the same shape without the "|".
    std::string starTournamentStartDateAndDuration = "1_12_48|3_12_24|4_12_48";
    std::string starTournamentDifficultyVariationRule = "3_10";
    bool starTournamentAutomaticReward = true;
    int starTournamentRewardAutomaticGamesRequired = 2;
    int starTournamentNoAutomaticRewardIconDisappears = 2;
    bool ladderEnabled = true;
    int ladderLevelAppearance = 7;
    std::string ladderJson;
    int ladderEarlyWeekDays = 4;
    int ladderResetTimeUTC = 8;
    // The same default as the remote variable, 22; the teams value below matches its own at 21.
    int weeklyLeaderboardLevelAppearance = 22;
    int teamsLevelAppearance = 21;
    bool teamEventEnabled = true;
    int teamEventLevelAppearance = 50;
    std::string teamEventInfos;
    bool teamEventAutomaticRewards = true;
    int teamEventAutomaticRewardGamesRequired = 1;
    int teamEventAutomaticRewardIconDisappears = 5;
    bool classicRaceEnabled = true;
    int classicRaceLevelAppearance = 3;
    std::string classicRaceWeekAppearance = DVR::WeekFlags(53, 1);
    std::string classicRaceStartDateAndDuration = "1_7_72";
    int classicRaceDifficultyVariationStart = 0;
    std::string classicRaceDifficultyVariationRule = "1_3";
    bool classicRaceAutomaticReward = true;
    int classicRaceAutomaticRewardGamesRequired = 0;
    std::string classicRaceStagesConfig;
    std::string classicRaceStageBotsConfig;
    int classicRaceGrantUnlimitedLivesForFirstStage = 0;
    bool race_solo_enabled = true;
    int race_solo_level_appearance = 35;
    std::string race_solo_week_appearance = DVR::WeekFlags(53, 1);
    std::string race_solo_start_date_and_duration = "5_8_72";
    bool race_solo_automatic_reward = false;
    int race_solo_automatic_reward_games_required = 1;
    int race_solo_no_automatic_rewards = -1;
    std::string race_solo_difficulty_variation_and_rewards;
    bool soloEventEnabled = true;
    int soloEventLevelAppearance = 4;
    std::string soloEventWeekAppearance = DVR::WeekFlags(53, 1);
    std::string soloEventStartDateAndDuration = "1_7_72";
    int soloEventDifficultyVariationStart = 1;
    std::string soloEventDifficultyVariationRule = "2_4";
    std::string soloEventProgressionRewardConfigurations;
    bool soloEventAutomaticReward = true;
    int soloEventAutomaticRewardGamesRequired = 2;
    int soloEventNoAutomaticRewardIconDisappears = 1;
    std::string flash_event_bot_selection_criteria = "level";
    std::string flash_event_bot_selection_player_skill = "master";
    bool dailyRewardsEnabled = true;
    int dailyRewardsLevelAppearance = 8;
    bool dailyRewardAutomaticReward = true;
    int dailyRewardAutomaticRewardGamesRequired = 1;
    std::string dailyRewardRewards;
    bool rateUsPopupEnabled = true;
    int rateUsPopupFirstLevelAppearance = 6;
    bool season_pass_enabled = true;
    int season_pass_minLevel = 37;
    int season_pass_lives_bonus = 3;
    std::string season_pass_schedule_config;
    std::string season_pass_Rules_config;
    bool strike_rush_enabled = true;
    int strike_rush_level_appearance = 37;
    int strike_rush_opponents_count = 49;
    // Seven entries, whose first number runs from 1 to 7 while the other two stay at 0 and 24.
    std::string strike_rush_start_date_and_duration = "1_0_24|2_0_24|3_0_24|4_0_24|5_0_24|6_0_24|7_0_24";
    std::string strike_rush_week_appearance = DVR::WeekFlags(53, 1);
    int strike_rush_time_remaining_threshold = 60;
    // Five numbers, 1, 5, 10, 20 and 100, in the form that
    // ABTestManager::GetIntArrayFromUnderscoreSeparatedValues takes.
    std::string strike_rush_multiplier_values = "1_5_10_20_100";
    std::string strike_rush_solo_progression_rewards;
    std::string strike_rush_leaderboard_rewards;
    std::string strike_rush_bots;
    std::string strike_rush_difficulty_tiers;
    bool battle_royale_enabled = true;
    int battle_royale_minLevel = 80;
    // Seven entries as for strike rush, but with 23 as the last number instead of 24.
    std::string battle_royale_start_date_and_duration = "1_0_23|2_0_23|3_0_23|4_0_23|5_0_23|6_0_23|7_0_23";
    std::string battle_royale_week_appearance = DVR::WeekFlags(53, 1);
    int battle_royale_cooldown = 30;
    int battle_royale_coins_shared = 10000;
    std::string battle_royale_bots_config;
    std::string battle_royale_difficulty_tier_modifier;

    int premium_bots_percentage = 20;
    std::string central_bot_config;

    /// This and the next three count in every environment.
    bool forceDisableSocialMeta = false;
    bool useNewBoosters = false;
    // ORed with a debug flag in ABTestManager::UseBonusInCoinLevels: true here turns the bonus on,
    // while false leaves the flag to decide.
    bool useBonusInCoinLevels = false;
    /// Its type belongs to the level's play, which describes it through `DescribeBoostersAlternative`, so that reading
    /// the tunables takes none of its headers. Unfilled, the field is left out and a file that names it is refused.
    AssetRef<BonusListParameters> boostersAlternative;
    // Null is a constant initializer, in place before any static constructor runs, so start-up
    // code in another file can assign the pointer without having it overwritten. One pointer
    // serves all instances.
    static inline void (*DescribeBoostersAlternative)(ABTestParameters& parameters, Fields& fields) = nullptr;

    // The type is qualified because the member has the same name, which hides the type inside the
    // class.
    pitfold::CoinsPerLevelType CoinsPerLevelType;
    // In the editor this alone decides ABTestManager::InterstitialsEnabled; the debug flag and the
    // remote switch are not asked.
    bool interstitialsEnabled = true;
    int noAdsPackLevelAppearance = 10;
    bool adChoicePopupEnabled = true;
    DTOIAPTimedSpecialOffer DTOTimedSpecialOffer;
    IAPPlacementBannerConfigData loseScreenIapPlacementBannerConfig;
    std::string flash_event_config;
    std::string rateUsPopupPostponedAppearance = "1_3_5_7";
    // When filled, this stands in for the whole remote document in the editor. It is parsed once
    // for each manager, so an edit after the first badge lookup shows only once a new manager is
    // made.
    std::string meta_feature_badges_config;
    // Parsed on the first group lookup and then kept, so a later edit needs a new manager too.
    std::string feature_grouping_config;
    // Held by pointer so that entries can be of derived types. Their order counts, since
    // TryGetMetaFeatureConfig returns the first match.
    std::vector<std::shared_ptr<MetaFeatureABTestParameters>> meta_features_config;
};

} // namespace pitfold
