/*
 * Looks up ready-made grounds by id, with a default to fall back on.
 */
#include "game/levelcontent/ground/GroundShapePresetList.h"

namespace pitfold {

REGISTER_TYPE(GroundShapePresetList);

void GroundShapePresetParameters::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Json", Json);
    fields("EditorJson", EditorJson);
}

void GroundShapePresetList::Describe(Fields& fields) {
    fields("DefaultPreset", DefaultPreset);
    fields("Presets", Presets);
}

// The first of several equal ids wins. The pointer leads into this asset, so it does not outlive
// the asset or a change to Presets.
const GroundShapePresetParameters* GroundShapePresetList::FindWithId(std::string_view id) const {
    const auto found = std::ranges::find(Presets, id, &GroundShapePresetParameters::Id);
    if (found != Presets.end()) return &*found;
    return DefaultPreset ? &*DefaultPreset : nullptr;
}

} // namespace pitfold
