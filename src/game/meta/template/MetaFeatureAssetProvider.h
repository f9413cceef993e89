#pragma once

#include "engine/scene/Template.h"
#include "game/meta/template/ui/MetaFeatureScreenViewModel.h"

namespace pitfold {

class FallingItemList;
class IMetaFeatureBadgeWidget;
class IMetaFeatureBannerWidget;
class UILossWarningBase;
class UILossWarningInfoItemBase;
class UISpecialItemDisplay;

/// Where a feature's look comes from: its badge, banner, screens, loss warnings and special items. Content labels
/// it with "Meta-" and the feature's name, and with a variant such as "Theme-Default"; the controller finds it by
/// both.
class MetaFeatureAssetProvider final : public Asset {
public:
    /// The first provider that carries every label; null when there is none.
    static std::shared_ptr<MetaFeatureAssetProvider> FindByLabels(const std::vector<std::string>& labels);

    void Describe(Fields& fields) override;

    /// These throw when the template cannot be made, or lacks its widget.
    Ref<IMetaFeatureBadgeWidget> InstantiateBadge() const;
    Ref<IMetaFeatureBannerWidget> InstantiateBanner() const;
    /// These give null when the provider names no template, and log an error when it lacks its widget.
    Ref<UILossWarningBase> InstantiateLossWarningPopup() const;
    Ref<UILossWarningInfoItemBase> InstantiateLossWarningInfoItem() const;
    Ref<UILossWarningInfoItemBase> InstantiateQuitLossWarningInfoItem() const;
    /// The template of one of the feature's screens; empty when it has none.
    const Prefab<>& ScreenReference(MetaFeatureScreenKind kind) const;

    Prefab<> BadgeReference;
    Prefab<> BannerReference;
    Prefab<> OnboardingScreenReference;
    Prefab<> InfoScreenReference;
    Prefab<> MainScreenReference;
    Prefab<> CooldownScreenReference;
    Prefab<> FinishedScreenReference;
    Prefab<> RewardScreenReference;
    Prefab<> LossWarningPopupReference;
    Prefab<> LossWarningInfoItemReference;
    Prefab<> QuitLossWarningInfoItemReference;
    AssetRef<FallingItemList> SpecialItemList;
    Prefab<UISpecialItemDisplay> SpecialItemUIDisplayReference;
};

} // namespace pitfold
