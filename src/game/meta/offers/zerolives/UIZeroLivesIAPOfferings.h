#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class RectTransform;
class UIIAPBase;

/// What the remote configuration offers a player with no lives left.
struct IapOffering {
    std::string available_iap_playfab_id;
    int discount = 0;

    void Describe(Fields& fields);
};

/// The offer inside the no-more-lives popup: the mascot's gift, at a discount. Bought with lives in it, it takes the
/// player on into the level.
class UIZeroLivesIAPOfferings final : public Component {
public:
    void Describe(Fields& fields) override;

    void PopulateUI();
    static std::optional<IapOffering> TryToGetZeroLivesOfferFromConfig();
    void OnPurchaseFinished(bool success);
    void OnPurchaseAnimationsFinished();

private:
    void OnEnable() override;
    void InstantiateOfferingAndSetData(const IapOffering& offering);

    Ref<Node> _offeringsContainer;
    Prefab<UIIAPBase> _giftOfferingTemplate;
    bool _wasPurchaseSuccessful = false;
    bool _displayStartGameScreen = false;
};

} // namespace pitfold
