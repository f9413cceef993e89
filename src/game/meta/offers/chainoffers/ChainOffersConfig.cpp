/*
 * Maps the chain offers' configuration to JSON fields and picks what applies to a given date. The
 * Describe methods name the fields of chains, slots and rewards, while a chest name passes through
 * its own converter, which tolerates unknown names. The weekly layout is looked up by ISO week,
 * and the window's dates come from the schedule string.
 */
#include "game/meta/offers/chainoffers/ChainOffersConfig.h"

#include "core/time/WeeklyWindows.h"
#include "game/config/ChestType.h"

namespace pitfold {

void ChainOfferRewardConfig::Describe(Fields& fields) {
    fields("RewardType", RewardType);
    fields("Quantity", Quantity);
}

ChestType ConfiguredChestConverter::Read(const Json& json) {
    const std::string text = json.ToText();
    const std::optional<ChestType> chest = ParseEnum<ChestType>(text);
    // A parsed value must also be among the enum's listed values; anything else is warned about
    // and read as NONE, so one chest name does not stop the whole chain from loading.
    if (chest && std::ranges::count(EnumValues<ChestType>(), *chest) > 0) return *chest;
    detail::WarnOfUnreadEnum(text, chest ? std::optional<int64_t>(int64_t(*chest)) : std::nullopt, "ChestType");
    return ChestType::NONE;
}

Json ConfiguredChestConverter::Write(ChestType value) {
    return EnumName(value);
}

ChainOfferSlotConfig::ChainOfferSlotConfig() : DisplayChest(ChestType::NONE) {}

void ChainOfferSlotConfig::Describe(Fields& fields) {
    fields("Type", Type, Mark::ByName);
    fields("Sku", Sku);
    fields("Rewards", Rewards);
    fields("DisplayChest", DisplayChest);
}

void ChainOffersConfigObjectByLayout::Describe(Fields& fields) {
    fields("ChainOfferId", ChainOfferId);
    fields("LoopStartIndex", LoopStartIndex);
    fields("Slots", Slots);
}

void ChainOffersWeekScheduleConfig::Describe(Fields& fields) {
    fields("WeeksConfig", WeeksConfig);
}

const std::string& ChainOffersWeekScheduleConfig::GetWeekConfigByDate(DateTime date) const {
    // The fallback to the last entry below needs at least one entry.
    if (WeeksConfig.empty()) throw std::out_of_range("The weekly layout lists no week.");
    // ISO week 1 reads entry 0. With 52 entries, week 53 gives index 52, which is past the end,
    // and so takes the last entry.
    const size_t index = size_t(date.IsoWeek() - 1);
    return index < WeeksConfig.size() ? WeeksConfig[index] : WeeksConfig.back();
}

std::pair<DateTime, DateTime> ChainOffersScheduleProcessor::GetStartAndEndDate(std::string_view config,
                                                                               DateTime nowUtc) {
    return WeeklyWindows::Find(config, nowUtc);
}

} // namespace pitfold
