/*
 * Draws a mesh into a bitmap on the CPU. `Projected` turns the vertices into the icon's view and
 * fits them to the picture, `FillTriangle` fills the triangles against a depth buffer with colours
 * from `Shade`, and `Outlined` rings the result. All of this happens at a multiple of the asked
 * size, and the last step shrinks it.
 */
#include "engine/render/ModelIcon.h"

#include "engine/render/Lighting.h"
#include "engine/render/model/Model.h"

namespace pitfold {
namespace {

// Drawing larger and shrinking smooths the edges: an icon of 192 is drawn at 384.
constexpr int Oversampling = 2;
// A share of the enlarged width, as is the margin: at 384 the outline is 8 pixels wide and the
// margin about 15, so the ring fits inside the margin.
constexpr float OutlineShare = 0.022f;
constexpr float MarginShare = 0.04f;
constexpr float Gloss = 0.35f;
/// From the front, a little to one side and above; the flatter a thing is, the more from above.
constexpr float Heading = -24;
constexpr float TallPitch = 30;
constexpr float FlatPitch = 58;
const Vec3 Sun = glm::normalize(Vec3(-0.45f, 0.65f, -0.6f));

// The normal and `Sun` are both in the icon's view, so the light comes from the upper left
// whatever the pitch. A surface edge-on to the sun still gets 0.45 of the way to full sunlight.
// The paint's alpha is not used.
Color32 Shade(Vec3 normal, Vec4 paint) {
    const Lighting lighting;
    const float lit = Math::Clamp01(glm::dot(normal, Sun) * 0.6f + 0.45f);
    const float glint = std::pow(Math::Clamp01(glm::dot(normal, glm::normalize(Sun - Math::Forward))), 32.0f);
    const Vec3 color = Vec3(paint) * Math::Lerp(lighting.Shade, lighting.Sunlight, lit) + glint * Gloss;
    return Color32::From({color.r, color.g, color.b});
}

/// The vertices as the icon sees them: x and y in pixels, z growing away.
std::vector<MeshVertex> Projected(MeshData mesh, int size) {
    const Vec3 extents = mesh.ComputeBounds().Extents;
    // A thing 0.4 times as tall as it is wide gets a flatness of 0.5, and so a pitch of 44. The
    // small floor avoids dividing by zero for a mesh without width.
    const float flatness = Math::InverseLerp(0.6f, 0.2f, extents.y / std::max({extents.x, extents.z, 1e-4f}));
    const Quat toView = glm::inverse(Math::Euler(Math::Lerp(TallPitch, FlatPitch, flatness), Heading, 0));
    for (MeshVertex& vertex : mesh.Vertices) {
        vertex.Position = toView * vertex.Position;
        vertex.Normal = toView * vertex.Normal;
    }
    // Measured again, because turning the mesh changes its extents.
    const Bounds bounds = mesh.ComputeBounds();
    const float scale = float(size) * (0.5f - MarginShare) / std::max({bounds.Extents.x, bounds.Extents.y, 1e-4f});
    // Y is flipped because rows count downwards. Z is not scaled, as depths are only compared with
    // each other.
    for (MeshVertex& vertex : mesh.Vertices)
        vertex.Position = (vertex.Position - bounds.Center) * Vec3(scale, -scale, 1) + Vec3(size, size, 0) / 2.0f;
    return std::move(mesh.Vertices);
}

// Twice the signed area, positive when the corners run clockwise in the picture: (0,0), (1,0),
// (1,1) gives 1.
float Area(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

void FillTriangle(Bitmap& image, std::vector<float>& depths, const MeshVertex& a, const MeshVertex& b,
                  const MeshVertex& c) {
    const float area = Area(a.Position, b.Position, c.Position);
    // Drops triangles seen from behind or edge-on, and those whose area is not a number.
    if (!(area > 0)) return;
    const Vec2Int min = glm::max(Vec2Int(glm::min(a.Position, glm::min(b.Position, c.Position))), 0);
    // Both axes are limited by the width, so the image must be square.
    const Vec2Int max = glm::min(Vec2Int(glm::max(a.Position, glm::max(b.Position, c.Position))), image.Width - 1);
    const glm::mat3 normals(a.Normal, b.Normal, c.Normal);
    const glm::mat3x4 paints(a.Color.ToColor().ToVec4(), b.Color.ToColor().ToVec4(), c.Color.ToColor().ToVec4());
    for (int y = min.y; y <= max.y; ++y) {
        for (int x = min.x; x <= max.x; ++x) {
            const Vec2 pixel = Vec2(x, y) + 0.5f;
            // Each corner weighs as much as the part of the triangle opposite it, so the weights
            // add up to 1. The slight tolerance below keeps rounding from opening gaps between
            // neighbours.
            const Vec3 weights = Vec3(Area(pixel, b.Position, c.Position), Area(a.Position, pixel, c.Position),
                                      Area(a.Position, b.Position, pixel)) /
                                 area;
            if (std::min({weights.x, weights.y, weights.z}) < -1e-4f) continue;
            const float depth = glm::dot(weights, Vec3(a.Position.z, b.Position.z, c.Position.z));
            float& nearest = depths[size_t(y) * image.Width + x];
            if (depth >= nearest) continue;
            nearest = depth;
            image.At(x, y) = Shade(Math::Normalized(normals * weights), paints * weights);
        }
    }
}

/// Rings the shape with a dark shade of the colour at its edge, so that pale things show on pale cards.
Bitmap Outlined(const Bitmap& image) {
    const int width = std::max(1, int(float(image.Width) * OutlineShare));
    const Color darkening{0.42f, 0.34f, 0.42f};
    // Edges are looked up in `image` and painted into the copy; otherwise the ring would count as
    // shape and keep growing.
    Bitmap result = image;
    for (int y = width; y < image.Height - width; ++y) {
        for (int x = width; x < image.Width - width; ++x) {
            const bool isInner =
                image.At(x - 1, y).a && image.At(x + 1, y).a && image.At(x, y - 1).a && image.At(x, y + 1).a;
            if (image.At(x, y).a == 0 || isInner) continue;
            const Color32 dark = Color32::From(image.At(x, y).ToColor() * darkening);
            for (int dy = -width; dy <= width; ++dy)
                for (int dx = -width; dx <= width; ++dx)
                    if (dx * dx + dy * dy <= width * width && result.At(x + dx, y + dy).a == 0)
                        result.At(x + dx, y + dy) = dark;
        }
    }
    return result;
}

} // namespace

Bitmap RenderModelIcon(const std::string& modelKey, int size) {
    return RenderMeshIcon(BuildModel(ReadModel(modelKey), MeshDetail::Fine, modelKey), size);
}

Bitmap RenderMeshIcon(const MeshData& mesh, int size) {
    Bitmap image(size * Oversampling, size * Oversampling);
    std::vector<float> depths(image.Pixels.size(), INFINITY);
    const std::vector<MeshVertex> vertices = Projected(mesh, image.Width);
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3)
        FillTriangle(image, depths, vertices[mesh.Indices[i]], vertices[mesh.Indices[i + 1]],
                     vertices[mesh.Indices[i + 2]]);
    // Outlining comes before shrinking, so that the ring is smoothed too.
    return Outlined(image).Shrunk(Oversampling);
}

} // namespace pitfold
