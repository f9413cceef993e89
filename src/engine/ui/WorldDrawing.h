#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// How UI that stands in the 3D scene is drawn. It is read from its -z side.
struct WorldDrawing {
    void Describe(Fields& fields) {
        fields("billboard", Billboard);
        fields("onTop", OnTop);
    }

    /// Faces the camera, however the node is turned.
    bool Billboard = false;
    /// Shows through whatever is in front.
    bool OnTop = false;
};

} // namespace pitfold
