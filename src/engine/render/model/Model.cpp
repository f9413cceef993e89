/*
 * Turns a model described in JSON into a single triangle mesh. AddPart builds a part's contents
 * once for each of its colours and appends them at every copy that CopiesOf lists. BuildContents
 * joins the part's own shape, its children and the model that it names, and goes back to AddPart
 * for the latter two. Limits on nesting, copies and vertices end a runaway model with a JsonError,
 * to which BuildModel adds the source before it welds the finished mesh.
 */
#include "engine/render/model/Model.h"

#include "engine/assets/Assets.h"
#include "engine/render/model/ModelPart.h"
#include "engine/render/model/ShapeBuilder.h"

namespace pitfold {
namespace {

constexpr int MaxNesting = 16;
constexpr int MaxCopies = 256;
constexpr size_t MaxVertices = 500'000;
constexpr float GoldenAngleDegrees = 137.50776f;
const Quat NoTurn{1, 0, 0, 0};

const std::map<std::string, const char*, std::less<>> BuiltInShapes{
    {"shapes/cube", R"({"box": 1, "at": [0, -0.5, 0]})"},
    {"shapes/sphere", R"({"sphere": 0.5, "sides": 16})"},
    {"shapes/cylinder", R"({"cylinder": [0.5, 1], "sides": 24, "at": [0, -0.5, 0]})"},
    {"shapes/plane", R"({"box": [1, 0, 1]})"},
    {"shapes/quad", R"({"box": [1, 0, 1], "rot": [-90, 0, 0]})"},
};

Mat4 Moved(Vec3 offset) {
    return Math::Compose(offset, NoTurn, Vec3(1));
}
Mat4 Turned(float degrees) {
    return Math::Compose({}, Math::AngleAxis(degrees, Math::Up), Vec3(1));
}
// Cuts off the fraction and keeps the count in range: 2.9 gives 2, 0 gives 1 and 1000 gives 256.
int CopyCount(float written) {
    return Math::Clamp(Math::TruncateToInt(written), 1, MaxCopies);
}

/// Every one of `copies`, moved by every one of `moves`.
void Repeat(std::vector<Mat4>& copies, const std::vector<Mat4>& moves) {
    // A step that the part does not use has no moves and must leave the copies as they are, not
    // remove them.
    if (moves.empty()) return;
    // Checked before anything is built, since the counts of successive steps multiply.
    if (copies.size() * moves.size() > MaxVertices) throw JsonError("too many copies");
    std::vector<Mat4> result;
    // The move is applied after what the copy already has. All copies of the first move come
    // before those of the second, an order that decides which colour each gets in AddPart.
    for (const Mat4& move : moves)
        for (const Mat4& copy : copies)
            result.push_back(move * copy);
    copies = std::move(result);
}

// Each step repeats the result of the steps before it, so their order matters: a ring turns the
// part about its parent's origin after it has been put in place. Three places, a row of 2 and a
// ring of 4 give 24 copies.
std::vector<Mat4> CopiesOf(const ModelPart& part) {
    std::vector<Mat4> copies{Math::Compose({}, part.Rotation, part.Scale)};
    std::vector<Mat4> moves;
    if (!part.Scatter.empty()) {
        if (part.Scatter.size() < 2) throw JsonError("scatter takes a count, a radius and optionally a drop");
        const int count = CopyCount(part.Scatter[0]);
        const float drop = part.Scatter.size() > 2 ? part.Scatter[2] : 0;
        for (int i = 0; i < count; ++i) {
            // The square root gives each copy an equal share of the disc's area, so the middle is
            // not crowded. Four copies in a radius of 2 lie at about 0.71, 1.22, 1.58 and 1.87.
            const float share = (float(i) + 0.5f) / float(count);
            const Vec3 offset(0, -drop * share, part.Scatter[1] * std::sqrt(share));
            moves.push_back(Turned(float(i) * GoldenAngleDegrees) * Moved(offset));
        }
    }
    // The exchange also empties the list for the next step.
    Repeat(copies, std::exchange(moves, {}));
    Repeat(copies, {Moved(part.At)});

    for (Vec3 place : part.Places)
        moves.push_back(Moved(place));
    Repeat(copies, std::exchange(moves, {}));

    if (!part.Row.empty()) {
        if (part.Row.size() != 4) throw JsonError("row takes a count and a step along x, y and z");
        for (int i = 0; i < CopyCount(part.Row[0]); ++i)
            moves.push_back(Moved(Vec3(part.Row[1], part.Row[2], part.Row[3]) * float(i)));
    }
    Repeat(copies, std::exchange(moves, {}));

    // At least one, so a part without a ring gets a single turn by zero degrees.
    const int inRing = CopyCount(float(part.Ring));
    for (int i = 0; i < inRing; ++i)
        moves.push_back(Turned(360 * float(i) / float(inRing)));
    Repeat(copies, moves);

    for (char axis : part.Mirror) {
        if (axis < 'x' || axis > 'z') throw JsonError("mirror takes the letters x, y and z");
        Vec3 flip(1);
        flip[axis - 'x'] = -1;
        // The unmirrored copies stay, so each letter doubles the count: "xz" makes four of one.
        Repeat(copies, {Mat4(1), Math::Compose({}, NoTurn, flip)});
    }
    return copies;
}

ModelPart ReadPart(const Json& json, const std::string& source) {
    return FromJson<ModelPart>(json, Assets::ContentSettings(source));
}

float SurfaceOf(const MeshData& mesh) {
    float area = 0;
    const auto corner = [&](size_t i) { return mesh.Vertices[mesh.Indices[i]].Position; };
    for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3)
        area += glm::length(glm::cross(corner(i + 1) - corner(i), corner(i + 2) - corner(i))) / 2;
    return area;
}

// Compares siblings by surface: beside one of 10, a part below 0.8 goes. The largest itself always
// stays.
void DropSlightParts(std::vector<MeshData>& parts) {
    constexpr float SlightShare = 0.08f;
    float largest = 0;
    for (const MeshData& part : parts)
        largest = std::max(largest, SurfaceOf(part));
    std::erase_if(parts, [&](const MeshData& part) { return SurfaceOf(part) < largest * SlightShare; });
}

void AddPart(MeshData& mesh, const ModelPart& part, MeshDetail detail, Color inherited, int nesting);

MeshData BuildContents(const ModelPart& part, MeshDetail detail, Color inherited, int nesting) {
    MeshData mesh = BuildShape(part, detail, inherited);
    // Only a paint written as a string replaces the colour for what lies inside; otherwise the
    // inherited one goes on down.
    const Color passedOn = part.Paint.IsString() ? FromJson<Color>(part.Paint) : inherited;
    // Children are built apart from the mesh, so that the slight ones can be dropped before they
    // are joined to it.
    std::vector<MeshData> children;
    for (const ModelPart& child : part.Parts)
        AddPart(children.emplace_back(), child, detail, passedOn, nesting + 1);
    if (detail == MeshDetail::Rough) DropSlightParts(children);
    for (const MeshData& child : children)
        ShapeBuilder::Append(mesh, child, Mat4(1));
    // Counts as one level deeper, like a child, which is how a model that names itself runs into
    // the nesting limit.
    if (!part.Model.empty()) AddPart(mesh, ReadPart(ReadModel(part.Model), part.Model), detail, passedOn, nesting + 1);
    return mesh;
}

void AddPart(MeshData& mesh, const ModelPart& part, MeshDetail detail, Color inherited, int nesting) {
    if (nesting > MaxNesting) throw JsonError("a model contains itself");
    if (part.Fine && detail <= MeshDetail::Coarse) return;
    std::vector<MeshData> variants;
    // Each colour is built only once, however many copies there are. The copies take the variants
    // in turn: three copies of two colours get the first, the second and the first.
    for (Color color : part.Each.empty() ? std::vector{inherited} : part.Each)
        variants.push_back(BuildContents(part, detail, color, nesting));
    size_t index = 0;
    for (const Mat4& copy : CopiesOf(part)) {
        ShapeBuilder::Append(mesh, variants[index++ % variants.size()], copy);
        // Checked after each copy, so the mesh stops growing within one copy of the limit.
        if (mesh.Vertices.size() > MaxVertices) throw JsonError("too many vertices");
    }
}

/// Merges equal vertices and drops unused ones: without a GPU, vertices are most of a frame's cost.
MeshData Welded(const MeshData& mesh) {
    // Positions and texture coordinates count as equal if they round to the same 4096th: 0.50001
    // and 0.5 both give 2048. Normals and colours are compared too, so hard edges and colour
    // borders keep their separate vertices.
    constexpr float Grid = 4096;
    MeshData result;
    std::map<std::array<int, 9>, uint32_t> known;
    for (uint32_t index : mesh.Indices) {
        const MeshVertex& vertex = mesh.Vertices[index];
        const Vec3Int position = glm::round(vertex.Position * Grid);
        const Vec3Int normal = glm::round(vertex.Normal * 64.0f);
        const Vec2Int uv = glm::round(vertex.Uv * Grid);
        const std::array key{position.x, position.y, position.z,
                             normal.x,   normal.y,   normal.z,
                             uv.x,       uv.y,       std::bit_cast<int>(vertex.Color)};
        const auto [place, isNew] = known.try_emplace(key, uint32_t(result.Vertices.size()));
        if (isNew) result.Vertices.push_back(vertex);
        // Each index is carried over in order, so the triangles stay the same, and vertices that
        // no index names are never copied.
        result.Indices.push_back(place->second);
    }
    return result;
}

} // namespace

MeshData BuildModel(const Json& model, MeshDetail detail, const std::string& source) {
    const ModelPart root = ReadPart(model, source);
    MeshData mesh;
    try {
        AddPart(mesh, root, detail, Color::White(), 0);
    } catch (const JsonError& error) {
        throw JsonError(source + ": " + error.what());
    }
    return Welded(mesh);
}

// Built-in shapes come before files of the same name.
Json ReadModel(const std::string& key) {
    const auto builtIn = BuiltInShapes.find(key);
    if (builtIn != BuiltInShapes.end()) return Json::Parse(builtIn->second);
    const Json file = Assets::ReadJson(key);
    if (!file.Contains("use")) return file;
    // A file with "use" holds its model under "model". Anything there but an object is wrapped as
    // a part that refers to it, so the caller gets a part either way.
    return file["model"].IsObject() ? file["model"] : Json::Object({{"model", file["model"]}});
}

} // namespace pitfold
