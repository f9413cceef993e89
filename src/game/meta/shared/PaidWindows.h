#pragma once

#include <algorithm>
#include <vector>

#include "core/data/Fields.h"
#include "core/data/ValueBounds.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// The rewards of one window that have been paid, by their place in the window's list of rewards (a climb's
/// checkpoints, a party's dishes, a ladder's steps). A later entry of the same window, on a clock that came round to it
/// again or on another device, pays none of them a second time.
struct PaidInWindow {
    /// The moment that names the window: its start, or its end for an event whose windows are named by their ends.
    DateTime Window;
    std::vector<int> Ids;

    void Describe(Fields& fields);
    bool operator==(const PaidInWindow&) const = default;
};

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
static_assert(Kept == ValueBounds::MaxItemsOf("RaceSolo", "ChestsPaid"));
static_assert(Kept == ValueBounds::MaxItemsOf("ClassicRace", "ChestsPaid"));
static_assert(Kept == ValueBounds::MaxItemsOf("Solo", "DishesPaid"));
static_assert(Kept == ValueBounds::MaxItemsOf("Ladder", "StepsPaid"));

bool Has(const std::vector<DateTime>& paid, DateTime windowStart);
/// Adds `windowStart`, once, and keeps the `Kept` latest starts in order.
void Add(std::vector<DateTime>& paid, DateTime windowStart);
/// Puts a list read from a file or a download in order, once each, and keeps the `Kept` latest starts: the services
/// refuse a state that holds more, so a longer list read as it stood would keep every later upload out.
void Keep(std::vector<DateTime>& paid);

/// The most ids kept for one window: more rewards than any window holds. The services refuse a longer list.
inline constexpr size_t IdsKept = 64;
static_assert(IdsKept == ValueBounds::MaxItemsOf("RaceSolo", "Ids"));
static_assert(IdsKept == ValueBounds::MaxItemsOf("ClassicRace", "Ids"));
static_assert(IdsKept == ValueBounds::MaxItemsOf("Solo", "Ids"));
static_assert(IdsKept == ValueBounds::MaxItemsOf("Ladder", "Ids"));

bool Has(const std::vector<PaidInWindow>& paid, DateTime window, int id);
/// The ids paid in `window`, lowest first.
std::vector<int> IdsOf(const std::vector<PaidInWindow>& paid, DateTime window);
/// How many of the window's rewards were paid from the first on, for rewards that are paid in their order.
int PaidFromTheFirst(const std::vector<PaidInWindow>& paid, DateTime window);
/// Adds `id` to `window`, once, and keeps the `Kept` latest windows in order.
void Add(std::vector<PaidInWindow>& paid, DateTime window, int id);
/// Adds everything that `other` holds, as a download brings another device's marks beside this one's.
void Add(std::vector<PaidInWindow>& paid, const std::vector<PaidInWindow>& other);
/// Puts a list read from a file or a download in order, each window once with the ids of all its entries, and keeps
/// the `Kept` latest windows, each with its `IdsKept` lowest ids.
void Keep(std::vector<PaidInWindow>& paid);

/// The same for any list of ids paid by window, whose member `window` names the window.
template <class Paid>
void KeepIds(std::vector<Paid>& paid, DateTime Paid::*window) {
    std::vector<Paid> kept;
    for (Paid& entry : paid) {
        const auto same = std::ranges::find(kept, entry.*window, window);
        if (same == kept.end())
            kept.push_back(std::move(entry));
        else
            same->Ids.insert(same->Ids.end(), entry.Ids.begin(), entry.Ids.end());
    }
    std::ranges::sort(kept, {}, window);
    for (Paid& entry : kept) {
        std::ranges::sort(entry.Ids);
        entry.Ids.erase(std::ranges::unique(entry.Ids).begin(), entry.Ids.end());
        if (entry.Ids.size() > IdsKept) entry.Ids.resize(IdsKept);
    }
    if (kept.size() > Kept) kept.erase(kept.begin(), kept.end() - ptrdiff_t(Kept));
    paid = std::move(kept);
}

} // namespace PaidWindows
} // namespace pitfold
