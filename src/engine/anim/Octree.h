#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "core/math/Math.h"

namespace pitfold {

/// Finds numbered boxes by place. It grows to hold whatever is added.
class OctreeIndex {
public:
    OctreeIndex(float initialSize, Vec3 center, float minNodeSize);
    OctreeIndex(OctreeIndex&&) noexcept;
    OctreeIndex& operator=(OctreeIndex&&) noexcept;
    ~OctreeIndex();

    /// A box that is not finite is never found.
    void Add(size_t number, const Bounds& bounds);
    /// In ascending order.
    std::vector<size_t> Within(Vec3 point, float distance) const;
    std::vector<size_t> Touching(const Bounds& area) const;

private:
    struct Cell;

    std::unique_ptr<Cell> _root;
    float _minNodeSize;
};

/// Values at points or in boxes. Queries replace what is in `found`, and keep the order of adding.
template <class T>
class Octree {
public:
    Octree(float initialSize, Vec3 center, float minNodeSize) : _index(initialSize, center, minNodeSize) {}

    void Add(T value, Vec3 point) { Add(std::move(value), Bounds{point, {}}); }
    void Add(T value, const Bounds& bounds) {
        _index.Add(_values.size(), bounds);
        _values.push_back(std::move(value));
    }
    void GetNearby(Vec3 point, float distance, std::vector<T>& found) const {
        Collect(_index.Within(point, distance), found);
    }
    void GetColliding(const Bounds& area, std::vector<T>& found) const { Collect(_index.Touching(area), found); }
    const std::vector<T>& All() const { return _values; }

private:
    void Collect(const std::vector<size_t>& numbers, std::vector<T>& found) const {
        found.clear();
        for (size_t number : numbers)
            found.push_back(_values[number]);
    }

    OctreeIndex _index;
    std::vector<T> _values;
};

} // namespace pitfold
