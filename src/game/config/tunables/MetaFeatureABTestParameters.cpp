/*
 * Matches a set of editor values to its feature and lists the keys under which the values are
 * kept. Both classes are registered as types, and the team battle's description builds on the
 * common one.
 */
#include "game/config/tunables/MetaFeatureABTestParameters.h"

#include "game/util/StringExtensions.h"

namespace pitfold {

REGISTER_TYPE(MetaFeatureABTestParameters);
REGISTER_TYPE(TeamBattleTestParameters);

// Both sides pass through the same conversion, so the spelling of the stored id does not matter:
// "team_battle" becomes "TeamBattle", which is also what the enum's name gives.
bool MetaFeatureABTestParameters::IsFor(FeatureId feature) const {
    return StringExtensions::ToPascalCase(featureId) == StringExtensions::ToPascalCase(EnumName(feature));
}

void MetaFeatureABTestParameters::Describe(Fields& fields) {
    fields("featureId", featureId);
    fields("enabled", enabled);
    fields("is_permanent", is_permanent);
    fields("min_level", min_level);
    fields("cooldown", cooldown);
    fields("onboarding_deadline", onboarding_deadline);
    fields("auto_claim", auto_claim);
    fields("auto_claim_level_gap", auto_claim_level_gap);
    fields("auto_hide_badge_level_gap", auto_hide_badge_level_gap);
    fields("one_shot_mode", one_shot_mode);
    fields("onboarding_mode", onboarding_mode);
    fields("onboarding_tutorial", onboarding_tutorial);
    fields("show_badge_when_cannot_onboard", show_badge_when_cannot_onboard);
    fields("requires_online_connection", requires_online_connection);
    fields("start_date_and_duration", start_date_and_duration);
    fields("week_appearance", week_appearance);
    fields("asset_variant_label", asset_variant_label);
    fields("item_amounts", item_amounts);
    fields("progression_steps", progression_steps);
    fields("fetch_timeout_seconds", fetch_timeout_seconds);
    fields("refetch_interval_minutes", refetch_interval_minutes);
    fields("finished_refetch_interval_seconds", finished_refetch_interval_seconds);
    fields("min_team_members", min_team_members);
}

void TeamBattleTestParameters::Describe(Fields& fields) {
    // The common fields have to be described here too, since this override replaces the base's.
    // Without the call `featureId` would keep its empty default and `IsFor` could not recognise
    // the feature.
    MetaFeatureABTestParameters::Describe(fields);
    fields("leaderboard_config", leaderboard_config);
    fields("team_leaderboard_config", team_leaderboard_config);
}

} // namespace pitfold
