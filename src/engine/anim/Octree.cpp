/*
 * Stores numbered boxes in a tree of cubes, so that a query can skip whole regions. Each cell
 * keeps some entries itself and has up to eight children, made when first needed. Adding grows the
 * tree upwards until the root encloses the box, then sinks the entry to the cell where it stays.
 * Searching goes down only through cells that pass the test.
 */
#include "engine/anim/Octree.h"

namespace pitfold {
namespace {

constexpr size_t EntriesBeforeSplit = 8;
constexpr float SmallestNodeSize = 0.001f;
constexpr float FarthestReach = 1e9f;

// One bit an axis, set on the positive side: the offset (1, -2, 3) gives 1 + 4 = 5, and
// `Towards(5)` gives back (1, -1, 1). Zero counts as the negative side.
int OctantOf(Vec3 offset) {
    return (offset.x > 0) | (offset.y > 0) << 1 | (offset.z > 0) << 2;
}
Vec3 Towards(int octant) {
    return {octant & 1 ? 1 : -1, octant & 2 ? 1 : -1, octant & 4 ? 1 : -1};
}
bool Encloses(const Bounds& outer, const Bounds& inner) {
    return outer.Contains(inner.Min()) && outer.Contains(inner.Max());
}

} // namespace

struct OctreeIndex::Cell {
    struct Entry {
        size_t number;
        Bounds bounds;
    };

    Bounds Octant(int octant) const {
        return {area.Center + Towards(octant) * area.Extents / 2.0f, area.Extents / 2.0f};
    }

    /// What straddles two octants stays here.
    void Add(const Entry& entry, float minSize) {
        int octant = OctantOf(entry.bounds.Center - area.Center);
        // The first entries stay even when they would fit into a child, and are not moved down
        // later. The size limit ends the descent for many boxes at the same place.
        bool staysHere = entries.size() < EntriesBeforeSplit || area.Extents.x < minSize;
        if (staysHere || !Encloses(Octant(octant), entry.bounds)) return entries.push_back(entry);
        if (!children[octant]) children[octant] = std::make_unique<Cell>(Octant(octant));
        children[octant]->Add(entry, minSize);
    }

    template <class Test>
    void Search(const Test& reaches, std::vector<size_t>& found) const {
        // Skipping the cell misses nothing, because its entries and children lie within its area.
        if (!reaches(area)) return;
        for (const Entry& entry : entries)
            if (reaches(entry.bounds)) found.push_back(entry.number);
        for (const auto& child : children)
            if (child) child->Search(reaches, found);
    }

    template <class Test>
    std::vector<size_t> Find(const Test& reaches) const {
        std::vector<size_t> found;
        Search(reaches, found);
        // The walk finds entries cell by cell, so sorting the numbers brings back the order of
        // adding.
        std::ranges::sort(found);
        return found;
    }

    Bounds area;
    std::vector<Entry> entries;
    std::array<std::unique_ptr<Cell>, 8> children;
};

OctreeIndex::OctreeIndex(float initialSize, Vec3 center, float minNodeSize)
    : _minNodeSize(Math::Clamp(minNodeSize, SmallestNodeSize, FarthestReach)) {
    Vec3 size(Math::Clamp(initialSize, _minNodeSize, FarthestReach));
    _root = std::make_unique<Cell>(Bounds::FromSize(Math::IsFinite(center) ? center : Vec3(), size));
}

OctreeIndex::OctreeIndex(OctreeIndex&&) noexcept = default;
OctreeIndex& OctreeIndex::operator=(OctreeIndex&&) noexcept = default;
OctreeIndex::~OctreeIndex() = default;

void OctreeIndex::Add(size_t number, const Bounds& bounds) {
    // Growth doubles the root until it encloses the box, so a box without bounds would keep the
    // loop below going for ever.
    if (!Encloses({{}, Vec3(FarthestReach)}, bounds)) return;
    while (!Encloses(_root->area, bounds)) {
        Bounds old = _root->area;
        Vec3 outside = old.Contains(bounds.Min()) ? bounds.Max() : bounds.Min();
        // The root grows towards the corner that sticks out. A root from -1 to 1 with a box at x =
        // 5 first becomes -1 to 3, then -1 to 7.
        Vec3 shift = Towards(OctantOf(outside - old.Center)) * old.Extents;
        auto grown = std::make_unique<Cell>(Bounds{old.Center + shift, old.Extents * 2.0f});
        // The old root fills exactly the octant opposite to the growth, so nothing in it has to be
        // added again.
        grown->children[OctantOf(-shift)] = std::move(_root);
        _root = std::move(grown);
    }
    _root->Add({number, bounds}, _minNodeSize);
}

std::vector<size_t> OctreeIndex::Within(Vec3 point, float distance) const {
    // Clamping the point to the box gives the nearest place in it, which is the point itself when
    // it lies inside, at distance 0.
    return _root->Find(
        [=](const Bounds& box) { return glm::distance(glm::clamp(point, box.Min(), box.Max()), point) <= distance; });
}

std::vector<size_t> OctreeIndex::Touching(const Bounds& area) const {
    return _root->Find([&](const Bounds& box) { return box.Intersects(area); });
}

} // namespace pitfold
