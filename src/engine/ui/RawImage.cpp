/*
 * Paints the part of a texture that `Uv` picks, measured from the bottom, over the whole rect:
 * height 0.5 shows the lower half.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/draw/Painter.h"

namespace pitfold {

REGISTER_TYPE(RawImage);

void RawImage::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("uv", Uv);
}

void RawImage::Paint(Painter& painter) {
    // A texture's coordinates run downwards.
    if (Source)
        painter.DrawRegion({Source.get(), {Uv.x, 1 - Uv.y, Uv.width, -Uv.height}}, GetRect()->LocalRect(), Tint);
}

} // namespace pitfold
