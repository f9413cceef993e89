/*
 * Finds the picture of a gift box by a linear search through a described list, a tier being turned
 * into its chest type first.
 */
#include "game/meta/shared/GiftSpritesContainer.h"

#include "engine/ui/Sprite.h"
#include "game/config/ChestType.h"

namespace pitfold {

REGISTER_TYPE(GiftSpritesContainer);

void SerializableChestTypeSpriteTuple::Describe(Fields& fields) {
    fields("ChestType", ChestType);
    fields("Sprite", Sprite);
}

AssetRef<Sprite> SerializableChestTypeSpriteTuple::GetSprite(std::span<const SerializableChestTypeSpriteTuple> list,
                                                             pitfold::ChestType type) {
    // The first match wins, so a second entry of the same type is never used.
    const auto found = std::ranges::find(list, type, &SerializableChestTypeSpriteTuple::ChestType);
    return found == list.end() ? nullptr : found->Sprite;
}

void GiftSpritesContainer::Describe(Fields& fields) {
    fields("_data", _data);
}

ChestType GiftSpritesContainer::GetChestType(int tier) {
    // Tier 3 gives `GIFT_TIER_1` + 2, so the four tier values must stay consecutive and in order
    // in the enum.
    return tier >= 1 && tier <= 4 ? ChestType(int(ChestType::GIFT_TIER_1) + tier - 1) : ChestType::NONE;
}

} // namespace pitfold
