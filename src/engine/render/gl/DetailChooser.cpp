#include "engine/render/gl/DetailChooser.h"

namespace pitfold {
namespace {

constexpr float ThriftFactor = 1.25f;
constexpr int MaxThrift = 6;
/// The budget may make stand-ins of things up to this many times as large as those that always are.
constexpr float MostStandInGrowth = 2.5f;
/// Detail comes back only when it fits with room to spare.
constexpr float RelaxShare = 0.8f;

} // namespace

void DetailChooser::Count(const Mesh& mesh, float pixelRadius) {
    Use& use = _uses[&mesh];
    ++use.copies;
    use.radiusSum += pixelRadius;
}

MeshDetail DetailChooser::DetailAt(const Use& use, int thrift) const {
    const float radius = use.radiusSum / float(use.copies);
    const float growth = std::pow(ThriftFactor, float(thrift));
    if (radius < _standIn * std::min(growth, MostStandInGrowth)) return MeshDetail::StandIn;
    return MeshDetail(1 + std::ranges::count_if(_steps, [&](float step) { return radius >= step * growth; }));
}

int DetailChooser::TrianglesAt(int thrift) const {
    int triangles = 0;
    for (const auto& [mesh, use] : _uses)
        triangles += use.copies * mesh->Data(DetailAt(use, thrift)).TriangleCount();
    return triangles;
}

void DetailChooser::Choose() {
    while (_thrift < MaxThrift && TrianglesAt(_thrift) > _budget)
        ++_thrift;
    while (_thrift > 0 && float(TrianglesAt(_thrift - 1)) < float(_budget) * RelaxShare)
        --_thrift;
    _chosen.clear();
    for (const auto& [mesh, use] : std::exchange(_uses, {}))
        _chosen[mesh] = DetailAt(use, _thrift);
}

} // namespace pitfold
