#include <gtest/gtest.h>

#include "engine/render/Quality.h"

namespace pitfold {
namespace {

/// The level after each run of frames of these lengths, from full quality.
std::vector<int> LevelsAfter(const std::vector<std::vector<double>>& runs) {
    QualityGovernor governor;
    Quality quality;
    std::vector<int> levels;
    for (const std::vector<double>& pattern : runs) {
        for (int frame = 0; frame < QualityGovernor::Run; ++frame)
            governor.Count(pattern[size_t(frame) % pattern.size()], quality);
        levels.push_back(quality.Level());
    }
    return levels;
}

TEST(QualityTest, SlowRunsOfFramesGiveUpALevelEachAndFastOnesGiveNothingBack) {
    const std::vector<double> fast{16.7};
    const std::vector<double> slow{33};
    // A hitch every few frames is not a slow run; mostly slow frames are, whatever the odd fast one.
    const std::vector<double> hitches{16.7, 16.7, 90};
    const std::vector<double> mostlySlow{33, 33, 10};
    const struct {
        std::vector<std::vector<double>> runs;
        std::vector<int> levels;
    } cases[] = {
        {{fast, fast}, {0, 0}},
        {{hitches, hitches}, {0, 0}},
        {{slow, fast, mostlySlow, slow}, {1, 1, 2, 2}},
    };
    for (const auto& [runs, levels] : cases)
        EXPECT_EQ(LevelsAfter(runs), levels);
}

} // namespace
} // namespace pitfold
