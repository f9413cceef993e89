/*
 * Turns one written model part into a mesh at a chosen level of detail. A ShapeMaker settles the
 * colours, then Make runs a maker for each shape field that is set, and they add to one shared
 * mesh. Most makers reduce their shape to a coloured 2D outline, which ShapeBuilder turns about
 * the y axis or raises along it. Spots are laid on the finished surface, and flat shading comes
 * last because it rebuilds the vertices. Fields for placement and nested parts are bound to their
 * keys here but play no role in the shape.
 */
#include "engine/render/model/ModelPart.h"

#include "engine/render/model/ShapeBuilder.h"

namespace pitfold {
namespace {

constexpr int MaxCount = 256;
constexpr size_t RoughProfilePoints = 4;
// In radians, about 137.5 degrees. Turning each spot by this much more than the last keeps them
// from lining up.
constexpr float GoldenAngle = 2.3999632f;

float NumberAt(const std::vector<float>& numbers, size_t index, std::optional<float> fallback = {}) {
    if (index < numbers.size()) return numbers[index];
    if (!fallback) throw JsonError(fmt::format("a shape needs at least {} numbers", index + 1));
    return *fallback;
}

int CountOf(const Json& json) {
    return Math::Clamp(json.AsInt(), 0, MaxCount);
}
Vec2 OnCircle(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

// Good for one use, as Make moves the mesh out. It keeps a reference to the part, which must
// outlive it.
class ShapeMaker {
public:
    // Paint may be a list, one colour or absent. An empty list also falls back to the inherited
    // colour, so _colors has at least one entry, as ColorAt needs.
    ShapeMaker(const ModelPart& part, MeshDetail detail, Color inherited) : _part(part), _detail(detail) {
        if (part.Paint.IsArray())
            _colors = FromJson<std::vector<Color>>(part.Paint);
        else if (!part.Paint.IsNull())
            _colors = {FromJson<Color>(part.Paint)};
        if (_colors.empty()) _colors = {inherited};
    }

    MeshData Make() {
        // The balls go before the other shapes because MakeBall scales whatever the mesh holds by
        // then.
        if (_part.Sphere) MakeBall(*_part.Sphere, -90);
        if (_part.Dome) MakeBall(*_part.Dome, 0);
        if (!_part.Cylinder.empty()) MakeCylinder(_part.Cylinder, _part.Cylinder[0]);
        if (!_part.Cone.empty()) MakeCylinder(_part.Cone, 0);
        if (!_part.Torus.empty()) MakeTorus();
        if (_part.Disc) MakeDisc();
        if (!_part.Lathe.IsNull()) MakeLathe();
        if (!_part.Tube.IsNull()) MakeTube();
        if (_part.Box) MakeBox();
        if (!_part.Extrude.empty()) MakeExtrusion(_part.Extrude);
        if (!_part.Star.empty()) MakeStar();
        if (!_part.Leaf.empty()) MakeLeaf();
        // Places are chosen among the triangles made so far, so this must follow the shapes.
        if (!_part.Spots.IsNull() && _detail >= MeshDetail::Normal) AddSpots();
        if (_part.Flat) ShapeBuilder::Facet(_mesh);
        return std::move(_mesh);
    }

private:
    /// The part's colours, spread from its bottom (0) to its top (1).
    Color ColorAt(float t) const {
        // With three colours and t = 0.75, place is 1.5, which mixes the second and third evenly.
        // At t = 1 the next index would pass the end, so it is held at the last colour.
        const float place = Math::Clamp01(t) * float(_colors.size() - 1);
        const size_t index = size_t(place);
        return Math::Lerp(_colors[index], _colors[std::min(index + 1, _colors.size() - 1)], place - float(index));
    }

    // A flat part keeps its written count, since its corners show and another count would be
    // another shape. Other parts follow the detail down to a floor: 10 sides become 20 when Fine,
    // max(6, 7) = 7 when Coarse and max(6, 5) = 6 when Rough.
    int SidesOr(int usual) const {
        const int sides = Math::Clamp(_part.Sides.value_or(usual), 2, MaxCount);
        if (_part.Flat) return sides;
        if (_detail == MeshDetail::Fine) return sides * 2;
        if (_detail == MeshDetail::Normal) return sides;
        return std::max(sides > 7 ? 6 : std::min(sides, 4), sides * (_detail == MeshDetail::Coarse ? 3 : 2) / 4);
    }

    int BevelSteps() const { return _detail == MeshDetail::Fine ? 3 : 1; }
    float Bevel() const { return _detail <= MeshDetail::Coarse ? 0 : _part.Round; }

    void Turn(const Outline& profile, int sides) {
        LatheOptions options{.Sides = sides, .ArcDegrees = _part.Arc, .CutColor = _part.Cut};
        if (!_part.Stripes.IsNull()) {
            options.Stripes = CountOf(_part.Stripes[0]);
            for (size_t i = 1; i < _part.Stripes.Size(); ++i)
                options.StripeColors.push_back(FromJson<Color>(_part.Stripes[i]));
            // The clear entry ends the cycle with a band in the part's own colours, as
            // AddLatheColumn ignores a stripe without alpha. Stripes of [8, red] thus alternate
            // four red bands with four plain ones.
            options.StripeColors.push_back(Color::Clear());
        }
        if (!_part.Ribs.IsNull() && _detail != MeshDetail::Rough) {
            options.Ribs = CountOf(_part.Ribs[0]);
            options.RibDepth = _part.Ribs[1].AsFloat();
            options.RibColor = FromJson<std::optional<Color>>(_part.Ribs[2]);
            // Four sides a rib give the groove a rounder section than the two that Lathe ensures:
            // 12 ribs raise 20 sides to 48.
            if (_detail == MeshDetail::Fine) options.Sides = std::max(sides, options.Ribs * 4);
        }
        ShapeBuilder::Lathe(_mesh, profile, options);
    }

    void MakeBall(Vec3 radii, float fromDegrees) {
        const int sides = SidesOr(10);
        // Rings follow the share of the half circle covered: a dome of 10 sides at Normal gives 10
        // * 0.65 * 90 / 180 + 0.5 = 3.75, so 3 rings.
        const int rings = std::max(
            2, int(float(sides) * (_detail == MeshDetail::Rough ? 0.5f : 0.65f) * (90 - fromDegrees) / 180 + 0.5f));
        Outline profile;
        // A dome is closed by a flat base. The first ring repeats the rim point with an outward
        // normal, which keeps that edge sharp.
        if (fromDegrees == 0)
            profile = {{{0, 0}, _part.Top.value_or(ColorAt(0)), {0, -1}},
                       {{1, 0}, _part.Top.value_or(ColorAt(0)), {0, -1}}};
        for (int ring = 0; ring <= rings; ++ring) {
            const float t = float(ring) / float(rings);
            Vec2 point = OnCircle(Math::Lerp(fromDegrees, 90.0f, t) * Math::DegToRad);
            // The cosine of 90 degrees is not exactly 0 in floats. The pole must lie on the axis,
            // where ShapeBuilder treats points differently from those with x > 0.
            if (point.x < 1e-4f) point.x = 0;
            profile.push_back({point, ColorAt(t), point});
        }
        Turn(profile, sides);
        // The unit ball is taken out first because Append must not read from the mesh it writes
        // to. Append also corrects the normals for uneven radii; a zero radius leaves nothing.
        MeshData unit = std::exchange(_mesh, {});
        ShapeBuilder::Append(_mesh, unit, Math::Compose({}, {1, 0, 0, 0}, radii));
    }

    void MakeCylinder(const std::vector<float>& numbers, float usualTopRadius) {
        const float radius = NumberAt(numbers, 0);
        const float height = NumberAt(numbers, 1);
        const float topRadius = NumberAt(numbers, 2, usualTopRadius);
        // Kept within half the height and both radii so that the rounded corners cannot overlap. A
        // pointed cone has a top radius of 0 and so gets no bevel.
        const float bevel = std::min({Bevel(), height / 2, radius, topRadius});
        // Square to the sloping wall: radius 1, height 1 and top radius 0 give (1, 1) normalized,
        // halfway between outward and up.
        const Vec2 wall = Math::Normalized(Vec2(height, radius - topRadius));
        const int steps = bevel > 0 ? BevelSteps() : 0;
        Outline profile{{{0, 0}, ColorAt(0), {0, -1}}, {{radius - bevel, 0}, ColorAt(0), {0, -1}}};
        const auto addCorner = [&](Vec2 center, Vec2 from, Vec2 to) {
            for (int step = 0; step <= steps; ++step) {
                // With a bevel, the normal swings from one side of the corner to the other and
                // also places the point on the arc. Without one, a single point with the wall's
                // normal is enough.
                const Vec2 normal = steps ? Math::Normalized(Math::Lerp(from, to, float(step) / float(steps))) : wall;
                const Vec2 position = center + normal * bevel;
                profile.push_back({position, ColorAt(position.y / height), normal});
            }
        };
        addCorner({radius - bevel, bevel}, {0, -1}, wall);
        // Colours between the first and last need rings of their own to show at full strength.
        // Three colours add one ring at half height.
        for (size_t i = 1; i + 1 < _colors.size(); ++i) {
            const float t = float(i) / float(_colors.size() - 1);
            profile.push_back({{Math::Lerp(radius, topRadius, t), height * t}, _colors[i], wall});
        }
        addCorner({topRadius - bevel, height - bevel}, wall, {0, 1});
        const Color top = _part.Top.value_or(ColorAt(1));
        profile.push_back({{topRadius - bevel, height}, top, {0, 1}});
        profile.push_back({{0, height}, top, {0, 1}});
        // A written top colour paints the base cap as well.
        if (_part.Top) profile[0].Paint = profile[1].Paint = top;
        Turn(profile, SidesOr(10));
    }

    void MakeTorus() {
        const float radius = NumberAt(_part.Torus, 0);
        const float thickness = NumberAt(_part.Torus, 1);
        const int sides = SidesOr(12);
        const int rings =
            Math::Clamp(sides / 2, _detail == MeshDetail::Rough ? 3 : 4, _detail == MeshDetail::Fine ? 14 : 8);
        Outline profile;
        for (int ring = 0; ring <= rings; ++ring) {
            // Starts on the inner side, so the seam faces the hole. The modulo makes the last
            // point exactly equal to the first, which closes the tube without a gap.
            const Vec2 out = OnCircle(2 * Math::Pi * float(ring % rings) / float(rings) + Math::Pi);
            profile.push_back({Vec2(radius, 0) + out * thickness, ColorAt(0.5f + 0.5f * out.y), out});
        }
        Turn(profile, sides);
    }

    void MakeDisc() {
        Outline profile;
        // Runs from the rim to the centre, so the first colour is at the rim. A single colour
        // still needs one ring.
        const size_t rings = std::max<size_t>(1, _colors.size() - 1);
        for (size_t ring = 0; ring <= rings; ++ring) {
            const float t = float(ring) / float(rings);
            profile.push_back({{*_part.Disc * (1 - t), 0}, ColorAt(t), {0, 1}});
        }
        Turn(profile, SidesOr(8));
    }

    void MakeLathe() {
        const std::vector<Json>& points = _part.Lathe.Items();
        if (points.size() < 2) throw JsonError("a lathe needs two points");
        float low = INFINITY, high = -INFINITY;
        for (const Json& point : points) {
            low = std::min(low, point[1].AsFloat());
            high = std::max(high, point[1].AsFloat());
        }
        Outline profile;
        std::optional<Color> written;
        for (const Json& point : points) {
            // A written colour holds for later points until another is written. Points before the
            // first one are coloured by their height.
            if (point.Size() > 2) written = FromJson<Color>(point[2]);
            const Vec2 position(point[0].AsFloat(), point[1].AsFloat());
            profile.push_back({position, written.value_or(ColorAt(Math::InverseLerp(low, high, position.y)))});
        }
        // Points are dropped before WithNormals, since it doubles creased points and its normals
        // depend on the neighbours that remain. Refined comes after because it bends by those
        // normals. Coarse keeps 2 + 12 * 2 / 3 = 10 of 12 points.
        if (_detail == MeshDetail::Rough && !_part.Flat) profile = Simplified(profile, RoughProfilePoints);
        if (_detail == MeshDetail::Coarse && !_part.Flat) profile = Simplified(profile, 2 + profile.size() * 2 / 3);
        profile = WithNormals(profile, false);
        if (_detail == MeshDetail::Fine && !_part.Flat) profile = Refined(profile, false);
        Turn(profile, SidesOr(10));
    }

    void MakeTube() {
        const std::vector<Json>& points = _part.Tube.Items();
        if (points.size() < 2) throw JsonError("a tube needs two points");
        std::vector<TubePoint> path;
        std::optional<Color> written;
        float radius = 0.1f;
        for (const Json& point : points) {
            radius = point[3].FloatOr(radius);
            if (const Json& last = point[point.Size() - 1]; last.IsString()) written = FromJson<Color>(last);
            // Without a written colour, the part's colours spread by point index, not by distance,
            // from 0 at the first point to 1 at the last.
            path.push_back({{point[0].AsFloat(), point[1].AsFloat(), point[2].AsFloat()},
                            radius,
                            written.value_or(ColorAt(float(path.size()) / float(points.size() - 1)))});
        }
        if (_detail == MeshDetail::Fine && !_part.Flat) path = Smoothed(path);
        // SidesOr may return 2, which would leave the tube without an inside.
        ShapeBuilder::Tube(_mesh, path, std::max(3, SidesOr(6)), _part.Top);
    }

    /// Puts a point on the curve between each two.
    static std::vector<TubePoint> Smoothed(const std::vector<TubePoint>& path) {
        std::vector<TubePoint> result;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const TubePoint& a = path[i];
            const TubePoint& b = path[i + 1];
            // Each point's direction runs between its neighbours, or along its one segment at an
            // end. The bulge is that of a cubic curve with these directions at its middle, and is
            // zero on a straight run.
            const Vec3 leaving = Math::Normalized(b.Position - path[i > 0 ? i - 1 : i].Position);
            const Vec3 arriving = Math::Normalized(path[std::min(i + 2, path.size() - 1)].Position - a.Position);
            const Vec3 bulge = (leaving - arriving) * glm::distance(a.Position, b.Position) / 8.0f;
            result.push_back(a);
            result.push_back({(a.Position + b.Position) * 0.5f + bulge, (a.Radius + b.Radius) / 2,
                              Math::Lerp(a.Paint, b.Paint, 0.5f)});
        }
        result.push_back(path.back());
        return result;
    }

    void Raise(const Outline& outline, float height) {
        ShapeBuilder::Extrude(
            _mesh, outline,
            {height, Bevel(), BevelSteps(), _part.Taper, ColorAt(0), ColorAt(1), _part.Top.value_or(ColorAt(1))});
    }

    void MakeBox() {
        const Vec2 half = Vec2(_part.Box->x, _part.Box->z) / 2.0f;
        const float radius = std::min({Bevel(), half.x, half.y});
        // At radius 0 one step is still needed: it puts two points at each corner with different
        // normals, such as (1, 0) and (0, 1), which keeps the edges sharp.
        const int steps = radius > 0 ? BevelSteps() : 1;
        const Vec2 corners[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        Outline outline;
        for (int corner = 0; corner < 4; ++corner) {
            for (int step = 0; step <= steps; ++step) {
                const Vec2 normal = OnCircle((float(corner) + float(step) / float(steps)) * Math::Pi / 2);
                outline.push_back({corners[corner] * (half - radius) + normal * radius, {}, normal});
            }
        }
        Raise(outline, _part.Box->y);
    }

    void MakeExtrusion(std::vector<Vec2> points) {
        if (points.size() < 3) throw JsonError("an extrusion needs three points");
        float area = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec2 next = points[(i + 1) % points.size()];
            // Sums to twice the signed area, negative for clockwise points. Those are reversed
            // because WithNormals and Fill expect anticlockwise order: (0, 0), (0, 1), (1, 0) sums
            // to -1.
            area += points[i].x * next.y - points[i].y * next.x;
        }
        if (area < 0) std::ranges::reverse(points);
        Outline outline;
        for (Vec2 point : points)
            outline.push_back({point});
        outline = WithNormals(outline, true);
        Raise(_detail == MeshDetail::Fine && !_part.Flat ? Refined(outline, true) : outline, _part.Height);
    }

    void MakeStar() {
        // Corners alternate between the second and third numbers as radii, beginning at +z, so a
        // star of 5 has 10 corners.
        const int corners = 2 * Math::Clamp(Math::TruncateToInt(NumberAt(_part.Star, 0)), 2, MaxCount);
        std::vector<Vec2> points;
        for (int i = 0; i < corners; ++i)
            points.push_back(OnCircle(Math::Pi * (0.5f + 2 * float(i) / float(corners))) *
                             NumberAt(_part.Star, 1 + i % 2));
        MakeExtrusion(points);
    }

    /// A pointed blade along +z, folded along its middle, seen from both sides.
    void MakeLeaf() {
        const float length = NumberAt(_part.Leaf, 0);
        const float width = NumberAt(_part.Leaf, 1);
        const float droop = NumberAt(_part.Leaf, 2, 0.0f);
        const int steps = _detail == MeshDetail::Fine ? 6 : _detail == MeshDetail::Normal && droop != 0 ? 3 : 2;
        for (float face : {1.0f, -1.0f}) {
            const auto first = uint32_t(_mesh.Vertices.size());
            for (int step = 0; step <= steps; ++step) {
                const float t = float(step) / float(steps);
                // Both ends are forced to zero width to make exact points. The power moves the
                // widest place towards the base, to about t = 0.44.
                const float half = step % steps == 0 ? 0 : width / 2 * std::sin(Math::Pi * std::pow(t, 0.85f));
                for (float side : {-1.0f, 0.0f, 1.0f}) {
                    const Vec3 position(side * half, std::abs(side) * half * 0.3f - droop * t * t, t * length);
                    // Leans towards the fold and follows the slope of the droop. The back face has
                    // the same positions but opposite normals, hence its own vertices.
                    const Vec3 normal = glm::normalize(Vec3(-0.4f * side, 1, 2 * droop * t / length)) * face;
                    _mesh.Vertices.push_back({position, normal, {}, Color32::From(ColorAt(t))});
                }
            }
            // Three vertices a row give two quads a step. The same index order serves both faces
            // because AddTriangle turns triangles to match their normals; it also drops the
            // collapsed ones at the tips.
            for (uint32_t corner = first; corner < first + 3 * uint32_t(steps); corner += 3) {
                for (uint32_t i : {corner, corner + 1}) {
                    ShapeBuilder::AddTriangle(_mesh, i, i + 3, i + 4);
                    ShapeBuilder::AddTriangle(_mesh, i, i + 4, i + 1);
                }
            }
        }
    }

    /// Small patches spread over the surface that faces up or sideways: seeds, sprinkles, freckles.
    void AddSpots() {
        constexpr float LowestFacing = -0.35f;
        const int count = CountOf(_part.Spots[0]);
        const float radius = _part.Spots[1].AsFloat();
        if (_part.Spots.Size() < 3) throw JsonError("spots need a count, a radius and a colour");
        const MeshData surface = _mesh;
        const auto corner = [&](size_t triangle, size_t n) {
            return surface.Vertices[surface.Indices[3 * triangle + n]];
        };
        const auto facing = [&](size_t i) {
            return glm::cross(corner(i, 1).Position - corner(i, 0).Position,
                              corner(i, 2).Position - corner(i, 0).Position);
        };
        std::vector<size_t> triangles;
        for (size_t i = 0; i < size_t(surface.TriangleCount()); ++i)
            if (glm::normalize(facing(i)).y > LowestFacing) triangles.push_back(i);
        if (triangles.empty()) return;

        // Each spot goes to the candidate that is farthest from those before it, which spreads them evenly.
        std::vector<MeshVertex> candidates;
        // Three candidates a triangle, each 35% of the way from its middle to a corner, which
        // keeps them off the shared edges.
        for (size_t i : triangles) {
            for (size_t n = 0; n < 3; ++n) {
                const Vec3 middle = (corner(i, 0).Position + corner(i, 1).Position + corner(i, 2).Position) / 3.0f;
                candidates.push_back({Math::Lerp(middle, corner(i, n).Position, 0.35f), glm::normalize(facing(i))});
            }
        }
        std::vector<float> room(candidates.size(), INFINITY);
        for (int spot = 0; spot < count; ++spot) {
            // At first each room is infinite, so the first candidate wins. After that, room holds
            // the distance to the nearest spot already placed.
            const MeshVertex center = candidates[size_t(std::ranges::max_element(room) - room.begin())];
            for (size_t i = 0; i < candidates.size(); ++i)
                room[i] = std::min(room[i], glm::distance(candidates[i].Position, center.Position));
            // Colours start at index 2 and are used in turn: with two of them, spot 3 takes index
            // 2 + 3 % 2 = 3.
            AddSpot(center, radius, FromJson<Color>(_part.Spots[2 + size_t(spot) % (_part.Spots.Size() - 2)]), spot);
        }
    }

    void AddSpot(const MeshVertex& center, float radius, Color color, int index) {
        const uint32_t corners = _detail == MeshDetail::Fine ? 8 : 4;
        // Turns a level patch to lie along the surface. It is raised by a fifth of its radius so
        // that it does not coincide with the triangle below.
        const Quat lying = Math::FromToRotation(Math::Up, center.Normal);
        const auto first = uint32_t(_mesh.Vertices.size());
        for (uint32_t i = 0; i < corners; ++i) {
            const Vec2 out = OnCircle(2 * Math::Pi * float(i) / float(corners) + float(index) * GoldenAngle) * radius;
            _mesh.Vertices.push_back(
                {center.Position + lying * Vec3(out.x, radius * 0.2f, out.y), center.Normal, {}, Color32::From(color)});
        }
        for (uint32_t i = 1; i + 1 < corners; ++i)
            ShapeBuilder::AddTriangle(_mesh, first, first + i, first + i + 1);
    }

    const ModelPart& _part;
    MeshDetail _detail;
    std::vector<Color> _colors;
    MeshData _mesh;
};

} // namespace

// The strings are the keys a model is written with, so changing one changes the format. Some
// differ from their fields: color fills Paint and rot fills Rotation.
void ModelPart::Describe(Fields& fields) {
    fields("sphere", Sphere);
    fields("dome", Dome);
    fields("box", Box);
    fields("cylinder", Cylinder);
    fields("cone", Cone);
    fields("torus", Torus);
    fields("star", Star);
    fields("leaf", Leaf);
    fields("disc", Disc);
    fields("lathe", Lathe);
    fields("tube", Tube);
    fields("extrude", Extrude);
    fields("model", Model);
    fields("parts", Parts);
    fields("sides", Sides);
    fields("height", Height);
    fields("round", Round);
    fields("arc", Arc);
    fields("taper", Taper);
    fields("flat", Flat);
    fields("fine", Fine);
    fields("color", Paint);
    fields("top", Top);
    fields("cut", Cut);
    fields("each", Each);
    fields("stripes", Stripes);
    fields("ribs", Ribs);
    fields("spots", Spots);
    fields("at", At);
    fields("rot", Rotation);
    fields("scale", Scale);
    fields("places", Places);
    fields("row", Row);
    fields("scatter", Scatter);
    fields("ring", Ring);
    fields("mirror", Mirror);
}

// A part that sets no shape, such as a plain group, gives an empty mesh.
MeshData BuildShape(const ModelPart& part, MeshDetail detail, Color inherited) {
    return ShapeMaker(part, detail, inherited).Make();
}

} // namespace pitfold
