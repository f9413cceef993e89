#pragma once

#include "engine/assets/Assets.h"
#include "engine/ui/Sprite.h"

namespace pitfold {

/// An icon and its outline, for one id.
struct IAPIconEntry {
    std::string Id;
    AssetRef<Sprite> Icon;
    AssetRef<Sprite> OutlineIcon;

    void Describe(Fields& fields);
};

/// The same, for amounts below `Quantity`.
struct IAPIconEntryWithQuantity : IAPIconEntry {
    int Quantity = 0;

    void Describe(Fields& fields);
};

/// The icons of the shop's packs, by store product id.
class IAPPackIconsContainer : public Asset {
public:
    void Describe(Fields& fields) override;

    const std::vector<IAPIconEntry>& Data() const { return _data; }
    /// These two log a missing icon; the `TryGet` forms do not.
    AssetRef<Sprite> GetIcon(const std::string& id) const;
    AssetRef<Sprite> GetIconOutline(const std::string& id) const;
    bool TryGetIcon(const std::string& id, AssetRef<Sprite>& icon) const;
    bool TryGetIconOutline(const std::string& id, AssetRef<Sprite>& icon) const;

protected:
    const IAPIconEntry* Find(const std::string& id) const;

    std::vector<IAPIconEntry> _data;
};

/// The icons of what packs hold, by item id ("GC", "Compass", "No Ads"), with tiers by amount.
class IAPPackContentItemIconsContainer final : public IAPPackIconsContainer {
public:
    void Describe(Fields& fields) override;

    using IAPPackIconsContainer::GetIcon;
    /// The first tier of that id above the amount; past every tier, the table's last entry.
    AssetRef<Sprite> GetIcon(const std::string& id, int quantity) const;

private:
    /// In ascending order of `Quantity` for each id.
    std::vector<IAPIconEntryWithQuantity> _dataWithQuantity;
};

} // namespace pitfold
