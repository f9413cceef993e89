#include <gtest/gtest.h>

#include "game/meta/shared/PaidWindows.h"

namespace pitfold {
namespace {

/// Windows paid in any order, some twice, and more of them than are kept: each is kept once, and only the earliest go.
TEST(PaidWindows, KeepsEachPaidWindowOnceAndDropsOnlyTheEarliestPastTheBound) {
    const DateTime first = DateTime::Utc(2026, 3, 2);
    const auto window = [first](int week) { return first.AddDays(7 * week); };
    const int count = int(PaidWindows::Kept) + 6;
    std::vector<DateTime> paid;
    // A year ahead first, as a clock run ahead pays, then the right clock's weeks, each twice.
    PaidWindows::Add(paid, window(count - 1));
    for (int week = 0; week < count - 1; ++week) {
        PaidWindows::Add(paid, window(week));
        PaidWindows::Add(paid, window(week));
    }
    ASSERT_EQ(paid.size(), PaidWindows::Kept);
    for (int week = 0; week < count; ++week)
        EXPECT_EQ(PaidWindows::Has(paid, window(week)), week >= count - int(PaidWindows::Kept)) << week;
    EXPECT_TRUE(std::ranges::is_sorted(paid));
}

} // namespace
} // namespace pitfold
