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

    /// Counts a change of scene. A program that neither of the last two scenes drew with goes at the next drawing, and
    /// is compiled again if it is needed again: over a long session each level's own shaders would pile up.
    static void NextScene();

private:
    struct Kept {
        std::unique_ptr<GpuProgram> program;
        /// The change of scene after which it was last drawn with.
        int scene = 0;
    };

    std::map<std::string, Kept> _programs;
    int _trimmedAt = 0;
    std::unique_ptr<GpuProgram> _shadowProgram;
    std::map<std::string, bool, std::less<>> _movesWithTime;
};

} // namespace pitfold
