#pragma once

#include "engine/assets/Assets.h"
#include "engine/render/Bitmap.h"

namespace pitfold {

struct GpuMesh;

struct MeshVertex {
    Vec3 Position;
    Vec3 Normal{0, 1, 0};
    Vec2 Uv;
    Color32 Color;
};

/// Triangles, clockwise when seen from the front.
struct MeshData {
    std::vector<MeshVertex> Vertices;
    std::vector<uint32_t> Indices;

    int TriangleCount() const { return int(Indices.size() / 3); }
    Bounds ComputeBounds() const;
};

/// How finely a model is built. Small things on the screen and all shadows use the coarse form.
enum class MeshDetail { Coarse, Normal, Fine };

/// In content, a model (docs/models.md) by key or in place. Built in are "shapes/cube", "shapes/sphere" and
/// "shapes/cylinder" (one unit across, centred), "shapes/plane" (one unit square, facing up) and "shapes/quad" (facing -z).
class Mesh final : public Asset {
public:
    explicit Mesh(MeshData data = {});
    ~Mesh() override;
    static std::shared_ptr<Mesh> Load(const std::string& key);
    static std::shared_ptr<Mesh> FromJson(const Json& model, const std::string& source);

    /// A mesh of its own, to write to.
    std::shared_ptr<Mesh> Copy() const;

    const MeshData& Data(MeshDetail detail = MeshDetail::Normal) const;
    void SetData(MeshData data);
    const Bounds& GetBounds() const { return _bounds; }

    std::vector<Vec3> Positions() const;
    std::vector<Color> Colors() const;
    /// One for each vertex; any more are ignored.
    void SetPositions(std::span<const Vec3> positions);
    void SetColors(std::span<const Color> colors);
    void RecalculateNormals();

private:
    friend struct GpuMesh;

    struct Form {
        std::optional<MeshData> data;
        std::unique_ptr<GpuMesh> gpu;
        bool stale = true;
    };

    Form& FormFor(MeshDetail detail) const;
    MeshData& Edit();

    /// Null once the vertices have been written to.
    Json _model;
    mutable std::array<Form, 3> _forms;
    Bounds _bounds;
};

} // namespace pitfold
