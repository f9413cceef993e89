#pragma once

#include "engine/assets/Assets.h"
#include "engine/render/MeshData.h"

namespace pitfold {

struct GpuMesh;

/// In content, a model (docs/models.md) by key or in place. Built in are "shapes/cube", "shapes/sphere" and
/// "shapes/cylinder" (one unit across, centred), "shapes/plane" (one unit square, facing up) and "shapes/quad" (facing
/// -z).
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
    /// Changes whenever the vertices do.
    uint64_t Revision() const { return _revision; }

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
    mutable std::array<Form, 5> _forms;
    Bounds _bounds;
    uint64_t _revision = 0;
};

} // namespace pitfold
