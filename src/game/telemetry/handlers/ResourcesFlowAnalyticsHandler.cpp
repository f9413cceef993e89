/*
 * Turns rewards gained or spent into resource-flow events, and keeps a small tally for the bag.
 * The source and sink calls both work out a final amount from the saved state and then pass
 * through one shared method, which maps the reward type to a currency and item id and sends the
 * event. The bag tally takes a different path: uses are counted as they happen, reported together
 * with the win streak as the final amount, and zeroed by a separate call. Reporting leaves the
 * tally as it is, so without a reset the same uses are reported again.
 */
#include "game/telemetry/handlers/ResourcesFlowAnalyticsHandler.h"

#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/Rewards.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

// Filled by position in `ResourceOf` and unpacked by position by its caller; both members are
// strings, so swapping them would still compile.
struct Resource {
    std::string currency;
    std::string itemId;
};

Resource ResourceOf(RewardType type) {
    switch (type) {
    case RewardType::Coin: return {"coins", "coins"};
    case RewardType::Bonus_Chrono: return {"boosters", "chrono"};
    case RewardType::UnlimitedBonusChrono: return {"boosters", "chrono_unlimited"};
    case RewardType::Bonus_Lightning: return {"boosters", "lightning"};
    case RewardType::UnlimitedBonusLightning: return {"boosters", "lightning_unlimited"};
    case RewardType::Bonus_Compass: return {"boosters", "compass"};
    case RewardType::Bonus_Enlarge: return {"boosters", "enlarge"};
    case RewardType::Bonus_Magnet: return {"boosters", "magnet"};
    case RewardType::Bonus_TimeFreeze: return {"boosters", "freeze"};
    case RewardType::UnlimitedLives: return {"lives", "lives_unlimited"};
    case RewardType::SpecialItem_x2: return {"booster", "timeddbonus"};
    case RewardType::LifeRefill: return {"LifeRefill", "liferefill"};
    case RewardType::FreeLife: return {"freelives", "freelives"};
    case RewardType::Star: return {"stars", "stars"};
    case RewardType::Life: return {"lives", "lives"};
    // A type without a case of its own is still reported, with its enum name as the item id.
    default: return {"", EnumName(type)};
    }
}

// The default case asks the inventory for the count at the current UTC time; the cases above it
// cover types whose figure comes from elsewhere. For example, 12 saved stars and a reward of 3
// give 15, while `FreeLife` ignores the reward's quantity and gives the number of pending team
// help entries.
float FinalAmountOf(const RewardSettings& reward) {
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    switch (reward.Type) {
    case RewardType::SpecialItem_x2: return float(reward.Quantity);
    case RewardType::FreeLife: return float(PfdSaveGame::Get<PlayFabTeamState>().PendingTeamHelp.size());
    case RewardType::Star: return float(player.Stars) + float(reward.Quantity);
    default: return player.GetItemInventoryCount(reward.Type, ITime::Default->UtcNow());
    }
}

} // namespace

void ResourcesFlowAnalyticsHandler::TrackSourceEvent(const RewardSettings& reward, const std::string& itemType,
                                                     ResourceFlowReason reason, const EventId& eventId) const {
    TrackResourceEventWithCustomFinalAmount(ResourceFlowType::Source, reward.Type, reward.Quantity,
                                            FinalAmountOf(reward), itemType, reason, eventId);
}

void ResourcesFlowAnalyticsHandler::TrackSinkEvent(const RewardSettings& reward, const std::string& itemType,
                                                   ResourceFlowReason reason, const EventId& eventId) const {
    TrackResourceEventWithCustomFinalAmount(ResourceFlowType::Sink, reward.Type, reward.Quantity, FinalAmountOf(reward),
                                            itemType, reason, eventId);
}

void ResourcesFlowAnalyticsHandler::TrackResourceEventWithCustomFinalAmount(
    ResourceFlowType flowType, RewardType rewardType, int flowAmount, float finalAmount, const std::string& itemType,
    ResourceFlowReason reason, const EventId& eventId) const {
    const auto [currency, itemId] = ResourceOf(rewardType);
    Analytics::ResourceFlowEvent(flowType, currency, float(flowAmount), finalAmount, itemType, itemId, reason, eventId);
}

void ResourcesFlowAnalyticsHandler::AddTivvysBagUsage(RewardType rewardType) {
    // Only the types seeded in the map are counted. Without the check, `operator[]` would add an
    // entry for any other type, and the report would then include it.
    if (_bagUsage.contains(rewardType)) ++_bagUsage[rewardType];
}

void ResourcesFlowAnalyticsHandler::TrackTivvysBagUsage() const {
    IGameManager* const game = IGameManager::Instance();
    // With no game manager the streak is 0, and a streak above the configured maximum is cut to
    // it: 7 with a maximum of 3 becomes 3.
    const int streak = Math::Clamp(game ? game->PreviousWinStreak() : 0, 0, IApp::Settings().MaxWinStreak);
    const auto track = [&](ResourceFlowType flowType, RewardType type, int amount) {
        if (amount < 1) return;
        TrackResourceEventWithCustomFinalAmount(flowType, type, amount, float(streak), "TivvysBag",
                                                ResourceFlowReason::Other);
    };
    // Sinks carry the uses counted, sources carry the streak for every type in the tally. With a
    // streak of 3, two chronos used and no lightning, this sends one sink of 2 for chrono, then a
    // source of 3 for each of the two types.
    for (const auto& [type, used] : _bagUsage)
        track(ResourceFlowType::Sink, type, used);
    for (const auto& [type, used] : _bagUsage)
        track(ResourceFlowType::Source, type, streak);
}

void ResourcesFlowAnalyticsHandler::ResetTivvysBagUsage() {
    // The entries are zeroed, not erased, because `AddTivvysBagUsage` ignores types that have no
    // entry.
    for (auto& [type, used] : _bagUsage)
        used = 0;
}

} // namespace pitfold
