#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Template.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

namespace pitfold {

class ChainOffersViewModel;
class UIChainOfferBadgeIconDirectory;
class UITimer;

/// The chain offers' button on the home screen: the week's icon and the time left. It hides once the window is over.
class UIChainOfferBadge final : public UILegacyFeatureBadge {
public:
    /// Whoever opens the screen from the badge listens here.
    static inline Event<> OnChainOffersBadgeClicked;

    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<ChainOffersViewModel> viewModel);
    void RefreshVisualState();
    void Click();
    MetaFeatureBadgePosition Position() const override;
    void Init() override;

private:
    void OnEnable() override;
    void OnDestroy() override;
    void SetIcon(const Prefab<>& iconReference);
    void ClearIcon();

    Ref<Node> iconParent;
    Ref<UITimer> uiTimer;
    AssetRef<UIChainOfferBadgeIconDirectory> iconDirectory;
    std::shared_ptr<ChainOffersViewModel> _viewModel;
    Ref<Node> _currentIcon;
};

} // namespace pitfold
