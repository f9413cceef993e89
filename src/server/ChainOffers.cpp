#include "server/ChainOffers.h"

#include "server/RemoteConfig.h"

namespace pitfold::server::ChainOffers {
namespace {

constexpr const char* ConfigKey = "CHAIN_OFFERS_CONFIG_JSON";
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

    // A second device, or the other road up, may bring the same claims again; only new ones are judged.
    const Json known = db.Row("SELECT claimed FROM chain_progress WHERE player = ? AND chain = ? AND enrollment = ?",
                              {player, chainId, enrollment});
    const int64_t before = known.IsNull() ? 0 : known["claimed"].AsInt64();
    if (claimed < before) throw Unfair("Slots of the chain that were claimed cannot be claimed again.");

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
        db.Run("INSERT INTO chain_purchases VALUES (?, ?, ?, ?, ?)", {order["order_id"], player, chainId, enrollment, position});
    }
    db.Run("INSERT OR REPLACE INTO chain_progress VALUES (?, ?, ?, ?)", {player, chainId, enrollment, claimed});
}

} // namespace pitfold::server::ChainOffers
