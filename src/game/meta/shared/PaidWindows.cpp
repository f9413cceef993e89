/*
 * Keeps lists of paid event windows, either bare starts or windows with the ids paid in each. The
 * adding calls append and leave it to Keep to sort, merge and trim, so the lists stay bounded; the
 * lookups work on a list in any order.
 */
#include "game/meta/shared/PaidWindows.h"

#include <algorithm>

namespace pitfold {

void PaidInWindow::Describe(Fields& fields) {
    fields("Window", Window);
    fields("Ids", Ids, Mark::Replace);
}

} // namespace pitfold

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
    // `unique` drops only equal neighbours, so the sort must come first. It also puts the earliest
    // starts in front, where the trim takes them.
    paid.erase(std::ranges::unique(paid).begin(), paid.end());
    if (paid.size() > Kept) paid.erase(paid.begin(), paid.end() - ptrdiff_t(Kept));
}

bool Has(const std::vector<PaidInWindow>& paid, DateTime window, int id) {
    const auto found = std::ranges::find(paid, window, &PaidInWindow::Window);
    return found != paid.end() && std::ranges::find(found->Ids, id) != found->Ids.end();
}

std::vector<int> IdsOf(const std::vector<PaidInWindow>& paid, DateTime window) {
    const auto found = std::ranges::find(paid, window, &PaidInWindow::Window);
    if (found == paid.end()) return {};
    std::vector<int> ids = found->Ids;
    std::ranges::sort(ids);
    return ids;
}

int PaidFromTheFirst(const std::vector<PaidInWindow>& paid, DateTime window) {
    int count = 0;
    // Ids count from 0 here, and the first gap stops the count: ids 0, 1 and 3 give 2.
    while (Has(paid, window, count))
        ++count;
    return count;
}

void Add(std::vector<PaidInWindow>& paid, DateTime window, int id) {
    if (Has(paid, window, id)) return;
    // This may be a second entry for the same window; Keep merges the two.
    paid.push_back({.Window = window, .Ids = {id}});
    Keep(paid);
}

void Add(std::vector<PaidInWindow>& paid, const std::vector<PaidInWindow>& other) {
    paid.insert(paid.end(), other.begin(), other.end());
    Keep(paid);
}

void Keep(std::vector<PaidInWindow>& paid) {
    KeepIds(paid, &PaidInWindow::Window);
}

} // namespace pitfold::PaidWindows
