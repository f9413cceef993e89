#pragma once

#include <vector>

#include "core/data/ValueBounds.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// The starts of the windows of an event whose once-a-window reward has been paid. The device's clock is the
/// player's to move, so a window may be paid on a clock that ran ahead and come round again on the right one, after
/// any number of trips back and forth: every paid window is kept, and none is forgotten because the clock has passed
/// it. Only the count is bounded, by dropping the earliest windows, which only a clock set back by months could show
/// again.
namespace PaidWindows {

inline constexpr size_t Kept = 64;
// The services refuse a longer list of the windows that a synced state keeps.
static_assert(Kept == ValueBounds::MaxItemsOf("ClassicRace", "JoinLivesPaid"));
static_assert(Kept == ValueBounds::MaxItemsOf("StrikeRush", "StartersPaid"));
static_assert(Kept == ValueBounds::MaxItemsOf("StrikeRush", "PlacesPaid"));
static_assert(Kept == ValueBounds::MaxItemsOf("BattleRoyale", "PotsPaid"));
static_assert(Kept == ValueBounds::MaxItemsOf("Store", "WindowsBought"));

bool Has(const std::vector<DateTime>& paid, DateTime windowStart);
/// Adds `windowStart`, once, and keeps the `Kept` latest starts in order.
void Add(std::vector<DateTime>& paid, DateTime windowStart);
/// Puts a list read from a file or a download in order, once each, and keeps the `Kept` latest starts: the services
/// refuse a state that holds more, so a longer list read as it stood would keep every later upload out.
void Keep(std::vector<DateTime>& paid);

} // namespace PaidWindows
} // namespace pitfold
