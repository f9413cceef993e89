#include "game/meta/offers/chainoffers/ChainOffersStateProvider.h"

#include "core/text/Text.h"
#include "game/config/Rewards.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/offers/chainoffers/ChainOffersProxy.h"
#include "game/meta/offers/chainoffers/ChainOffersState.h"
#include "game/meta/shared/KeptEntry.h"

namespace pitfold::ChainOffersStateProvider {
namespace {


/// The exact name of a reward type, or its number.
std::optional<RewardType> ParseRewardType(const std::string& text) {
    if (const std::optional<int> number = Text::ParseInt(text)) return RewardType(*number);
    for (const EnumTable::Entry& entry : EnumTableOf(RewardType{}).Entries())
        if (entry.Name == text) return RewardType(entry.Value);
    return std::nullopt;
}

std::vector<ChainOfferReward> CreateRewards(const std::optional<std::vector<ChainOfferRewardConfig>>& configs,
                                            size_t slotIndex) {
    if (!configs) throw std::invalid_argument(fmt::format("The chain offer slot {} has no rewards.", slotIndex));
    std::vector<ChainOfferReward> rewards;
    for (const ChainOfferRewardConfig& config : *configs) {
        const std::optional<RewardType> type = ParseRewardType(config.RewardType);
        if (!type) {
            ChainOffersLogger::LogError(fmt::format("Invalid RewardType: {} for Slot {}", config.RewardType, slotIndex));
            continue;
        }
        rewards.emplace_back(RewardSettings{.Type = *type, .Quantity = config.Quantity});
    }
    return rewards;
}

} // namespace

bool HydrateStateFromConfig(ChainOffersState& state, const ChainOffersConfigObject& config) {
    const int layout = GetLayoutIndexFromConfig(ChainOffersProxy::LayoutConfigString(), config.StartDate);
    if (layout < 0 || size_t(layout) >= config.ChainOffersConfigs.size())
        throw std::out_of_range(fmt::format("The chain offers configuration has no chain for the layout {}.", layout));
    const ChainOffersConfigObjectByLayout& chain = config.ChainOffersConfigs[size_t(layout)];
    std::vector<std::shared_ptr<ChainOfferSlot>> slots = CreateSlotsFromConfig(chain.Slots);

    // The clock may leave a window and come back into it, as when it is set back: each chain keeps its own claims.
    const bool anotherChain = state.StartDate != config.StartDate || state.ChainOfferId != chain.ChainOfferId;
    std::optional<ChainOffersKeptChain> kept;
    if (anotherChain) {
        // Taken up a month or more past the chain held, or on past one that was, the chain is of a clock that ran
        // ahead: the weeks between are still to come, and each gets its chain.
        const bool heldOne = state.StartDate != DateTime() && state.EndDate != DateTime();
        const bool ahead =
            heldOne && (KeptEntry::FoundOnAClockAhead(config.StartDate, state.EndDate, state.EndDate) ||
                        (state.MadeOnAClockAhead && config.StartDate > state.StartDate));
        // A chain that another takes the place of ends once a start finds its window closed for good, kept aside.
        state.KeepChainProgress();
        kept = state.TakeKeptChain(config.StartDate, chain.ChainOfferId);
        state.CurrentSlotIndex = kept ? kept->CurrentSlotIndex : 0;
        state.NumberOfSlotsClaimed = kept ? kept->NumberOfSlotsClaimed : 0;
        state.MadeOnAClockAhead = ahead;
        state.MadeOnTheDevicesOwnClock = !ChainOffersState::IsOnTheServicesClock();
    }

    state.ChainOfferId = chain.ChainOfferId;
    state.StartDate = config.StartDate;
    state.EndDate = config.EndDate;
    state.Slots = std::move(slots);
    state.LoopStartIndex = chain.LoopStartIndex;
    if (layout == int(ChainOfferLayoutType::JungleTreasure) || layout == int(ChainOfferLayoutType::EndlessTreasure)) {
        state.LayoutType = ChainOfferLayoutType(layout);
    } else {
        state.LayoutType = ChainOfferLayoutType::EndlessTreasure;
        ChainOffersLogger::LogWarning(
            fmt::format("[State] Invalid layoutIndex {}, defaulting to EndlessTreasure.", layout));
    }
    state.HasSeenAutomaticScreen = kept && kept->HasSeenAutomaticScreen;
    if (anotherChain) {
        // A chain made afresh for a window whose end went, from here or elsewhere, started and ended there.
        const bool endWent = state.IsEndNotedSent(state.ChainOfferId, state.StartDate);
        state.StartReported = kept ? kept->StartReported.value_or(true) : endWent;
        state.EndReported = kept ? kept->EndReported.value_or(state.IsCompleted()) : endWent;
        state.EndFoundAt = kept ? kept->EndFoundAt : std::nullopt;
    }
    state.EnrollmentDate = kept ? kept->EnrollmentDate : ChainOffersProxy::GetSecuredDateTime().ToUnixSeconds();
    // A chain made afresh has nothing claimed that could be missing from the services' copy.
    if (anotherChain && !kept)
        state.ClaimsSent = ChainOffersClaimsSent{.StartDate = state.StartDate, .ChainOfferId = state.ChainOfferId};
    if (kept && !state.Slots.empty()) {
        state.Validate();
        state.ForceCurrentIndex(state.CurrentSlotIndex);
    }
    ChainOffersLogger::Log(fmt::format("[State] Hydrated from config → LayoutIndex: {}, Slots: {}", layout, state.Slots.size()));
    return kept.has_value();
}

void HydrateStateFromBackend(ChainOffersState& state, const ChainOffersConfigObject& config,
                             const ChainOffersBackendState& backendState, bool whole) {
    // Claims kept here that the services have not had yet stay: none is paid twice.
    const bool another = state.StartDate != config.StartDate;
    const bool kept = HydrateStateFromConfig(state, config);
    // A chain of this window that the services bring, and this device did not hold, was enrolled where its start
    // was reported; so was one whose file was lost here, which the chain held only stands in for.
    if ((another && !kept) || ChainOffersState::IsHeldForTheServicesCopy()) state.StartReported = true;
    const bool completedHere = state.IsCompleted();
    // Taken whole, the copy's claims stand alone. The services take no count of a window below one they hold, so the
    // copy has every claim that went up; those kept here beyond it never did, and their goods went with this device.
    if (whole || !kept || backendState.NumberOfSlotsClaimed >= state.NumberOfSlotsClaimed) {
        state.CurrentSlotIndex = backendState.CurrentSlotIndex;
        state.NumberOfSlotsClaimed = backendState.NumberOfSlotsClaimed;
    }
    // The claim that took the chain to its last slot on another device reported its end there, as did the close of
    // its window while the other device ran, which its copy tells.
    if (!completedHere && state.IsCompleted()) state.EndReported = true;
    if (backendState.EndReported.value_or(false) && !state.HasReportedEnd()) {
        state.EndReported = true;
        state.EndFoundAt.reset();
    }
    // Named with the ends that went, so that this device's copies of later chains tell the devices still holding it.
    if (state.HasReportedEnd() && (!completedHere || backendState.EndReported.value_or(false)))
        state.NoteEndSent(state.ChainOfferId, state.StartDate);
    if (!state.Slots.empty()) {
        state.Validate();
        // The fresh chain left its first slot Claimable; only the downloaded current one may be.
        state.ForceCurrentIndex(state.CurrentSlotIndex);
    }
    ChainOffersLogger::Log(fmt::format("[State] Hydrated from backend → CurrentSlotIndex: {}, Claimed: {}", state.CurrentSlotIndex,
                    state.NumberOfSlotsClaimed));
}

bool EndTheChainOfAClosedWindow(ChainOffersState& state) {
    return state.KeepEndRecord();
}

bool CreateNewEventState(ChainOffersState& state, const ChainOffersConfigObject& config) {
    if (HydrateStateFromConfig(state, config)) return true;
    state.CurrentSlotIndex = 0;
    state.NumberOfSlotsClaimed = 0;
    return false;
}

std::vector<std::shared_ptr<ChainOfferSlot>> CreateSlotsFromConfig(
    const std::optional<std::vector<ChainOfferSlotConfig>>& slotConfigs) {
    if (!slotConfigs) throw std::invalid_argument("The chain offers configuration has a chain without slots.");
    std::vector<std::shared_ptr<ChainOfferSlot>> slots;
    for (size_t i = 0; i < slotConfigs->size(); ++i) {
        const ChainOfferSlotConfig& config = (*slotConfigs)[i];
        std::vector<ChainOfferReward> rewards = CreateRewards(config.Rewards, i);
        ChainOffersLogger::Log("Create Slot from config");
        ChainOffersLogger::Log(fmt::format("Slot_{}, Type{}, Current State: Locked", i, EnumName(config.Type)));
        slots.push_back(std::make_shared<ChainOfferSlot>(fmt::format("Slot_{}", i), config.Type, config.Sku,
                                                         std::move(rewards), config.DisplayChest));
    }
    if (!slots.empty() && std::ranges::none_of(slots, &ChainOfferSlot::IsClaimable)) {
        slots.front()->SetState(ChainOfferSlotState::Claimable);
        ChainOffersLogger::Log("No granted slot found, unlocking first slot by default.");
    }
    return slots;
}

int GetLayoutIndexFromConfig(std::string_view layoutConfig, DateTime startDate) {
    if (layoutConfig.empty()) return 0;
    constexpr size_t DaysInWeek = 7;
    try {
        const auto schedule = FromJson<std::optional<ChainOffersWeekScheduleConfig>>(Json::Parse(layoutConfig));
        if (!schedule) return 0;
        const std::vector<std::string> pieces = Text::Split(schedule->GetWeekConfigByDate(startDate), '_');
        if (pieces.size() != DaysInWeek) return 0;
        const size_t weekday = (size_t(startDate.DayOfWeek()) + DaysInWeek - 1) % DaysInWeek;
        return Text::ParseInt(pieces[weekday]).value_or(0);
    } catch (const std::exception& error) {
        ChainOffersLogger::Log(fmt::format("An exception,{} , occurred while trying to get the layout index from config. The JSON may not "
                        "have the correct format.",
                        error.what()));
        return 0;
    }
}

} // namespace pitfold::ChainOffersStateProvider
