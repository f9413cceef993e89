/*
 * Looks up shop icons by id in tables held by assets. The lookups by id alone share one linear
 * search, Find, and differ in whether a miss is logged; the lookup by quantity has its own table
 * of tiers.
 */
#include "game/meta/offers/shop/IAPIconCatalogues.h"

#include "core/Log.h"

namespace pitfold {

REGISTER_TYPE(IAPPackIconsContainer);
REGISTER_TYPE(IAPPackContentItemIconsContainer);

void IAPIconEntry::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Icon", Icon);
    fields("OutlineIcon", OutlineIcon);
}

void IAPIconEntryWithQuantity::Describe(Fields& fields) {
    IAPIconEntry::Describe(fields);
    fields("Quantity", Quantity);
}

void IAPPackIconsContainer::Describe(Fields& fields) {
    fields("data", _data);
}

const IAPIconEntry* IAPPackIconsContainer::Find(const std::string& id) const {
    // With duplicate ids the first entry wins. The pointer returned leads into the table itself,
    // so it holds only while the table is unchanged.
    const auto found = std::ranges::find(_data, id, &IAPIconEntry::Id);
    return found == _data.end() ? nullptr : &*found;
}

AssetRef<Sprite> IAPPackIconsContainer::GetIcon(const std::string& id) const {
    if (const IAPIconEntry* entry = Find(id)) return entry->Icon;
    Log::Error("Could not find icon for item \"{}\".", id);
    return {};
}

AssetRef<Sprite> IAPPackIconsContainer::GetIconOutline(const std::string& id) const {
    if (const IAPIconEntry* entry = Find(id)) return entry->OutlineIcon;
    Log::Error("Could not find icon outline for item \"{}\".", id);
    return {};
}

bool IAPPackIconsContainer::TryGetIcon(const std::string& id, AssetRef<Sprite>& icon) const {
    const IAPIconEntry* entry = Find(id);
    // The output is always overwritten, and left empty on a miss. An entry whose icon is unset
    // also gives false.
    icon = entry ? entry->Icon : AssetRef<Sprite>();
    return bool(icon);
}

bool IAPPackIconsContainer::TryGetIconOutline(const std::string& id, AssetRef<Sprite>& icon) const {
    const IAPIconEntry* entry = Find(id);
    icon = entry ? entry->OutlineIcon : AssetRef<Sprite>();
    return bool(icon);
}

void IAPPackContentItemIconsContainer::Describe(Fields& fields) {
    IAPPackIconsContainer::Describe(fields);
    fields("dataWithQuantity", _dataWithQuantity);
}

AssetRef<Sprite> IAPPackContentItemIconsContainer::GetIcon(const std::string& id, int quantity) const {
    // The limit is exclusive. If the table holds just tiers 100 and 500 for "GC", 99 takes the
    // first, 100 the second, and 500 falls through to the last entry. Unsorted tiers would let a
    // higher one hide a lower.
    for (const IAPIconEntryWithQuantity& entry : _dataWithQuantity)
        if (entry.Id == id && entry.Quantity > quantity) return entry.Icon;
    return _dataWithQuantity.empty() ? AssetRef<Sprite>() : _dataWithQuantity.back().Icon;
}

} // namespace pitfold
