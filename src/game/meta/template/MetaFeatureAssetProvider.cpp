/*
 * Finds a feature's asset provider by its content labels and makes widgets from the prefabs that
 * it names. The Instantiate methods pass their reference to one of two helpers, which differ in
 * how they treat a missing template or widget. Screens are not made here: `ScreenReference` just
 * hands out the prefab. Whoever asks for a widget has to destroy its node.
 */
#include "game/meta/template/MetaFeatureAssetProvider.h"

#include "game/levelcontent/items/FallingItemList.h"
#include "game/meta/template/ui/IMetaFeatureBadgeWidget.h"
#include "game/meta/template/ui/IMetaFeatureBannerViewModel.h"
#include "game/ui/level/end/UILossWarningBase.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"
#include "game/ui/level/hud/UISpecialItemDisplay.h"

namespace pitfold {

REGISTER_TYPE(MetaFeatureAssetProvider);

namespace {

template <class Widget>
Ref<Widget> InstantiateRequired(const Prefab<>& reference, std::string_view what) {
    const Ref<Node> node = reference.Instantiate();
    const Ref<Widget> widget = node->Get<Widget>();
    if (!widget) {
        // The node exists by now and the caller will get no handle to it, so it is destroyed
        // before the throw; otherwise it would stay behind without an owner.
        node->Destroy();
        throw std::logic_error(fmt::format("The {} \"{}\" has no {}", what, reference.Key(), TypeName(typeid(Widget))));
    }
    return widget;
}

template <class Widget>
Ref<Widget> InstantiateOptional(const Prefab<>& reference, std::string_view what) {
    // An unset reference means that the feature goes without this widget, which is no error, so
    // nothing is logged.
    if (!reference) return {};
    const Ref<Widget> widget = reference.Instantiate()->Get<Widget>();
    if (!widget)
        Log::Error("The instantiated {} does not have the required component of type {}", what,
                   TypeName(typeid(Widget)));
    return widget;
}

} // namespace

std::shared_ptr<MetaFeatureAssetProvider>
MetaFeatureAssetProvider::FindByLabels(const std::vector<std::string>& labels) {
    // This also guards `front()` below, which needs at least one label.
    if (labels.empty()) return nullptr;
    // The first label gives the candidates and each further label removes those that lack it: {a,
    // b, c} and then {b, c, d} leave b and c.
    std::vector<std::string> keys = Assets::KeysWithLabel(labels.front());
    for (const std::string& label : std::span(labels).subspan(1)) {
        const std::vector<std::string> labelled = Assets::KeysWithLabel(label);
        // The binary search relies on sorted keys from `KeysWithLabel`; in an unsorted list it
        // could miss a key and drop a matching provider.
        std::erase_if(keys, [&](const std::string& key) { return !std::ranges::binary_search(labelled, key); });
    }
    // Other assets may carry the same labels, so the type is read from the JSON before anything is
    // loaded. The extension is tested first, which keeps `ReadJson` away from other kinds of
    // content.
    for (const std::string& key : keys)
        if (Assets::ExtensionOf(key) == ".json" && Assets::ReadJson(key)["$type"] == Json("MetaFeatureAssetProvider"))
            return Assets::Load<MetaFeatureAssetProvider>(key);
    return nullptr;
}

void MetaFeatureAssetProvider::Describe(Fields& fields) {
    // All the references are optional, so a provider lists just what its feature uses. A missing
    // badge or banner shows up when it is instantiated, not when the asset is read.
    fields("badge", BadgeReference, Mark::Optional);
    fields("banner", BannerReference, Mark::Optional);
    fields("onboardingScreen", OnboardingScreenReference, Mark::Optional);
    fields("infoScreen", InfoScreenReference, Mark::Optional);
    fields("mainScreen", MainScreenReference, Mark::Optional);
    fields("cooldownScreen", CooldownScreenReference, Mark::Optional);
    fields("finishedScreen", FinishedScreenReference, Mark::Optional);
    fields("rewardScreen", RewardScreenReference, Mark::Optional);
    fields("lossWarningPopupReference", LossWarningPopupReference, Mark::Optional);
    fields("lossWarningInfoItemReference", LossWarningInfoItemReference, Mark::Optional);
    fields("quitLossWarningInfoItemReference", QuitLossWarningInfoItemReference, Mark::Optional);
    fields("specialItemList", SpecialItemList, Mark::Optional);
    fields("SpecialItemUIDisplayReference", SpecialItemUIDisplayReference, Mark::Optional);
}

Ref<IMetaFeatureBadgeWidget> MetaFeatureAssetProvider::InstantiateBadge() const {
    return InstantiateRequired<IMetaFeatureBadgeWidget>(BadgeReference, "badge");
}

Ref<IMetaFeatureBannerWidget> MetaFeatureAssetProvider::InstantiateBanner() const {
    return InstantiateRequired<IMetaFeatureBannerWidget>(BannerReference, "banner");
}

Ref<UILossWarningBase> MetaFeatureAssetProvider::InstantiateLossWarningPopup() const {
    return InstantiateOptional<UILossWarningBase>(LossWarningPopupReference, "loss warning popup");
}

Ref<UILossWarningInfoItemBase> MetaFeatureAssetProvider::InstantiateLossWarningInfoItem() const {
    return InstantiateOptional<UILossWarningInfoItemBase>(LossWarningInfoItemReference, "loss warning item info");
}

Ref<UILossWarningInfoItemBase> MetaFeatureAssetProvider::InstantiateQuitLossWarningInfoItem() const {
    return InstantiateOptional<UILossWarningInfoItemBase>(QuitLossWarningInfoItemReference,
                                                          "quit loss warning item info");
}

// The result refers to a member, so it is valid only as long as the provider lives.
const Prefab<>& MetaFeatureAssetProvider::ScreenReference(MetaFeatureScreenKind kind) const {
    switch (kind) {
    case MetaFeatureScreenKind::Onboarding: return OnboardingScreenReference;
    case MetaFeatureScreenKind::Info: return InfoScreenReference;
    case MetaFeatureScreenKind::Main: return MainScreenReference;
    case MetaFeatureScreenKind::Cooldown: return CooldownScreenReference;
    case MetaFeatureScreenKind::Finished: return FinishedScreenReference;
    case MetaFeatureScreenKind::Reward: return RewardScreenReference;
    }
    throw std::out_of_range("No such screen");
}

} // namespace pitfold
