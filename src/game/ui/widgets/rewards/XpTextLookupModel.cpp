/*
 * Looks up sprites by number in a map that is built from the serialized entries after each read.
 */
#include "game/ui/widgets/rewards/XpTextLookupModel.h"

#include "engine/ui/Sprite.h"

namespace pitfold {

REGISTER_TYPE(XpTextLookupModel);

void XpTextLookupModel::XpSpriteEntry::Describe(Fields& fields) {
    fields("Value", Value);
    fields("Sprite", Sprite);
}

void XpTextLookupModel::Describe(Fields& fields) {
    fields("_entries", _entries);
}

void XpTextLookupModel::OnAfterRead() {
    // Cleared so that a second read leaves no stale values. When a value occurs twice, the later
    // entry wins.
    _lookup.clear();
    for (const XpSpriteEntry& entry : _entries)
        _lookup[entry.Value] = entry.Sprite;
}

bool XpTextLookupModel::GetSprite(int value, AssetRef<Sprite>& sprite) const {
    if (FindSprite(value, sprite)) return true;
    Log::Warning("XpTextLookupModel: Value {} not found, using unbaked fallback", value);
    return false;
}

// On a miss the caller's sprite is left untouched, so only the result tells whether it was set.
bool XpTextLookupModel::FindSprite(int value, AssetRef<Sprite>& sprite) const {
    const auto found = _lookup.find(value);
    if (found == _lookup.end()) return false;
    sprite = found->second;
    return true;
}

} // namespace pitfold
