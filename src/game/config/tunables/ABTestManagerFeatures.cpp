// The getters that take a feature.

#include <climits>

#include "core/text/Text.h"
#include "game/config/LevelDifficulty.h"
#include "game/config/tunables/ABTestManagerInternals.h"
#include "game/config/tunables/FeatureSwitches.h"

namespace pitfold {

using namespace tunables;

namespace {

using Entry = MetaFeatureABTestParameters;

constexpr const char* NoWindows = "1_0_0|2_0_0|3_0_0|4_0_0|5_0_0|6_0_0|7_0_0";

template <class T>
T Read(const ABTestParameters& local, FeatureId feature, T Entry::* field, std::string_view suffix,
       std::type_identity_t<T> defaultValue) {
    if (ABTestManager::IsEditorEnvironment())
        if (const Entry* entry = local.TryGetMetaFeatureConfig(feature)) return entry->*field;

    const std::string key = ABTestManager::GetFeatureString(feature) + std::string(suffix);
    if constexpr (std::same_as<T, bool>)
        return DVR::Bool(key, defaultValue);
    else if constexpr (std::same_as<T, int>)
        return DVR::Int(key, defaultValue);
    else
        return DVR::String(key, std::move(defaultValue));
}

} // namespace

std::string ABTestManager::GetFeatureString(FeatureId feature) {
    return StringExtensions::ToSnakeCase(EnumName(feature), true);
}

bool ABTestManager::FeatureEnabled(FeatureId feature) const {
    if (FeatureSwitches::IsMetaFeatureDisabled(feature)) return false;
    return FeatureSwitches::IsMetaFeatureForcedOn(feature) || Read(*LocalParameters, feature, &Entry::enabled, "_ENABLED", false);
}

int ABTestManager::FeatureMinLevel(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::min_level, "_MIN_LEVEL", INT_MAX);
}

bool ABTestManager::FeatureIsPermanent(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::is_permanent, "_IS_PERMANENT", false);
}

int ABTestManager::FeatureCooldown(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::cooldown, "_COOLDOWN", 30);
}

int ABTestManager::FeatureOnboardingDeadline(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::onboarding_deadline, "_ONBOARDING_DEADLINE", 0);
}

bool ABTestManager::FeatureShowBadgeWhenCannotOnboard(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::show_badge_when_cannot_onboard, "_SHOW_BADGE_WHEN_CANNOT_ONBOARD",
                false);
}

bool ABTestManager::FeatureRequiresOnlineConnection(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::requires_online_connection, "_REQUIRES_ONLINE_CONNECTION", false);
}

bool ABTestManager::FeatureAutoClaim(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::auto_claim, "_AUTO_CLAIM", false);
}

int ABTestManager::FeatureAutoClaimLevelGap(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::auto_claim_level_gap, "_AUTO_CLAIM_LEVEL_GAP", 1);
}

int ABTestManager::FeatureAutoHideBadgeLevelGap(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::auto_hide_badge_level_gap, "_AUTO_HIDE_BADGE_LEVEL_GAP", 1);
}

int ABTestManager::FeatureOneShotMode(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::one_shot_mode, "_ONE_SHOT_MODE", 0);
}

bool ABTestManager::FeatureOnboardingTutorial(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::onboarding_tutorial, "_ONBOARDING_TUTORIAL", false);
}

int ABTestManager::FeatureOnboardingMode(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::onboarding_mode, "_ONBOARDING_MODE", 0);
}

std::vector<EventStartDateAndDuration> ABTestManager::FeatureStartDateAndDuration(FeatureId feature) const {
    return Schedule(
        Read(*LocalParameters, feature, &Entry::start_date_and_duration, "_START_DATE_AND_DURATION", NoWindows));
}

std::vector<int> ABTestManager::FeatureWeekAppearance(FeatureId feature) const {
    return Ints(Read(*LocalParameters, feature, &Entry::week_appearance, "_WEEK_APPEARANCE", DVR::WeekFlags(53, 0)));
}

std::string ABTestManager::FeatureAssetVariantLabel(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::asset_variant_label, "_ASSET_VARIANT_LABEL", "Theme-Default");
}

std::map<LevelDifficulty, int> ABTestManager::FeatureItemsAmounts(FeatureId feature) const {
    return ParseItemAmounts(Read(*LocalParameters, feature, &Entry::item_amounts, "_ITEM_AMOUNTS", ""));
}

int ABTestManager::OnlineFeatureFetchTimeoutSeconds(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::fetch_timeout_seconds, "_FETCH_TIMEOUT_SECONDS", 5);
}

int ABTestManager::OnlineFeatureRefetchIntervalMinutes(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::refetch_interval_minutes, "_REFETCH_INTERVAL_MINUTES", 2);
}

int ABTestManager::OnlineFeatureFinishedRefetchIntervalSeconds(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::finished_refetch_interval_seconds,
                "_FINISHED_REFETCH_INTERVAL_SECONDS", 1);
}

int ABTestManager::OnlineFeatureMinTeamMembers(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::min_team_members, "_MIN_TEAM_MEMBERS", 10);
}

std::string ABTestManager::FeatureProgressionSteps(FeatureId feature) const {
    return Read(*LocalParameters, feature, &Entry::progression_steps, "_PROGRESSION_STEPS", "");
}

std::map<LevelDifficulty, int> ABTestManager::ParseItemAmounts(std::string_view text) {
    if (Text::Split(text, '_').size() < 3) return {};
    const std::vector<int> amounts = Ints(text);
    if (amounts.empty()) return {};
    using enum LevelDifficulty;
    return {{Normal, amounts[0]}, {Hard, amounts[1]}, {ExtraHard, amounts[2]}};
}

int ABTestManager::FeatureGroupId(FeatureId feature) const {
    return GroupOf(StringExtensions::ToSnakeCase(EnumName(feature)));
}

int ABTestManager::FeatureGroupId(LegacyFeatureId feature) const {
    return GroupOf(StringExtensions::ToSnakeCase(EnumName(feature)));
}

int ABTestManager::GroupOf(const std::string& featureName) const {
    if (!_cache->FeatureGroups) {
        const std::string text = SelectDocument(LocalParameters->feature_grouping_config, DVR::FeatureGroupingConfig());
        TryRead(text, _cache->FeatureGroups.emplace(), "[ABTestManager] Failed to deserialize feature_grouping_config");
    }
    for (const auto& [group, names] : *_cache->FeatureGroups)
        if (std::ranges::find(names, featureName) != names.end()) return group;
    return 0;
}

MetaFeatureBadgePosition ABTestManager::GetMetaFeatureBadgePosition(FeatureId feature) const {
    return GetMetaFeatureBadgePosition(StringExtensions::ToSnakeCase(EnumName(feature)));
}

MetaFeatureBadgePosition ABTestManager::GetMetaFeatureBadgePosition(const std::string& name) const {
    const std::string& localText = LocalParameters->meta_feature_badges_config;
    const bool useLocal = IsEditorEnvironment() && !localText.empty();
    if (useLocal && !_cache->LocalBadgePositions)
        TryRead(localText, _cache->LocalBadgePositions.emplace(), "Error deserializing meta_feature_badges_config");

    const auto& positions = useLocal ? *_cache->LocalBadgePositions : _cache->BadgePositions;
    if (auto found = positions.find(name); found != positions.end()) return found->second;
    Log::Error("Invalid featureId: {}", name);
    return {};
}

} // namespace pitfold
