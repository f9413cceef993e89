#pragma once

#include "core/time/DateTime.h"
#include "game/config/RewardsForward.h"
#include "game/util/JsonConverters.h"

namespace pitfold {

/// Which of the two screens, and which chain of the configuration, a week uses.
enum class ChainOfferLayoutType { JungleTreasure = 0, EndlessTreasure = 1 };
ENUM_NAMES(ChainOfferLayoutType, JungleTreasure, EndlessTreasure)

enum class ChainOfferSlotType { Free = 0, Paid = 1 };
ENUM_NAMES(ChainOfferSlotType, Free, Paid)

struct ChainOfferRewardConfig {
    /// A name of `RewardType`, checked when the slots are built.
    std::string RewardType;
    int Quantity = 0;

    void Describe(Fields& fields);
};

/// A chest that the configuration names. A name this version does not have is warned about and shows the slot's
/// rewards themselves, so that a newer chest leaves the rest of the chain alone.
struct ConfiguredChestConverter {
    static ChestType Read(const Json& json);
    static Json Write(ChestType value);
};

struct ChainOfferSlotConfig {
    ChainOfferSlotType Type = ChainOfferSlotType::Free;
    /// The whole product id of a paid slot; empty for a free one.
    std::string Sku;
    /// Absent only in a broken configuration, which the slots then refuse.
    std::optional<std::vector<ChainOfferRewardConfig>> Rewards;
    /// NONE shows the rewards themselves; a chest shows that chest.
    Converted<ChestType, ConfiguredChestConverter> DisplayChest;

    ChainOfferSlotConfig();
    void Describe(Fields& fields);
};

/// One chain: its slots in order, and where it starts again after the last one.
struct ChainOffersConfigObjectByLayout {
    std::string ChainOfferId;
    int LoopStartIndex = 0;
    std::optional<std::vector<ChainOfferSlotConfig>> Slots;

    void Describe(Fields& fields);
};

/// The configuration of this week, built afresh for each request.
struct ChainOffersConfigObject {
    DateTime StartDate;
    DateTime EndDate;
    /// Element n is the chain of layout number n.
    std::vector<ChainOffersConfigObjectByLayout> ChainOffersConfigs;
};

/// Seven layout numbers a week, Monday first, joined by "_"; entry i is ISO week i + 1.
struct ChainOffersWeekScheduleConfig {
    std::vector<std::string> WeeksConfig;

    /// The entry of the ISO week of `date`, or the last entry past the end. Throws when there is none.
    const std::string& GetWeekConfigByDate(DateTime date) const;
    void Describe(Fields& fields);
};

/// Reads the chain's schedule, as `WeeklyWindows` writes it; the local services read it the same way.
class ChainOffersScheduleProcessor {
public:
    /// The window that holds `nowUtc`, else the next one to begin; else both ends at the minimum date-time. Throws
    /// `std::invalid_argument` on a piece that is not a whole number.
    static std::pair<DateTime, DateTime> GetStartAndEndDate(std::string_view config, DateTime nowUtc);
};

} // namespace pitfold
