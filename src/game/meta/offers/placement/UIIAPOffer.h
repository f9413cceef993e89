#pragma once

#include "engine/scene/Component.h"
#include "game/meta/offers/placement/UI_IAPPlacementBanner.h"
#include "game/ui/level/end/IEndOfLevelOffer.h"

namespace pitfold {

/// What the loss screens' banner showed, and what was tapped and bought on it, for the level's end report.
struct IAPPlacementAnalyticData {
    int eol_banner_version = 0;
    std::string eol_banner_presented_product;
    int eol_banner_click = 0;
    std::optional<std::string> eol_banner_product_click;
    int eol_banner_transaction_completed = 0;

    Json ToDictionary() const;
};

/// The loss screens' offer banner: filled at the start of each loss, shown again on the later warnings, hidden once
/// something was bought from it.
class UIIAPOffer final : public Component, public IEndOfLevelOffer {
public:
    void Describe(Fields& fields) override;

    void Initialize();
    void Activate();
    void Deactivate() override;
    void RefreshBanner(const Ref<UIEndOfLevelScreenBase>& screen) override;
    Ref<UI_IAPPlacementBanner> UIIAPPlacementBanner() const { return _uiIAPPlacementBanner; }
    Json DataToDictionary() const override;

private:
    void OnEnable() override;
    void OnPlacementConfigured(const std::shared_ptr<IAPPlacement>& placement);
    void OnClickOffer(const std::string& offerId);
    void OnPurchase(bool isSuccess, const std::string& productId);

    Ref<UI_IAPPlacementBanner> _uiIAPPlacementBanner;
    AssetRef<IAPRegistry> _registry;
    std::vector<IAPPlacementAnalyticData> _data;
    bool _offerPurchased = false;
    bool _bannerInitialized = false;
};

} // namespace pitfold
