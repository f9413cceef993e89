/*
 * Collects frame and drawing times into runs and moves the quality by one level according to their
 * medians. Each change, and each switch of judging, goes through `Settle`, which drops the samples
 * and skips some frames.
 */
#include "engine/render/Quality.h"

#include <algorithm>

namespace pitfold {
namespace {

double Median(std::vector<double>& values) {
    // Needs at least one value, and reorders them. Of 120 it takes the 61st smallest, so a few
    // stutters hardly count.
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

} // namespace

void QualityGovernor::SetJudging(bool judging) {
    if (std::exchange(_judging, judging) != judging) Settle();
}

void QualityGovernor::Settle() {
    _settling = SettlingFrames;
    _frames.clear();
    _draws.clear();
}

bool QualityGovernor::Count(double frameMs, double drawMs, Quality& quality, int highestLevel) {
    if (!_judging) return false;
    if (_settling > 0) {
        --_settling;
        return false;
    }
    _frames.push_back(frameMs);
    _draws.push_back(drawMs);
    if (int(_frames.size()) < Run) return false;
    const double frame = Median(_frames);
    const double draw = Median(_draws);
    _frames.clear();
    _draws.clear();

    const int level = quality.Level();
    if (frame > SlowMs && level < Quality::LowestLevel) {
        _roomyRuns = 0;
        quality = Quality::OfLevel(level + 1);
        Settle();
        return true;
    }
    const bool roomy = frame <= SteadyMs && draw <= RoomyDrawMs && level > highestLevel;
    _roomyRuns = roomy ? _roomyRuns + 1 : 0;
    // Being roomy implies a level above `highestLevel`, so with that at 0 or more the index is
    // valid. Climbs to the same level take 1, 2, then 4 roomy runs in a row.
    if (!roomy || _roomyRuns < _patience[size_t(level - 1)]) return false;
    _roomyRuns = 0;
    _patience[size_t(level - 1)] *= 2;
    quality = Quality::OfLevel(level - 1);
    Settle();
    return true;
}

} // namespace pitfold
