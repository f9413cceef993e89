#pragma once

#include "content/builder/Footprint.h"
#include "content/builder/ItemCatalog.h"
#include "game/progression/layout/LevelRecords.h"

namespace pitfold {

/// One item where a plan put it. Other items are named by their place in the arrangement.
struct PlacedItem {
    const ItemKind* Kind = nullptr;
    Footprint Base;
    /// Of its foot.
    float Height = 0;
    /// The path of its motif in the plan, for messages: "3.1".
    std::string Motif;
    /// The highest level among the item and what it rests on: nothing falls before its support does.
    int LevelNeeded = 0;

    /// A track for others to ride: it lies flat, and is in nobody's way.
    bool IsTrack = false;
    const ItemKind* Container = nullptr;
    std::optional<size_t> JointedTo;
    std::optional<size_t> RidesOn;
    float RidePercent = 0;
    std::optional<size_t> Block;
    /// Whether its string is tall.
    std::optional<bool> Balloon;
    std::vector<LevelItemExtraData> Extra;

    Vec3 Position() const { return {Base.Center.x, Height, Base.Center.y}; }
    /// The height of the foot of `above` when it rests on this item.
    float RestingHeightOf(const PlacedItem& above) const;
    /// "Apple of motif 3 at (1.5, 4)"
    std::string Describe() const;
};

/// The items of a level, with a grid to find neighbours by.
class Arrangement {
public:
    const std::vector<PlacedItem>& Items() const { return _items; }
    size_t Add(PlacedItem item);
    /// In order, the items whose footprints come within `gap` of this one, at any height.
    std::vector<size_t> Near(const Footprint& footprint, float gap = 0) const;
    /// Of the ground that the items cover, with the origin.
    Rect Extent() const;

    /// The anchors of blocks.
    std::vector<Vec2> Blocks;

private:
    std::vector<PlacedItem> _items;
    std::map<std::pair<int, int>, std::vector<size_t>> _cells;
};

} // namespace pitfold
