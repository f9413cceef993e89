/*
 * Turns 2D outlines and 3D paths into vertices and triangles added to the end of a mesh.
 * WithNormals, Refined and Simplified prepare an outline; Lathe, Tube and Extrude then add its
 * vertices row by row, and Stitch or Fill joins the ones just added, so nothing may be added in
 * between. Their triangles go through AddTriangle, which takes the facing from the vertex normals,
 * so these must be right beforehand. Append and Facet work on finished meshes and write indices
 * directly.
 */
#include "engine/render/model/ShapeBuilder.h"

namespace pitfold {
namespace {

/// The cosine of the sharpest turn that is still shaded smoothly.
constexpr float CreaseCosine = 0.5f;
constexpr float FullTurn = 2 * Math::Pi;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// Points outwards for an anticlockwise outline, and for a profile that climbs from bottom to top.
Vec2 RightOf(Vec2 way) {
    return Math::Normalized(Vec2(way.y, -way.x));
}
Vec2 SeenFromAbove(Vec3 position) {
    return {position.x + 0.5f, 0.5f - position.z};
}

uint32_t AddVertex(MeshData& mesh, Vec3 position, Vec3 normal, Color color, Vec2 uv = {}) {
    mesh.Vertices.push_back({position, Math::Normalized(normal), uv, Color32::From(color)});
    return uint32_t(mesh.Vertices.size() - 1);
}

/// Joins the last `rows` times `columns` vertices, which were added row by row.
void Stitch(MeshData& mesh, size_t rows, size_t columns) {
    // Counted from the end of the mesh. The last column is not joined to the first, so closed
    // shapes must repeat their first column.
    const size_t first = mesh.Vertices.size() - rows * columns;
    for (size_t row = 0; row + 1 < rows; ++row) {
        for (size_t column = 0; column + 1 < columns; ++column) {
            const auto corner = uint32_t(first + row * columns + column);
            const auto above = uint32_t(corner + columns);
            ShapeBuilder::AddTriangle(mesh, corner, above, above + 1);
            ShapeBuilder::AddTriangle(mesh, corner, above + 1, corner + 1);
        }
    }
}

bool IsEar(const std::vector<Vec2>& points, const std::vector<uint32_t>& left, size_t at) {
    const Vec2 a = points[left[(at + left.size() - 1) % left.size()]];
    const Vec2 b = points[left[at]];
    const Vec2 c = points[left[(at + 1) % left.size()]];
    // A corner that turns inwards cannot be cut off, while a straight one can. Below, points at
    // the same place as a corner are skipped, but one lying on the cut from c to a blocks it.
    if (Cross(b - a, c - b) < 0) return false;
    return std::ranges::none_of(left, [&](uint32_t index) {
        const Vec2 p = points[index];
        if (p == a || p == b || p == c) return false;
        return Cross(b - a, p - a) > 0 && Cross(c - b, p - b) > 0 && Cross(a - c, p - c) >= 0;
    });
}

/// Fills an anticlockwise polygon whose vertices are the last ones added, by clipping ears.
void Fill(MeshData& mesh, const std::vector<Vec2>& points) {
    const auto first = uint32_t(mesh.Vertices.size() - points.size());
    // A creased corner comes as two equal points, and one of them is enough here.
    std::vector<uint32_t> left;
    for (uint32_t i = 0; i < points.size(); ++i)
        if (points[i] != points[(i + 1) % points.size()]) left.push_back(i);
    // If no ear is found the last point is cut anyway, so each pass removes one point and the loop
    // ends. Four points give two triangles.
    while (left.size() >= 3) {
        size_t ear = 0;
        while (ear + 1 < left.size() && !IsEar(points, left, ear))
            ++ear;
        ShapeBuilder::AddTriangle(mesh, first + left[(ear + left.size() - 1) % left.size()], first + left[ear],
                                  first + left[(ear + 1) % left.size()]);
        left.erase(left.begin() + ptrdiff_t(ear));
    }
}

// Places the profile at one angle. The turn runs from 0 to 1 over the arc, whose middle faces +z:
// with an arc of 90 degrees, turn 0 is at -45.
void AddLatheColumn(MeshData& mesh, const Outline& profile, const LatheOptions& options, float turn, Color stripe) {
    const float angle = (turn - 0.5f) * options.ArcDegrees * Math::DegToRad;
    const Vec3 out(std::sin(angle), 0, std::cos(angle));
    const Vec3 round(out.z, 0, -out.x);
    const float ribPhase = turn * float(options.Ribs) * FullTurn;
    // 0 on a ridge and 1 at the bottom of a groove. The slope follows from its derivative and
    // tilts the normal sideways, towards the groove.
    const float groove = 0.5f - 0.5f * std::cos(ribPhase);
    const float slope = 0.5f * options.RibDepth * float(options.Ribs) * std::sin(ribPhase);
    for (const OutlinePoint& point : profile) {
        Color color = stripe.a > 0 ? stripe : point.Paint;
        if (options.Ribs > 0) {
            const Color inGroove = options.RibColor.value_or((color * 0.78f).WithAlpha(color.a));
            // On the axis the columns meet in one point, so they share an even mix there instead
            // of differing colours.
            color = Math::Lerp(color, inGroove, point.Position.x > 0 ? groove : 0.5f);
        }
        const Vec3 position = out * point.Position.x * (1 - options.RibDepth * groove) + Math::Up * point.Position.y;
        AddVertex(mesh, position, (out + round * slope) * point.Normal.x + Math::Up * point.Normal.y, color,
                  SeenFromAbove(position));
    }
}

/// One flat face of a wedge: a fan from the middle of the axis, or of the profile if that is a ring.
void AddCutFace(MeshData& mesh, const Outline& profile, const LatheOptions& options, float side) {
    const float angle = side * 0.5f * options.ArcDegrees * Math::DegToRad;
    const Vec3 out(std::sin(angle), 0, std::cos(angle));
    const Vec3 normal = Vec3(out.z, 0, -out.x) * side;
    // A profile that stays off the axis, such as that of a torus, is filled from its centre.
    // Others are filled from the axis at the height of each point.
    const bool isRing = std::ranges::all_of(profile, [](const OutlinePoint& point) { return point.Position.x > 0; });
    Vec2 middle;
    for (const OutlinePoint& point : profile)
        middle += point.Position / float(profile.size());
    for (const OutlinePoint& point : profile) {
        const Color color = options.CutColor.value_or(point.Paint);
        const Vec2 inner = isRing ? middle : Vec2(0, point.Position.y);
        AddVertex(mesh, out * inner.x + Math::Up * inner.y, normal, color);
        AddVertex(mesh, out * point.Position.x + Math::Up * point.Position.y, normal, color);
    }
    Stitch(mesh, profile.size(), 2);
}

// The ring's positions are copied into new vertices because the flat cap needs a normal of its
// own. A fan suffices, as the ring is convex.
void AddTubeEnd(MeshData& mesh, size_t firstOfRing, int sides, Vec3 normal, Color color) {
    const auto first = uint32_t(mesh.Vertices.size());
    for (int i = 0; i < sides; ++i)
        AddVertex(mesh, mesh.Vertices[firstOfRing + i].Position, normal, color);
    for (int i = 1; i + 1 < sides; ++i)
        ShapeBuilder::AddTriangle(mesh, first, first + i, first + i + 1);
}

/// For each point, the way to move it so that both of its edges move out by one.
std::vector<Vec2> Miters(const Outline& outline) {
    const size_t count = outline.size();
    std::vector<Vec2> miters;
    for (size_t i = 0; i < count; ++i) {
        // A creased corner is two points at one place, each with one edge's normal, so the second
        // normal comes from the neighbour.
        Vec2 other = outline[i].Normal;
        for (size_t twin : {(i + 1) % count, (i + count - 1) % count})
            if (outline[twin].Position == outline[i].Position) other = outline[twin].Normal;
        // Normals (1, 0) and (0, 1) give (1, 1), and equal ones give the normal itself. The floor
        // of 0.5 limits the spike at very sharp corners.
        miters.push_back((outline[i].Normal + other) / std::max(0.5f, 1 + glm::dot(outline[i].Normal, other)));
    }
    return miters;
}

} // namespace

Outline WithNormals(const Outline& points, bool closed) {
    const size_t count = points.size();
    Outline result;
    for (size_t i = 0; i < count; ++i) {
        const Vec2 here = points[i].Position;
        const Vec2 before = i > 0 || closed ? RightOf(here - points[(i + count - 1) % count].Position) : Vec2();
        const Vec2 after = i + 1 < count || closed ? RightOf(points[(i + 1) % count].Position - here) : Vec2();
        // A turn of more than 60 degrees splits the point in two, one for the normal of each edge,
        // so the result may be longer than the input.
        if (before != Vec2() && after != Vec2() && glm::dot(before, after) < CreaseCosine) {
            result.push_back({here, points[i].Paint, before});
            result.push_back({here, points[i].Paint, after});
            continue;
        }
        Vec2 normal = Math::Normalized(before + after);
        // Columns from different directions meet at an end on the axis, so a nearly vertical
        // normal is made exactly vertical there. A sharp tip keeps its slant.
        const bool isBluntPole = !closed && here.x == 0 && std::abs(normal.y) > 0.8f;
        if (isBluntPole) normal = {0, Math::Sign(normal.y)};
        result.push_back({here, points[i].Paint, normal});
    }
    return result;
}

Outline Refined(const Outline& outline, bool closed) {
    Outline result;
    for (size_t i = 0; i < outline.size(); ++i) {
        result.push_back(outline[i]);
        if (i + 1 == outline.size() && !closed) break;
        const OutlinePoint& a = outline[i];
        const OutlinePoint& b = outline[(i + 1) % outline.size()];
        const Vec2 way = b.Position - a.Position;
        // Estimates how far the curve leaves the straight line: a quarter circle from (1, 0) to
        // (0, 1) gives (1 + 1) / 8 = 0.25.
        const float bulge = (glm::dot(way, b.Normal) - glm::dot(way, a.Normal)) / 8;
        // Nearly straight stretches gain nothing from a point. The zero-length one between creased
        // twins needs its own test, since 0 < 0 is false.
        if (std::abs(bulge) < 0.01f * glm::length(way) || way == Vec2()) continue;
        const Vec2 normal = Math::Normalized(a.Normal + b.Normal);
        result.push_back({a.Position + way * 0.5f + normal * bulge, Math::Lerp(a.Paint, b.Paint, 0.5f), normal});
    }
    return result;
}

Outline Simplified(Outline outline, size_t count) {
    // What is lost with a point: the area of its corner, and the change of colour over its stretch.
    const auto weightOf = [&](size_t i) {
        const OutlinePoint &before = outline[i - 1], &here = outline[i], &after = outline[i + 1];
        const float toBefore = glm::distance(here.Position, before.Position);
        const float stretch = toBefore + glm::distance(here.Position, after.Position);
        const Color blended = Math::Lerp(before.Paint, after.Paint, stretch > 0 ? toBefore / stretch : 0);
        return std::abs(Cross(here.Position - before.Position, after.Position - here.Position)) +
               0.1f * stretch * stretch * glm::length((here.Paint - blended).ToVec4());
    };
    // The first and last points stay. Weights are worked out anew after each removal because the
    // neighbours have changed.
    while (outline.size() > std::max<size_t>(count, 2)) {
        size_t least = 1;
        for (size_t i = 2; i + 1 < outline.size(); ++i)
            if (weightOf(i) < weightOf(least)) least = i;
        outline.erase(outline.begin() + ptrdiff_t(least));
    }
    return outline;
}

namespace ShapeBuilder {

void Lathe(MeshData& mesh, const Outline& profile, const LatheOptions& options) {
    const int bands = std::max(1, options.Stripes);
    // Rounds the sides up so that stripe borders, ridges and groove bottoms fall on columns. 10
    // sides with 4 stripes and 3 ribs need a multiple of lcm(4, 6) = 12, so 12 sides, 3 a stripe.
    const int multiple = std::lcm(bands, std::max(1, 2 * options.Ribs));
    const int sides = (options.Sides + multiple - 1) / multiple * multiple;
    const int sidesInBand = sides / bands;
    for (int band = 0; band < bands; ++band) {
        const Color stripe =
            options.StripeColors.empty() ? Color::Clear() : options.StripeColors[band % options.StripeColors.size()];
        // Both borders of a band are included, so neighbouring bands have separate vertices there
        // and their colours do not blend.
        for (int side = 0; side <= sidesInBand; ++side)
            AddLatheColumn(mesh, profile, options, float(band * sidesInBand + side) / float(sides), stripe);
        Stitch(mesh, sidesInBand + 1, profile.size());
    }
    if (options.ArcDegrees < 360)
        for (float side : {-1.0f, 1.0f})
            AddCutFace(mesh, profile, options, side);
}

void Tube(MeshData& mesh, const std::vector<TubePoint>& path, int sides, std::optional<Color> endColor) {
    const size_t first = mesh.Vertices.size();
    std::vector<Vec3> ways;
    // Carried from ring to ring and corrected a little each time, which keeps the tube from
    // twisting.
    Vec3 across = Math::Up;
    for (size_t i = 0; i < path.size(); ++i) {
        const TubePoint& before = path[i > 0 ? i - 1 : i];
        const TubePoint& after = path[std::min(i + 1, path.size() - 1)];
        const Vec3 way = ways.emplace_back(Math::Normalized(after.Position - before.Position));
        // When nearly parallel to the path it cannot be made square to it, so another direction is
        // taken: for a path straight up, (1, 0, 0).
        if (std::abs(glm::dot(across, way)) > 0.99f) across = Vec3(way.y, way.z, -way.x);
        across = Math::Normalized(across - way * glm::dot(across, way));
        const float narrowing =
            (before.Radius - after.Radius) / std::max(1e-5f, glm::distance(before.Position, after.Position));
        for (int side = 0; side <= sides; ++side) {
            const float angle = FullTurn * float(side % sides) / float(sides);
            const Vec3 out = across * std::cos(angle) + glm::cross(way, across) * std::sin(angle);
            AddVertex(mesh, path[i].Position + out * path[i].Radius, out + way * narrowing, path[i].Paint);
        }
    }
    Stitch(mesh, path.size(), sides + 1);
    AddTubeEnd(mesh, first, sides, -ways.front(), endColor.value_or(path.front().Paint));
    AddTubeEnd(mesh, first + (path.size() - 1) * (sides + 1), sides, ways.back(), endColor.value_or(path.back().Paint));
}

void Extrude(MeshData& mesh, const Outline& outline, const ExtrudeOptions& options) {
    const std::vector<Vec2> miters = Miters(outline);
    const float bevel = std::min(options.Bevel, options.Height / 2);
    // Insets along the miters, then scales about the origin: a taper of 0.5 scales by 0.75 at half
    // height.
    const auto place = [&](size_t i, float inset, float y) {
        const Vec2 scale = Math::Lerp(Vec2(1), options.Taper, options.Height > 0 ? y / options.Height : 0);
        const Vec2 flat = (outline[i].Position - miters[i] * inset) * scale;
        return Vec3(flat.x, y, flat.y);
    };
    const auto addFace = [&](float y, Vec3 normal, Color color) {
        std::vector<Vec2> points;
        for (size_t i = 0; i < outline.size(); ++i) {
            const Vec3 position = place(i, bevel, y);
            // Fill looks for ears in the outline as given, which keeps its area even if the taper
            // shrinks the face to a point.
            points.push_back(outline[i].Position);
            AddVertex(mesh, position, normal, color, SeenFromAbove(position));
        }
        Fill(mesh, points);
    };

    addFace(options.Height, Math::Up, options.Top);
    // Without height there is a single face, seen from above; going on would divide by the height.
    if (options.Height <= 0) return;
    addFace(0, -Math::Up, options.Bottom);

    const int steps = bevel > 0 ? options.BevelSteps : 0;
    // Lower rings tilt from -90 degrees to 0 and upper ones from 0 to 90. One bevel step gives y =
    // 0, bevel, height - bevel and height, and the outermost rings meet the inset faces.
    for (int ring = 0; ring < 2 * (steps + 1); ++ring) {
        const bool isUpper = ring > steps;
        const float tilt =
            steps > 0 ? float(isUpper ? ring - steps - 1 : ring - steps) / float(steps) * Math::Pi / 2 : 0;
        const float y = (isUpper ? options.Height - bevel : bevel) + bevel * std::sin(tilt);
        const Color color = Math::Lerp(options.Bottom, options.Upper, y / options.Height);
        for (size_t column = 0; column <= outline.size(); ++column) {
            const size_t i = column % outline.size();
            const Vec2 out = outline[i].Normal * std::cos(tilt);
            AddVertex(mesh, place(i, bevel * (1 - std::cos(tilt)), y), {out.x, std::sin(tilt), out.y}, color,
                      {outline[i].Position.x + 0.5f, 1 - y / options.Height});
        }
    }
    Stitch(mesh, 2 * (steps + 1), outline.size() + 1);
}

void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const std::vector<MeshVertex>& v = mesh.Vertices;
    const Vec3 facing = glm::cross(v[b].Position - v[a].Position, v[c].Position - v[a].Position);
    // Drops collapsed triangles, as at poles and doubled points, which have no direction to face.
    if (Math::SquaredLength(facing) < 1e-14f) return;
    // Callers may thus pass the corners in either order.
    if (glm::dot(facing, v[a].Normal + v[b].Normal + v[c].Normal) < 0) std::swap(b, c);
    mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
}

// The part must not be the mesh itself, since vertices are added while the part's are being read.
void Append(MeshData& mesh, const MeshData& part, const Mat4& placement) {
    const glm::mat3 linear(placement);
    const float determinant = glm::determinant(linear);
    // A flattening placement has no inverse, which the normals need, so nothing is added.
    if (determinant == 0) return;
    const glm::mat3 forNormals = glm::transpose(glm::inverse(linear));
    const auto first = uint32_t(mesh.Vertices.size());
    for (MeshVertex vertex : part.Vertices) {
        vertex.Position = placement * Vec4(vertex.Position, 1);
        vertex.Normal = Math::Normalized(forNormals * vertex.Normal);
        mesh.Vertices.push_back(vertex);
    }
    // A mirroring placement would turn triangles inside out, so two corners change places: 0, 2,
    // 1.
    const size_t second = determinant < 0 ? 2 : 1;
    for (size_t i = 0; i + 2 < part.Indices.size(); i += 3)
        for (size_t corner : {size_t{0}, second, 3 - second})
            mesh.Indices.push_back(first + part.Indices[i + corner]);
}

// Gives each triangle three vertices of its own, so that they can carry its normal; colour and uv
// are kept.
void Facet(MeshData& mesh) {
    MeshData faceted;
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
        const auto corner = [&](size_t n) { return mesh.Vertices[mesh.Indices[i + n]]; };
        const Vec3 facing =
            glm::cross(corner(1).Position - corner(0).Position, corner(2).Position - corner(0).Position);
        for (size_t n = 0; n < 3; ++n) {
            faceted.Indices.push_back(uint32_t(faceted.Vertices.size()));
            faceted.Vertices.emplace_back(corner(n)).Normal = glm::normalize(facing);
        }
    }
    mesh = std::move(faceted);
}

} // namespace ShapeBuilder
} // namespace pitfold
