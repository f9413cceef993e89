#pragma once

#include "engine/render/MeshData.h"

namespace pitfold {

/// A point of a flat outline. Two at one place make a crease, or a hard change of colour.
struct OutlinePoint {
    Vec2 Position;
    Color Paint;
    Vec2 Normal;
};
using Outline = std::vector<OutlinePoint>;

/// Gives each point its normal, to the right of the way, and doubles those where the outline turns sharply.
Outline WithNormals(const Outline& points, bool closed);
/// Adds a point on the curve between each two.
Outline Refined(const Outline& outline, bool closed);
/// Keeps the ends, and the points that matter most.
Outline Simplified(Outline outline, size_t count);

struct LatheOptions {
    int Sides = 10;
    /// Less than a full turn leaves a wedge, centred on +z, whose cut faces are `CutColor` or else follow the profile.
    float ArcDegrees = 360;
    std::optional<Color> CutColor;
    /// Hard-edged bands from pole to pole, which take these colours in turn; a clear one keeps the profile's.
    int Stripes = 0;
    std::vector<Color> StripeColors;
    /// Soft grooves from pole to pole, as a share of the radius.
    int Ribs = 0;
    float RibDepth = 0;
    std::optional<Color> RibColor;
};

struct TubePoint {
    Vec3 Position;
    float Radius = 0;
    Color Paint;
};

struct ExtrudeOptions {
    float Height = 1;
    float Bevel = 0;
    int BevelSteps = 1;
    /// The scale of the top against the bottom.
    Vec2 Taper{1};
    Color Bottom, Upper, Top;
};

/// The three kinds of surface that every model is made of. Each adds its triangles to a mesh.
namespace ShapeBuilder {

/// Turns a profile (radius, height), listed from the bottom up, about the y axis.
void Lathe(MeshData& mesh, const Outline& profile, const LatheOptions& options);
void Tube(MeshData& mesh, const std::vector<TubePoint>& path, int sides, std::optional<Color> endColor);
/// Raises an anticlockwise outline (x, z) from y = 0. With no height it is only the top face.
void Extrude(MeshData& mesh, const Outline& outline, const ExtrudeOptions& options);

/// Winds the triangle to agree with its vertices' normals, and drops it if it has no area.
void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c);
void Append(MeshData& mesh, const MeshData& part, const Mat4& placement);
/// Gives every triangle its own vertices and normal.
void Facet(MeshData& mesh);

} // namespace ShapeBuilder
} // namespace pitfold
