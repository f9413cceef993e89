#pragma once

#include "core/data/Fields.h"
#include "engine/render/MeshData.h"

namespace pitfold {

/// One entry of a model, as written: a shape or a group, how it is painted, and where its copies go.
struct ModelPart {
    void Describe(Fields& fields);

    std::optional<Vec3> Sphere, Dome, Box;
    std::vector<float> Cylinder, Cone, Torus, Star, Leaf;
    std::optional<float> Disc;
    Json Lathe, Tube;
    std::vector<Vec2> Extrude;
    std::string Model;
    std::vector<ModelPart> Parts;

    std::optional<int> Sides;
    float Height = 0;
    float Round = 0;
    float Arc = 360;
    Vec2 Taper{1};
    bool Flat = false;
    bool Fine = false;

    Json Paint;
    std::optional<Color> Top, Cut;
    std::vector<Color> Each;
    Json Stripes, Ribs, Spots;

    Vec3 At;
    Quat Rotation{1, 0, 0, 0};
    Vec3 Scale{1};
    std::vector<Vec3> Places;
    std::vector<float> Row, Scatter;
    int Ring = 1;
    std::string Mirror;
};

/// The triangles of the part's own shape, about its origin. `inherited` paints what names no colour.
MeshData BuildShape(const ModelPart& part, MeshDetail detail, Color inherited);

} // namespace pitfold
