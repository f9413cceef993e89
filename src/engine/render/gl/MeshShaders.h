#pragma once

#include "engine/render/gl/GpuResources.h"

namespace pitfold {

class Material;

/// The programs that draw meshes, each compiled when it is first needed with only the features that it uses.
class MeshShaders {
public:
    enum Attribute { Position, Row0, Row1, Row2, Normal, Uv, Paint, Tint };
    static constexpr int ShadowUnit = 1;

    /// A material whose shader does not compile is logged once and drawn without it.
    const GpuProgram& For(const Material& material, bool shadowed);
    const GpuProgram& ForShadowMap();
    /// Whether the material's shader changes its picture with the time, so that no two frames show it alike.
    bool MovesWithTime(const Material& material);

private:
    std::map<std::string, std::unique_ptr<GpuProgram>> _programs;
    std::unique_ptr<GpuProgram> _shadowProgram;
    std::map<std::string, bool, std::less<>> _movesWithTime;
};

} // namespace pitfold
