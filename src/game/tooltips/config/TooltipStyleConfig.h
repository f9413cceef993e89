#pragma once

#include "engine/scene/Template.h"

namespace pitfold {

/// The templates that make up one style. The horizontal one is optional.
class TooltipStyleBundle final : public Asset {
public:
    void Describe(Fields& fields) override;

    bool HasStyleKey() const { return !StyleKey.empty(); }
    bool HasTooltipPrefab() const { return bool(TooltipPrefabReference); }
    bool HasTooltipPrefabHorizontal() const { return bool(TooltipPrefabReferenceHorizontal); }
    bool HasPlusSeparatorPrefab() const { return bool(PlusSeparatorPrefabReference); }
    bool HasTextItemPrefab() const { return bool(TextItemPrefabReference); }
    bool IsValid() const { return MissingParts().empty(); }
    std::string GetValidationSummary() const;

    std::string StyleKey;
    Prefab<> TooltipPrefabReference;
    Prefab<> TooltipPrefabReferenceHorizontal;
    Prefab<> PlusSeparatorPrefabReference;
    Prefab<> TextItemPrefabReference;

private:
    std::vector<std::string> MissingParts() const;
};

/// Every style, and the templates that they share.
class TooltipStyleConfig final : public Asset {
public:
    void Describe(Fields& fields) override;
    std::vector<std::string> ValidateConfiguration() const;

    Prefab<> SharedRewardItemPrefab;
    Prefab<> SharedTooltipRewardsRowPrefab;
    std::vector<AssetRef<TooltipStyleBundle>> StyleBundles;
    /// Serves the default style.
    AssetRef<TooltipStyleBundle> FallbackStyleBundle;
};

} // namespace pitfold
