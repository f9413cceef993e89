#include "game/meta/shared/PaidWindows.h"

#include <algorithm>

namespace pitfold::PaidWindows {

bool Has(const std::vector<DateTime>& paid, DateTime windowStart) {
    return std::ranges::find(paid, windowStart) != paid.end();
}

void Add(std::vector<DateTime>& paid, DateTime windowStart) {
    if (!Has(paid, windowStart)) paid.push_back(windowStart);
    Keep(paid);
}

void Keep(std::vector<DateTime>& paid) {
    std::ranges::sort(paid);
    paid.erase(std::ranges::unique(paid).begin(), paid.end());
    if (paid.size() > Kept) paid.erase(paid.begin(), paid.end() - ptrdiff_t(Kept));
}

} // namespace pitfold::PaidWindows
