/*
 * Keeps a mesh's vertices in several levels of detail, along with their bounds and revision. A
 * mesh with a model builds its other forms when they are first asked for; one given plain data has
 * the normal form alone. Writes to the vertices go through `Edit`, which takes a new revision,
 * drops the model and marks the form stale. It leaves `_bounds` alone, so a writer that moves
 * vertices must compute them again.
 */
#include "engine/render/Mesh.h"

#include "engine/render/Revision.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/model/Model.h"

namespace pitfold {

Mesh::Mesh(MeshData data) {
    SetData(std::move(data));
}
Mesh::~Mesh() = default;

std::shared_ptr<Mesh> Mesh::Load(const std::string& key) {
    return FromJson(ReadModel(key), key);
}

std::shared_ptr<Mesh> Mesh::FromJson(const Json& model, const std::string& source) {
    auto mesh = std::make_shared<Mesh>(BuildModel(model, MeshDetail::Normal, source));
    // Set after construction, because the constructor goes through `Edit`, which clears the model.
    mesh->_model = model;
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Copy() const {
    return std::make_shared<Mesh>(Data());
}

Mesh::Form& Mesh::FormFor(MeshDetail detail) const {
    Form& normal = _forms[size_t(MeshDetail::Normal)];
    // Without a model, every detail shares the normal form.
    if (_model.IsNull()) return normal;
    Form& form = _forms[size_t(detail)];
    if (!form.data && detail == MeshDetail::StandIn) {
        form.data = FormFor(MeshDetail::Rough).data->StandIn();
    } else if (!form.data) {
        // A model that this one includes may have gone with its bundle.
        form.data = normal.data;
        // If the build throws, the normal data put in above stays, so the form is not empty and
        // the build is not tried again.
        Log::Guarded([&] { form.data = BuildModel(_model, detail, Key); });
    }
    return form;
}

const MeshData& Mesh::Data(MeshDetail detail) const {
    return *FormFor(detail).data;
}

MeshData& Mesh::Edit() {
    _revision = NextRevision();
    // The model no longer matches vertices that are written to; clearing it first makes `FormFor`
    // return the normal form for each detail.
    _model = Json();
    Form& form = FormFor(MeshDetail::Normal);
    form.stale = true;
    if (!form.data) form.data.emplace();
    return *form.data;
}

void Mesh::SetData(MeshData data) {
    // Checked before anything changes, so a throw leaves the old data whole. With three vertices,
    // index 3 is refused.
    if (std::ranges::any_of(data.Indices, [&](uint32_t index) { return index >= data.Vertices.size(); }))
        throw std::out_of_range("A triangle names a vertex that the mesh does not have.");
    _bounds = data.ComputeBounds();
    Edit() = std::move(data);
}

std::vector<Vec3> Mesh::Positions() const {
    std::vector<Vec3> positions;
    for (const MeshVertex& vertex : Data().Vertices)
        positions.push_back(vertex.Position);
    return positions;
}

std::vector<Color> Mesh::Colors() const {
    std::vector<Color> colors;
    for (const MeshVertex& vertex : Data().Vertices)
        colors.push_back(vertex.Color.ToColor());
    return colors;
}

void Mesh::SetPositions(std::span<const Vec3> positions) {
    MeshData& data = Edit();
    // Vertices beyond a short list, and those given a position that is not finite, keep their old
    // place.
    for (size_t i = 0; i < std::min(positions.size(), data.Vertices.size()); ++i)
        if (Math::IsFinite(positions[i])) data.Vertices[i].Position = positions[i];
    _bounds = data.ComputeBounds();
}

void Mesh::SetColors(std::span<const Color> colors) {
    MeshData& data = Edit();
    for (size_t i = 0; i < std::min(colors.size(), data.Vertices.size()); ++i)
        data.Vertices[i].Color = Color32::From(colors[i]);
}

void Mesh::RecalculateNormals() {
    MeshData& data = Edit();
    std::vector<Vec3> sums(data.Vertices.size());
    // Leftover indices that make no whole triangle are skipped: seven give two triangles.
    for (size_t i = 0; i + 2 < data.Indices.size(); i += 3) {
        const auto corner = [&](size_t n) { return data.Vertices[data.Indices[i + n]].Position; };
        // Left at its full length, twice the triangle's area, so that larger faces weigh more in
        // the sum.
        const Vec3 facing = glm::cross(corner(1) - corner(0), corner(2) - corner(0));
        for (size_t n = 0; n < 3; ++n)
            sums[data.Indices[i + n]] += facing;
    }
    // A vertex in no triangle, or whose faces cancel out, keeps its normal, as a zero sum cannot
    // be normalized.
    for (size_t i = 0; i < sums.size(); ++i)
        if (sums[i] != Vec3()) data.Vertices[i].Normal = glm::normalize(sums[i]);
}

} // namespace pitfold
