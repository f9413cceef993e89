/*
 * Reads a feature's tunables by joining the feature's name to a fixed suffix and asking for the
 * value under that key, with a default for a key that has none. The getters differ in the field,
 * suffix and default they hand to Read, which chooses between the local entry and the remote
 * value. Schedules, week flags and item amounts arrive as text and are parsed afterwards, so their
 * defaults are texts as well. Nothing is kept between calls: a getter reads its value anew each
 * time.
 */
#include "game/meta/template/MetaFeatureTunables.h"

#include <climits>

#include "core/text/Text.h"
#include "game/config/LevelDifficulty.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/util/StringExtensions.h"
#include "game/util/schedule/EventStartDateAndDuration.h"

namespace pitfold::MetaFeatureTunables {
namespace {

using Entry = MetaFeatureABTestParameters;

// The schedule text for a feature that has none set. It has the shape of a real one, entries
// parted by bars, so it goes through the same parser as a set value.
constexpr const char* NoWindows = "1_0_0|2_0_0|3_0_0|4_0_0|5_0_0|6_0_0|7_0_0";

// T is deduced from the field alone: type_identity_t keeps the default out of the deduction, so a
// plain literal can be given for a std::string field without a clash of types.
template <class T>
T Read(const ABTestManager& tunables, FeatureId feature, T Entry::* field, std::string_view suffix,
       std::type_identity_t<T> defaultValue) {
    // In the editor a local entry wins outright: its field is returned as it stands and
    // defaultValue plays no part. A feature without an entry goes on to the remote value.
    if (ABTestManager::IsEditorEnvironment())
        if (const Entry* entry = tunables.LocalParameters->TryGetMetaFeatureConfig(feature)) return entry->*field;

    // The suffix is part of the remote key, so changing one here without changing the remote side
    // makes the getter fall back to its default.
    const std::string key = GetFeatureString(feature) + std::string(suffix);
    // The branch is picked at compile time by the field's type; whatever is neither bool nor int
    // is read as a string.
    if constexpr (std::same_as<T, bool>)
        return DVR::Bool(key, defaultValue);
    else if constexpr (std::same_as<T, int>)
        return DVR::Int(key, defaultValue);
    else
        return DVR::String(key, std::move(defaultValue));
}

std::vector<int> Ints(std::string_view text) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(text);
}

} // namespace

std::string GetFeatureString(FeatureId feature) {
    return StringExtensions::ToSnakeCase(EnumName(feature), true);
}

bool FeatureEnabled(const ABTestManager& tunables, FeatureId feature) {
    // The disabling switch is asked first, so a feature that is both disabled and forced on stays
    // off. Forcing on skips the tunable altogether.
    if (FeatureSwitches::IsMetaFeatureDisabled(feature)) return false;
    return FeatureSwitches::IsMetaFeatureForcedOn(feature) ||
           Read(tunables, feature, &Entry::enabled, "_ENABLED", false);
}

int FeatureMinLevel(const ABTestManager& tunables, FeatureId feature) {
    // Without a value the minimum is the largest int, which no real level number reaches, so a
    // missing key keeps a feature out of reach instead of opening it from the first level.
    return Read(tunables, feature, &Entry::min_level, "_MIN_LEVEL", INT_MAX);
}

bool FeatureIsPermanent(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::is_permanent, "_IS_PERMANENT", false);
}

int FeatureCooldown(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::cooldown, "_COOLDOWN", 30);
}

int FeatureOnboardingDeadline(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::onboarding_deadline, "_ONBOARDING_DEADLINE", 0);
}

bool FeatureShowBadgeWhenCannotOnboard(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::show_badge_when_cannot_onboard, "_SHOW_BADGE_WHEN_CANNOT_ONBOARD", false);
}

bool FeatureRequiresOnlineConnection(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::requires_online_connection, "_REQUIRES_ONLINE_CONNECTION", false);
}

bool FeatureAutoClaim(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::auto_claim, "_AUTO_CLAIM", false);
}

