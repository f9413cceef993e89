#pragma once

#include "engine/render/Bitmap.h"

namespace pitfold {

/// A square picture of a model on a clear background, lit as in the game and outlined. It needs no graphics context.
/// Throws `AssetError` if the model cannot be loaded.
Bitmap RenderModelIcon(const std::string& modelKey, int size = 192);

} // namespace pitfold
