#include "server/ChainOffers.h"

#include "core/time/Clock.h"
#include "core/time/WeeklyWindows.h"
#include "server/RemoteConfig.h"

namespace pitfold::server::ChainOffers {
namespace {

constexpr const char* ConfigKey = "CHAIN_OFFERS_CONFIG_JSON";
constexpr const char* ScheduleKey = "CHAIN_OFFERS_SCHEDULE_CONFIG";
/// The game's own, for when no schedule is sent.
constexpr const char* DefaultSchedule = "1_8_168";
/// How far a device's clock, set by ours, may run ahead of it.
const TimeSpan ClockSlack = TimeSpan::FromMinutes(5);
/// How long after its window ends a device that played offline may still bring up that chain's claims.
const TimeSpan LateClaims = TimeSpan::FromDays(14);
/// Far more than a week of play claims, and few enough that judging an upload stays quick.
constexpr int64_t MaxClaims = 10'000;

/// One chain of the configuration: the product of each paid slot, empty for a free one.
struct Chain {
    std::vector<std::string> Skus;
    int LoopStartIndex = 0;

    /// The slot that the claim at `position` takes: the slots in order, then again and again from the loop start.
    size_t SlotAt(int64_t position) const {
        const auto total = int64_t(Skus.size());
        if (LoopStartIndex >= 1 && LoopStartIndex < total && position >= LoopStartIndex)
            return size_t(LoopStartIndex + (position - LoopStartIndex) % (total - LoopStartIndex));
        return size_t(position % total);
    }
};

std::optional<Chain> FindChain(Database& db, const Json& remoteOverrides, const std::string& id) {
    const Json chains = RemoteConfig::Value(db, remoteOverrides, ConfigKey);
    for (const Json& chain : chains.IsArray() ? chains.Items() : std::vector<Json>{}) {
        if (chain["ChainOfferId"].StringOr() != id || !chain["Slots"].IsArray()) continue;
        Chain found{.LoopStartIndex = int(chain["LoopStartIndex"].Int64Or(0))};
        for (const Json& slot : chain["Slots"].Items())
            found.Skus.push_back(slot["Type"].StringOr() == "Paid" ? slot["Sku"].StringOr() : std::string());
        if (!found.Skus.empty()) return found;
    }
    return std::nullopt;
}

int64_t CountIn(const Json& progress, std::string_view name) {
    const Json& value = progress[name];
    if (value.IsNull()) return 0;
    if (!value.IsInteger() || value.AsInt64() < 0 || value.AsInt64() > MaxClaims)
        throw Refusal::Invalid(fmt::format("{} of the chain of offers is out of range.", name));
    return value.AsInt64();
}

Refusal Unfair(const std::string& reason) {
    return {Status::Conflict, "ChainOutOfTurn", reason};
}

/// Claims that the clock places outside their chain's window: a device whose clock was moved sends them, and sends
/// them again once its clock is right, so the refusal has a code of its own that the device can take calmly.
Refusal OutOfWindow(const std::string& reason) {
    return {Status::Conflict, "ChainOutOfWindow", reason};
}

/// The window of the schedule in which the game built the chain: the one that holds the enrolment, else the next.
/// Progress is kept by window, so that a new enrolment within one starts nothing over.
std::pair<DateTime, DateTime> WindowOf(Database& db, const Json& remoteOverrides, int64_t enrollment) {
    const DateTime at = DateTime::FromUnixSeconds(enrollment);
    const Json setting = RemoteConfig::Setting(db, remoteOverrides, ScheduleKey);
    const std::string schedule = setting.IsString() ? setting.AsString() : DefaultSchedule;
    try {
        return WeeklyWindows::Find(schedule, at);
    } catch (const std::invalid_argument&) {
        // The game falls back on its own schedule too.
        return WeeklyWindows::Find(DefaultSchedule, at);
    }
}

} // namespace

void RequireFairProgress(Database& db, const Json& remoteOverrides, const std::string& player, const Json& progress) {
    if (!progress.IsObject()) throw Refusal::Invalid("The chain of offers is not an object.");
    const int64_t claimed = CountIn(progress, "NumberOfSlotsClaimed");
    const int64_t current = CountIn(progress, "CurrentSlotIndex");
    const Json& enrollmentValue = progress["EnrollmentDate"];
    if (!enrollmentValue.IsNull() && !enrollmentValue.IsInteger())
        throw Refusal::Invalid("The chain of offers' enrolment is not a number.");
    const int64_t enrollment = enrollmentValue.Int64Or(0);
    const std::string chainId = progress["ChainOfferId"].StringOr();
    if (chainId.size() > MaxShortTextBytes) throw Refusal::Invalid("The chain of offers' id is too long.");

    const std::optional<Chain> chain = FindChain(db, remoteOverrides, chainId);
    if (!chain) {
        if (claimed > 0) throw Unfair("There is no such chain of offers.");
        return;
    }
    if (size_t(current) != chain->SlotAt(claimed))
        throw Unfair("The current slot of the chain is not the one after those claimed.");

    // A second device, or the other road up, may bring the same claims again; only new ones are judged. Rows kept
    // before progress was kept by window hold the enrolment itself, which lies in its window too.
    const auto [start, end] = WindowOf(db, remoteOverrides, enrollment);
    const int64_t window = start.ToUnixSeconds();
    const Json known = db.Row(
        "SELECT MAX(claimed) AS claimed FROM chain_progress WHERE player = ? AND chain = ? AND enrollment >= ? AND "
        "enrollment < ?",
        {player, chainId, window, end.ToUnixSeconds()});
    const int64_t before = known["claimed"].Int64Or(0);
    if (claimed < before) throw Unfair("Slots of the chain that were claimed cannot be claimed again.");
    if (claimed > before) {
        const DateTime now = Clock::UtcNow();
        if (start > now + ClockSlack) throw OutOfWindow("That chain of offers has not begun.");
        if (end + LateClaims < now) throw OutOfWindow("That chain of offers is long over.");
    }

    for (int64_t position = before; position < claimed; ++position) {
        const std::string& sku = chain->Skus[chain->SlotAt(position)];
        if (sku.empty()) continue;
        // Each purchase pays one slot, whatever week it comes in.
        const Json order = db.Row(
            "SELECT order_id FROM purchases WHERE player = ? AND product = ? AND order_id NOT IN "
            "(SELECT order_id FROM chain_purchases) ORDER BY bought, order_id LIMIT 1",
            {player, sku});
        if (order.IsNull())
            throw Refusal(Status::Forbidden, "NotPurchased",
                          fmt::format("Slot {} of the chain of offers has not been bought.", chain->SlotAt(position)));
        db.Run("INSERT INTO chain_purchases VALUES (?, ?, ?, ?, ?)", {order["order_id"], player, chainId, window, position});
    }
    db.Run("INSERT OR REPLACE INTO chain_progress VALUES (?, ?, ?, ?)", {player, chainId, window, claimed});
}

} // namespace pitfold::server::ChainOffers
