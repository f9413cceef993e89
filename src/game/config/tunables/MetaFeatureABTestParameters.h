/*
 * Holds the values that a template feature is tuned with, each with a default that stands until
 * something else is read. `IsFor` tells which feature an object belongs to, and a feature that
 * needs more values derives from the common class and extends `Describe`.
 */
#pragma once

#include "game/config/tunables/DVR.h"
#include "game/config/tunables/FeatureId.h"

namespace pitfold {

/// The editor's values for one feature that is built on the feature template.
class MetaFeatureABTestParameters : public Described {
public:
    /// "team_battle" and "TeamBattle" name the same feature.
    bool IsFor(FeatureId feature) const;

    void Describe(Fields& fields) override;

    // Free text rather than a `FeatureId`, so it is compared through `IsFor` and not directly.
    std::string featureId;
    bool enabled = true;
    bool is_permanent = false;
    int min_level = 10;
    int cooldown = 30;
    int onboarding_deadline = 0;
    bool auto_claim = false;
    int auto_claim_level_gap = 1;
    int auto_hide_badge_level_gap = 1;
    int one_shot_mode = 0;
    int onboarding_mode = 0;
    bool onboarding_tutorial = false;
    bool show_badge_when_cannot_onboard = false;
    bool requires_online_connection = false;
    std::string start_date_and_duration = "1_0_23|2_0_23|3_0_23|4_0_23|5_0_23|6_0_23|7_0_23";
    std::string week_appearance = DVR::WeekFlags(53, 1);
    std::string asset_variant_label = "Theme-Default";
    std::string item_amounts;
    std::string progression_steps;

    int fetch_timeout_seconds = 5;
    int refetch_interval_minutes = 2;
    int finished_refetch_interval_seconds = 1;
    int min_team_members = 10;
};

// Adds the two leaderboard texts, which are kept as plain strings and not parsed here.
class TeamBattleTestParameters : public MetaFeatureABTestParameters {
public:
    void Describe(Fields& fields) override;

    std::string leaderboard_config;
    std::string team_leaderboard_config;
};

} // namespace pitfold
