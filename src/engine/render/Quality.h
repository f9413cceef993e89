#pragma once

#include <vector>

namespace pitfold {

/// What the renderer may spend time on.
struct Quality {
    static constexpr int LowestLevel = 2;

    static Quality& Current() {
        static Quality quality;
        return quality;
    }
    /// 0 is everything, 1 gives up smooth edges, and 2 shadows too.
    static Quality OfLevel(int level) { return {.SmoothEdges = level < 1, .Shadows = level < 2}; }
    int Level() const { return !Shadows ? 2 : !SmoothEdges ? 1 : 0; }

    bool SmoothEdges = true;
    bool Shadows = true;
};

/// Gives up a level of quality at a time while the frames come too slowly to keep up with the screen, as a phone game
/// does on a weak phone. It never gives any back, so that the picture does not change back and forth.
class QualityGovernor {
public:
    /// Frames are judged in runs of this many, and a run is too slow when its median is.
    static constexpr int Run = 120;
    static constexpr double SlowMs = 20;

    /// The time since the last frame; returns whether that lowered `quality`.
    bool Count(double frameMs, Quality& quality);

private:
    std::vector<double> _frames;
};

} // namespace pitfold
