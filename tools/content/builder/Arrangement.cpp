/*
 * Keeps placed items in one list and files their indices under the ground cells they cover, so
 * that a neighbour search tests just the footprints filed nearby. An index names an item for good,
 * as items are appended and never moved or removed.
 */
#include "content/builder/Arrangement.h"

namespace pitfold {
namespace {

constexpr float CellSize = 2;

// Floor, unlike truncation, keeps cells even across zero. A center of 3 with a reach of 1.5 gives
// cells 0 to 2 on an axis.
void ForEachCell(Vec2 center, float reach, const std::function<void(std::pair<int, int>)>& visit) {
    const Vec2Int min = glm::floor((center - reach) / CellSize);
    const Vec2Int max = glm::floor((center + reach) / CellSize);
    for (int x = min.x; x <= max.x; ++x)
        for (int z = min.y; z <= max.y; ++z)
            visit({x, z});
}

} // namespace

float PlacedItem::RestingHeightOf(const PlacedItem& above) const {
    if (Kind->Outline != ItemOutline::Ball || above.Kind->Outline != ItemOutline::Ball) return Height + Kind->Size.y;
    const float apart = Base.Reach() + above.Base.Reach();
    // With reaches of 1 and centers 1.2 apart, the rise is sqrt(4 - 1.44) = 1.6. The max keeps the
    // root real when the balls are too far apart to touch.
    const float rise = std::sqrt(std::max(0.0f, apart * apart - Math::SquaredLength(Base.Center - above.Base.Center)));
    return Height + Base.Reach() + rise - above.Base.Reach();
}

std::string PlacedItem::Describe() const {
    return fmt::format("{} of motif {} at ({:.1f}, {:.1f})", Kind->Id, Motif, Base.Center.x, Base.Center.y);
}

size_t Arrangement::Add(PlacedItem item) {
    if (!item.IsTrack)
        ForEachCell(item.Base.Center, item.Base.Reach(), [&](auto cell) { _cells[cell].push_back(_items.size()); });
    _items.push_back(std::move(item));
    return _items.size() - 1;
}

std::vector<size_t> Arrangement::Near(const Footprint& footprint, float gap) const {
    std::vector<size_t> found;
    ForEachCell(footprint.Center, footprint.Reach() + gap, [&](auto cell) {
        const auto inCell = _cells.find(cell);
        if (inCell == _cells.end()) return;
        for (size_t index : inCell->second)
            if (footprint.Touches(_items[index].Base, gap)) found.push_back(index);
    });
    // An item spanning several cells is found once in each; sorting brings the repeats together
    // for unique.
    std::ranges::sort(found);
    found.erase(std::ranges::unique(found).begin(), found.end());
    return found;
}

Rect Arrangement::Extent() const {
    Vec2 min, max;
    for (const PlacedItem& item : _items) {
        min = glm::min(min, item.Base.Center - item.Base.Reach());
        max = glm::max(max, item.Base.Center + item.Base.Reach());
    }
    return Rect::FromMinMax(min, max);
}

} // namespace pitfold
