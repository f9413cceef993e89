#pragma once

namespace pitfold {

/// What the renderer may spend time on.
struct Quality {
    static Quality& Current() {
        static Quality quality;
        return quality;
    }
    /// 0 is everything, 1 gives up smooth edges, and 2 shadows too.
    static Quality OfLevel(int level) { return {.SmoothEdges = level < 1, .Shadows = level < 2}; }

    bool SmoothEdges = true;
    bool Shadows = true;
};

} // namespace pitfold
