#pragma once

#include "engine/render/Mesh.h"

namespace pitfold {

/// Picks how finely each mesh of a pass is drawn, by its size in the picture and a budget of triangles. All copies of a
/// mesh get the same detail, so that neighbours never differ and one call draws them.
class DetailChooser {
public:
    /// `standIn` is the radius in pixels below which a mesh is drawn as a stand-in; `steps` are the radii from which it
    /// is coarse, as written, and fine. All grow to meet the budget, the first only a little.
    DetailChooser(float standIn, std::array<float, 3> steps, int triangleBudget)
        : _standIn(standIn), _steps(steps), _budget(triangleBudget) {}

    void Count(const Mesh& mesh, float pixelRadius);
    /// Decides for all that was counted since the last call.
    void Choose();
    MeshDetail DetailOf(const Mesh& mesh) const { return _chosen.at(&mesh); }

private:
    struct Use {
        int copies = 0;
        float radiusSum = 0;
    };

    MeshDetail DetailAt(const Use& use, int thrift) const;
    int TrianglesAt(int thrift) const;

    float _standIn;
    std::array<float, 3> _steps;
    int _budget;
    /// How many times the steps have been raised to meet the budget. It is kept between frames, so that it does not
    /// flicker.
    int _thrift = 0;
    std::unordered_map<const Mesh*, Use> _uses;
    std::unordered_map<const Mesh*, MeshDetail> _chosen;
};

} // namespace pitfold
