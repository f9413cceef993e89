// The getters of the features' groups and of their badges' places.

#include "game/config/tunables/ABTestManagerInternals.h"

namespace pitfold {

using namespace tunables;

int ABTestManager::FeatureGroupId(FeatureId feature) const {
    return GroupOf(StringExtensions::ToSnakeCase(EnumName(feature)));
}

int ABTestManager::FeatureGroupId(LegacyFeatureId feature) const {
    return GroupOf(StringExtensions::ToSnakeCase(EnumName(feature)));
}

int ABTestManager::GroupOf(const std::string& featureName) const {
    // Parsed once for each manager, so a remote change after the first call is not seen. The
    // emplace fills the optional before the read, so text that fails to parse is not tried and
    // logged again on later calls.
    if (!_cache->FeatureGroups) {
        const std::string text = SelectDocument(LocalParameters->feature_grouping_config, DVR::FeatureGroupingConfig());
        TryRead(text, _cache->FeatureGroups.emplace(), "[ABTestManager] Failed to deserialize feature_grouping_config");
    }
    // A name listed in two groups gets the one that comes first in the map's order.
    for (const auto& [group, names] : *_cache->FeatureGroups)
        if (std::ranges::find(names, featureName) != names.end()) return group;
    return 0;
}

MetaFeatureBadgePosition
ABTestManager::GetMetaFeatureBadgePosition(FeatureId feature, std::optional<MetaFeatureBadgePosition> fallback) const {
    return GetMetaFeatureBadgePosition(StringExtensions::ToSnakeCase(EnumName(feature)), fallback);
}

MetaFeatureBadgePosition
ABTestManager::GetMetaFeatureBadgePosition(const std::string& name,
                                           std::optional<MetaFeatureBadgePosition> fallback) const {
    const std::string& localText = LocalParameters->meta_feature_badges_config;
    // In the editor a local document that is not empty replaces the remote one whole: a name it
    // lacks goes to the fallback, not to the remote row.
    const bool useLocal = IsEditorEnvironment() && !localText.empty();
    if (useLocal && !_cache->LocalBadgePositions)
        TryRead(localText, _cache->LocalBadgePositions.emplace(), "Error deserializing meta_feature_badges_config");

    // Both sides are maps of the same type, so the reference binds to the cached one without a
    // copy.
    const auto& positions = useLocal ? *_cache->LocalBadgePositions : _cache->BadgePositions;
    if (auto found = positions.find(name); found != positions.end()) return found->second;
    if (fallback) return *fallback;
    Log::Error("Invalid featureId: {}", name);
    return {};
}

} // namespace pitfold