int FeatureAutoClaimLevelGap(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::auto_claim_level_gap, "_AUTO_CLAIM_LEVEL_GAP", 1);
}

int FeatureAutoHideBadgeLevelGap(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::auto_hide_badge_level_gap, "_AUTO_HIDE_BADGE_LEVEL_GAP", 1);
}

int FeatureOneShotMode(const ABTestManager& tunables, FeatureId feature) {
    // The number follows the flags of MetaFeatureConfigOneShotMode: 1 is Failed, 2 is Won, and 1 +
    // 2 = 3 is both.
    return Read(tunables, feature, &Entry::one_shot_mode, "_ONE_SHOT_MODE", 0);
}

bool FeatureOnboardingTutorial(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::onboarding_tutorial, "_ONBOARDING_TUTORIAL", false);
}

int FeatureOnboardingMode(const ABTestManager& tunables, FeatureId feature) {
    // The default 0 is the number of Manual. The value is passed on without a range check.
    return Read(tunables, feature, &Entry::onboarding_mode, "_ONBOARDING_MODE", 0);
}

std::vector<EventStartDateAndDuration> FeatureStartDateAndDuration(const ABTestManager& tunables, FeatureId feature) {
    return EventStartDateAndDurationHelper::ReadStartDatesAndDurations(
        Read(tunables, feature, &Entry::start_date_and_duration, "_START_DATE_AND_DURATION", NoWindows));
}

std::vector<int> FeatureWeekAppearance(const ABTestManager& tunables, FeatureId feature) {
    return Ints(Read(tunables, feature, &Entry::week_appearance, "_WEEK_APPEARANCE", DVR::WeekFlags(53, 0)));
}

std::string FeatureAssetVariantLabel(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::asset_variant_label, "_ASSET_VARIANT_LABEL", "Theme-Default");
}

std::map<LevelDifficulty, int> FeatureItemsAmounts(const ABTestManager& tunables, FeatureId feature) {
    return ParseItemAmounts(Read(tunables, feature, &Entry::item_amounts, "_ITEM_AMOUNTS", ""));
}

int OnlineFeatureFetchTimeoutSeconds(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::fetch_timeout_seconds, "_FETCH_TIMEOUT_SECONDS", 5);
}

int OnlineFeatureRefetchIntervalMinutes(const ABTestManager& tunables, FeatureId feature) {
    // Mind the units: this interval is in minutes, while the one for a finished event and the
    // fetch timeout are in seconds.
    return Read(tunables, feature, &Entry::refetch_interval_minutes, "_REFETCH_INTERVAL_MINUTES", 2);
}

int OnlineFeatureFinishedRefetchIntervalSeconds(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::finished_refetch_interval_seconds, "_FINISHED_REFETCH_INTERVAL_SECONDS", 1);
}

int OnlineFeatureMinTeamMembers(const ABTestManager& tunables, FeatureId feature) {
    return Read(tunables, feature, &Entry::min_team_members, "_MIN_TEAM_MEMBERS", 10);
}

std::string ProgressionSteps(const ABTestManager& tunables, FeatureId feature) {
    // The raw text, which FeatureMilestones parses as JSON; the empty default makes it skip the
    // parsing and give no milestones.
    return Read(tunables, feature, &Entry::progression_steps, "_PROGRESSION_STEPS", "");
}

// The position decides the difficulty: "3_5_8" gives 3 for Normal, 5 for Hard and 8 for ExtraHard.
// Numbers after the third are ignored, and "3_5" gives an empty map.
std::map<LevelDifficulty, int> ParseItemAmounts(std::string_view text) {
    if (Text::Split(text, '_').size() < 3) return {};
    const std::vector<int> amounts = Ints(text);
    // Three parts need not be three numbers, so an empty result of the parsing is caught here
    // before it is indexed.
    if (amounts.empty()) return {};
    using enum LevelDifficulty;
    return {{Normal, amounts[0]}, {Hard, amounts[1]}, {ExtraHard, amounts[2]}};
}

} // namespace pitfold::MetaFeatureTunables
