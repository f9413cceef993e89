#pragma once

#include <array>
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
/// does on a weak phone, and takes it back once they keep up with room to spare. Frames are judged only while they
/// are worth judging by (a level being played, and not its first seconds, which loading and the camera's swoop
/// fill), and each climb back to a level that was given up takes twice as long as the last, so that the picture
/// does not change back and forth.
class QualityGovernor {
public:
    /// Frames are judged in runs of this many, and a run is too slow when its median is.
    static constexpr int Run = 120;
    static constexpr double SlowMs = 20;
    /// A run keeps up when its median frame comes within this of the screen's pace, and it has room to spare when the
    /// median drawing took no more than this.
    static constexpr double SteadyMs = 17.5;
    static constexpr double RoomyDrawMs = 8;
    /// The frames that are not judged after judging starts, or after a change of quality.
    static constexpr int SettlingFrames = 180;

    void SetJudging(bool judging);
    /// The time since the last frame, and what drawing it took; returns whether that changed `quality`, which never
    /// rises above `highestLevel` (0 is the highest).
    bool Count(double frameMs, double drawMs, Quality& quality, int highestLevel = 0);

private:
    void Settle();

    bool _judging = false;
    int _settling = 0;
    std::vector<double> _frames;
    std::vector<double> _draws;
    int _roomyRuns = 0;
    /// By level: the runs with room to spare that it takes to climb back to it.
    std::array<int, Quality::LowestLevel + 1> _patience{1, 1, 1};
};

} // namespace pitfold
