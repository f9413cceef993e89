#include <gtest/gtest.h>

#include "engine/render/Quality.h"

namespace pitfold {
namespace {

struct Stretch {
    /// Frames' lengths and their drawing's, in turn.
    std::vector<double> frames;
    std::vector<double> draws{4};
    /// Runs of frames that count, after the first seconds if `settles`.
    int runs = 1;
    bool settles = true;
    bool judged = true;
};

/// The level after each stretch, from the highest that is allowed.
std::vector<int> LevelsAfter(const std::vector<Stretch>& stretches, int highest = 0) {
    QualityGovernor governor;
    Quality quality = Quality::OfLevel(highest);
    std::vector<int> levels;
    for (const Stretch& stretch : stretches) {
        governor.SetJudging(stretch.judged);
        const int frames = QualityGovernor::Run * stretch.runs + (stretch.settles ? QualityGovernor::SettlingFrames : 0);
        for (int frame = 0; frame < frames; ++frame)
            governor.Count(stretch.frames[size_t(frame) % stretch.frames.size()],
                           stretch.draws[size_t(frame) % stretch.draws.size()], quality, highest);
        levels.push_back(quality.Level());
    }
    return levels;
}

TEST(QualityTest, SlowRunsInPlayGiveUpALevelEachAndRoomyOnesTakeItBackEachTimeMoreSlowly) {
    const std::vector<double> steady{16.7};
    const std::vector<double> slow{33};
    // A hitch every few frames is not a slow run; mostly slow frames are, whatever the odd fast one.
    const std::vector<double> hitches{16.7, 16.7, 90};
    const std::vector<double> mostlySlow{33, 33, 10};
    const std::vector<double> heavyDrawing{14};
    // Frames are not judged for some seconds after judging starts, and after each change.
    const struct {
        const char* name;
        std::vector<Stretch> stretches;
        int highest;
        std::vector<int> levels;
    } cases[] = {
        {"steady", {{steady, {4}, 3}}, 0, {0}},
        {"hitches", {{hitches, {4}, 3}}, 0, {0}},
        {"slow, but not in play", {{slow, {4}, 10, false, false}}, 0, {0}},
        {"the first seconds of play", {{slow, {4}, 1, false}}, 0, {0}},
        {"slow in play", {{slow}, {mostlySlow}}, 0, {1, 2}},
        {"back when there is room", {{slow}, {steady}}, 0, {1, 0}},
        {"not back while the drawing takes most of a frame", {{slow}, {steady, heavyDrawing, 4}}, 0, {1, 1}},
        {"back the second time only after twice as long",
         {{slow}, {steady}, {slow}, {steady}, {steady, {4}, 1, false}},
         0,
         {1, 0, 1, 1, 0}},
        {"never above the highest allowed", {{slow}, {steady}, {steady, {4}, 4}}, 1, {2, 1, 1}},
    };
    for (const auto& [name, stretches, highest, levels] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LevelsAfter(stretches, highest), levels);
    }
}

} // namespace
} // namespace pitfold
