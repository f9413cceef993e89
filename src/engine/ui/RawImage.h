#pragma once

#include "engine/ui/Graphic.h"

namespace pitfold {

class Texture;

/// Shows a texture as it is, such as what a camera renders. Draws nothing without one.
class RawImage final : public Graphic {
public:
    void Describe(Fields& fields) override;
    void Paint(Painter& painter) override;

    std::shared_ptr<Texture> Source;
    Rect Uv{0, 0, 1, 1};
};

} // namespace pitfold
