#pragma once

#include "engine/assets/AssetRef.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

class Sprite;

struct SerializableChestTypeSpriteTuple {
    pitfold::ChestType ChestType{};
    AssetRef<pitfold::Sprite> Sprite;

    /// Empty when the list has none for that type.
    static AssetRef<pitfold::Sprite> GetSprite(std::span<const SerializableChestTypeSpriteTuple> list,
                                               pitfold::ChestType type);
    void Describe(Fields& fields);
};

/// The pictures of gift boxes, by type or by tier.
class GiftSpritesContainer : public Asset {
public:
    /// Tiers run from 1 to 4; any other is `NONE`.
    static ChestType GetChestType(int tier);

    /// Empty when there is none.
    AssetRef<Sprite> Get(ChestType type) const { return SerializableChestTypeSpriteTuple::GetSprite(_data, type); }
    AssetRef<Sprite> Get(int tier) const { return Get(GetChestType(tier)); }

    void Describe(Fields& fields) override;

private:
    std::vector<SerializableChestTypeSpriteTuple> _data;
};

} // namespace pitfold
