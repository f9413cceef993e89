#include "engine/render/Quality.h"

#include <algorithm>

namespace pitfold {

bool QualityGovernor::Count(double frameMs, Quality& quality) {
    if (quality.Level() >= Quality::LowestLevel) return false;
    _frames.push_back(frameMs);
    if (int(_frames.size()) < Run) return false;
    const auto middle = _frames.begin() + Run / 2;
    std::ranges::nth_element(_frames, middle);
    const bool slow = *middle > SlowMs;
    _frames.clear();
    if (slow) quality = Quality::OfLevel(quality.Level() + 1);
    return slow;
}

} // namespace pitfold
