/*
 * Feeds frames to a fresh FramePace for each case through RestsAfter, first the runs in `before`
 * and then one last frame, and compares both whether it rests and the seconds it gives with what
 * the case expects.
 */
#include <gmock/gmock.h>

#include "engine/scene/FramePace.h"

namespace pitfold {
namespace {

struct Frame {
    bool kept;
    bool still;
};

/// Runs `count` frames of one kind and gives whether the pace rests after the last.
bool RestsAfter(FramePace& pace, int count, Frame frame) {
    for (int i = 0; i < count; ++i)
        pace.Count(frame.kept, frame.still);
    return pace.Rests();
}

TEST(FramePaceTest, OnlyAStillGameWhosePictureHasSettledRestsAndAnyChangeEndsTheRestAtOnce) {
    constexpr int Settled = FramePace::SettlingFrames;
    constexpr Frame StillAndKept{true, true};
    struct Case {
        const char* name;
        std::vector<std::pair<int, Frame>> before;
        Frame last;
        bool rests;
    };
    // With N for SettlingFrames, N - 1 still and kept frames and the last one make N, so the pace
    // rests; N - 2 and the last one fall a frame short. In the fifth case one drawn frame ends a
    // run of 3N, and the single quiet frame after it is not enough to rest again.
    const Case cases[] = {
        {"settled", {{Settled - 1, StillAndKept}}, StillAndKept, true},
        {"not yet settled", {{Settled - 2, StillAndKept}}, StillAndKept, false},
        {"kept frames of a game in play", {{Settled * 3, {true, false}}}, {true, false}, false},
        {"a frame drawn", {{Settled * 3, StillAndKept}}, {false, true}, false},
        {"settling again after a frame drawn", {{Settled * 3, StillAndKept}, {1, {false, true}}}, StillAndKept, false},
        {"the game moving again", {{Settled * 3, StillAndKept}}, {true, false}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FramePace pace;
        for (const auto& [count, frame] : test.before)
            RestsAfter(pace, count, frame);
        EXPECT_EQ(RestsAfter(pace, 1, test.last), test.rests);
        EXPECT_EQ(pace.Seconds(), test.rests ? FramePace::RestingSeconds : FramePace::FrameSeconds);
    }
}

} // namespace
} // namespace pitfold
