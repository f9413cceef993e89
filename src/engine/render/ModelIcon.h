#pragma once

#include "engine/render/MeshData.h"

namespace pitfold {

/// A square picture of a model on a clear background, lit as in the game and outlined. It needs no graphics context.
/// Throws if the model cannot be loaded.
Bitmap RenderModelIcon(const std::string& modelKey, int size = 192);
/// Safe on any thread.
Bitmap RenderMeshIcon(const MeshData& mesh, int size);

} // namespace pitfold
