/*
 * Checks that tooltip styles are completely set up and words what is wrong for a person to read.
 * Each bundle lists its own missing parts, and both its validity and its summary come from that
 * list. The config adds checks across bundles: shared templates, the fallback, repeated keys and
 * registration. Problems are collected, not thrown, so one pass reports them all.
 */
#include "game/tooltips/config/TooltipStyleConfig.h"

#include "core/text/Text.h"
#include "game/tooltips/TooltipStyle.h"

namespace pitfold {

void TooltipStyleBundle::Describe(Fields& fields) {
    fields("_styleKey", StyleKey);
    fields("_tooltipPrefabReference", TooltipPrefabReference);
    fields("_tooltipPrefabReferenceHorizontal", TooltipPrefabReferenceHorizontal);
    fields("_plusSeparatorPrefabReference", PlusSeparatorPrefabReference);
    fields("_textItemPrefabReference", TextItemPrefabReference);
}

// A bundle with just a key and a tooltip template gives "Missing: Plus Separator Prefab Reference,
// Text Item Prefab Reference".
std::string TooltipStyleBundle::GetValidationSummary() const {
    return IsValid() ? "Style key and all AssetReferences assigned and valid"
                     : "Missing: " + Text::Join(", ", MissingParts());
}

// The horizontal template is optional and so isn't listed. IsValid relies on an empty result, so a
// part added here becomes compulsory.
std::vector<std::string> TooltipStyleBundle::MissingParts() const {
    std::vector<std::string> missing;
    if (!HasStyleKey()) missing.emplace_back("Style Key");
    if (!HasTooltipPrefab()) missing.emplace_back("Tooltip Prefab Reference");
    if (!HasPlusSeparatorPrefab()) missing.emplace_back("Plus Separator Prefab Reference");
    if (!HasTextItemPrefab()) missing.emplace_back("Text Item Prefab Reference");
    return missing;
}

void TooltipStyleConfig::Describe(Fields& fields) {
    fields("_sharedRewardItemPrefab", SharedRewardItemPrefab);
    fields("_sharedTooltipRewardsRowPrefab", SharedTooltipRewardsRowPrefab);
    fields("_styleBundles", StyleBundles);
    fields("_fallbackStyleBundle", FallbackStyleBundle);
}

std::vector<std::string> TooltipStyleConfig::ValidateConfiguration() const {
    std::vector<std::string> issues;
    if (!SharedRewardItemPrefab) issues.emplace_back("Shared Reward Item Prefab is not assigned");
    if (!SharedTooltipRewardsRowPrefab) issues.emplace_back("Shared Tooltip Rewards Row Prefab is not assigned");
    // The fallback's key isn't put in the set below, so it may match that of a listed bundle.
    if (!FallbackStyleBundle.Get())
        issues.emplace_back("Fallback Style Bundle is not assigned");
    else if (!FallbackStyleBundle->IsValid())
        issues.push_back("Fallback Style Bundle is invalid: " + FallbackStyleBundle->GetValidationSummary());

    std::set<std::string> seen;
    for (size_t i = 0; i < StyleBundles.size(); ++i) {
        const TooltipStyleBundle* bundle = StyleBundles[i].Get();
        // Later checks need a bundle and a key, so an entry without them gets one message and is
        // skipped.
        if (!bundle || !bundle->HasStyleKey()) {
            issues.push_back(fmt::format("Bundle at index {}: {}", i,
                                         bundle ? "Style key is null or empty" : "Style bundle is null"));
            continue;
        }
        const std::string& key = bundle->StyleKey;
        // insert reports false for a key already seen: keys A, B, A give one message, for index 2.
        // The repeated bundle still goes through the checks below.
        if (!seen.insert(key).second)
            issues.push_back(fmt::format("Duplicate Style Key '{}' found at index {}", key, i));
        if (!bundle->IsValid()) issues.push_back("Style '" + key + "': " + bundle->GetValidationSummary());
        // The registry is read at this moment, so styles must be registered before validation
        // runs.
        if (!TooltipStyleRegistry::IsStyleRegistered(key))
            issues.push_back(
                "Style '" + key +
                "' is not registered in TooltipStyleRegistry. Make sure to register it during initialization.");
    }
    return issues;
}

} // namespace pitfold
