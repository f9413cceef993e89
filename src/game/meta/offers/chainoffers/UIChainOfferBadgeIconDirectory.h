#pragma once

#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "game/meta/offers/chainoffers/ChainOffersConfig.h"

namespace pitfold {

struct ChainOfferIconByLayout {
    void Describe(Fields& fields);

    ChainOfferLayoutType layoutType = ChainOfferLayoutType::JungleTreasure;
    /// What the badge puts on its disc.
    Prefab<> icon;
};

/// The home badge's icon for each layout.
class UIChainOfferBadgeIconDirectory final : public Asset {
public:
    void Describe(Fields& fields) override;

    /// The first entry of the layout; nothing without one.
    std::optional<Prefab<>> GetIconByLayout(ChainOfferLayoutType layoutType) const;

    std::vector<ChainOfferIconByLayout> iconConfig;
};

} // namespace pitfold
