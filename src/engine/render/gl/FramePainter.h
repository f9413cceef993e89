#pragma once

#include "engine/render/Display.h"

namespace pitfold {

class Camera;
class Material;

/// Puts a whole frame together. Each of these makes a graphics context if there is none.
namespace FramePainter {

/// Into the window if there is one, ready to be shown; or nothing, if the screen shows that picture already.
DrawStats PaintScreen();
/// The next `PaintScreen` draws, whatever the screen shows.
void LoseScreen();
/// Always with smooth edges.
DrawStats PaintInto(Bitmap& picture);
/// What `PaintScreen` left off the screen, without drawing.
void ReadScreen(Bitmap& picture);
/// Whether `PaintScreen` may draw only what changed over a kept picture of what stands still beneath it.
void KeepStill(bool keep);
void PaintTarget(const Camera& camera);
/// With and without shadows, so that no later frame has to wait for them.
void CompileShaders(const Material& material);

} // namespace FramePainter
} // namespace pitfold
