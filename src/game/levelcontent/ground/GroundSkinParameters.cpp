/*
 * Maps element ids to the templates of one ground skin, by a linear search through the authored
 * list.
 */
#include "game/levelcontent/ground/GroundSkinParameters.h"

#include "engine/render/Material.h"
#include "game/levelcontent/ground/GroundElement.h"

namespace pitfold {

REGISTER_TYPE(GroundSkinParameters);

void AddressableGroundElement::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Prefab", Prefab);
}

void GroundSkinParameters::Describe(Fields& fields) {
    fields("Id", Id);
    fields("PlayerGlowMaterial", PlayerGlowMaterial);
    fields("Decorations", Decorations);
    fields("_addressableGroundElements", _addressableGroundElements);
}

// The first entry with the id wins, and a missing one gives an unset prefab instead of an error.
Prefab<GroundElement> GroundSkinParameters::GetGroundWithId(std::string_view id) const {
    const auto found = std::ranges::find(_addressableGroundElements, id, &AddressableGroundElement::Id);
    return found == _addressableGroundElements.end() ? Prefab<GroundElement>() : found->Prefab;
}

// Tests for the entry alone: one whose Prefab is unset still counts, though GetGroundWithId then
// returns an unset prefab.
bool GroundSkinParameters::HasGroundWithId(std::string_view id) const {
    return std::ranges::count(_addressableGroundElements, id, &AddressableGroundElement::Id) > 0;
}

} // namespace pitfold
