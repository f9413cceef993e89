/*
 * Takes gains and losses of player resources, checks type and amount, and passes them to the
 * handler registered for that reward type. The handler receives source, reason and event id
 * bundled as a ResourceFlow, whose TrackSource and TrackSink report to analytics. Grants end in a
 * save checkpoint; consumption triggers none here. The Track methods report without changing a
 * balance, and the one for the bag also resets its usage record. ClampMaxLives is an ordinary
 * consumption followed by a message to the backend.
 */
#include "game/gameflow/resources/GameResourcesManager.h"

#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/sync/UnsentProgress.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/gameflow/GameManager.h"
#include "game/gameflow/resources/IReward.h"
#include "game/levelplay/bonus/MetaBonus.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"
#include "game/telemetry/IAnalyticsManager.h"
#include "game/telemetry/handlers/ResourcesFlowAnalyticsHandler.h"
#include "game/ui/home/HomePending.h"

namespace pitfold {
namespace {

constexpr std::string_view GameResourcesManagerLogId = "[GameResourcesManager] ";

/// Null while analytics is not running.
auto FlowAnalytics() {
    return IAnalyticsManager::GetHandler<ResourcesFlowAnalyticsHandler>();
}

} // namespace

// Does nothing when analytics is not running or the flow was made with tracking off, so callers
// need no check of their own.
void ResourceFlow::TrackSource(const RewardSettings& reward) const {
    if (const auto analytics = FlowAnalytics(); analytics && TrackAnalytics)
        analytics->TrackSourceEvent(reward, Source, Reason, EventId);
}

void ResourceFlow::TrackSink(const RewardSettings& reward) const {
    if (const auto analytics = FlowAnalytics(); analytics && TrackAnalytics)
        analytics->TrackSinkEvent(reward, Source, Reason, EventId);
}

GameResourcesManager::GameResourcesManager() {
    for (const auto& handler : CreateRewardHandlers())
        RegisterRewardHandler(handler);
}

// One handler may serve several types and is then shared among their entries. A type registered
// again gets the newer handler.
void GameResourcesManager::RegisterRewardHandler(const std::shared_ptr<IReward>& handler) {
    for (const RewardType type : handler->Types())
        rewardHandlerMap[type] = handler;
}

// The map keeps ownership; the pointer is for immediate use, as registering that type again may
// free the handler. An unknown type gives null.
IReward* GameResourcesManager::GetRewardHandler(RewardType type) const {
    const auto found = rewardHandlerMap.find(type);
    return found == rewardHandlerMap.end() ? nullptr : found->second.get();
}

void GameResourcesManager::GrantRewards(RewardType rewardType, int quantity, const std::string& source,
                                        ResourceFlowReason reason, const EventId& eventId, bool trackAnalytics) {
    GrantRewards(RewardSettings{rewardType, quantity}, source, reason, eventId, trackAnalytics);
}

// The amount is tested before the handler is looked up, so a refused grant changes nothing and
// triggers no checkpoint. Zero is let through: it reaches the handler and the checkpoint like a
// positive amount.
void GameResourcesManager::GrantRewards(const RewardSettings& reward, const std::string& source,
                                        ResourceFlowReason reason, const EventId& eventId, bool trackAnalytics) {
    if (reward.Type == RewardType::None)
        return Log::Info("{}GrantRewards called with RewardType: None from {}", GameResourcesManagerLogId, source);
    const std::string typeName = EnumName(reward.Type);
    Log::Info("{}Grant {} x{} from {}", GameResourcesManagerLogId, typeName, reward.Quantity, source);
    // A reward below zero, say from a remote value, would take from the player what it claims to give.
    if (reward.Quantity < 0)
        return Log::Error("{}Refused to grant {} x{} from {}: the amount is below zero", GameResourcesManagerLogId,
                          typeName, reward.Quantity, source);

    // Casting a null pointer gives null as well, so the one test below covers both a type without
    // a handler and a handler that cannot grant.
    auto* handler = dynamic_cast<IGrantableReward*>(GetRewardHandler(reward.Type));
    if (!handler)
        return Log::Error("{}GrantRewards does not support reward type {}", GameResourcesManagerLogId, typeName);
    // Wrapped in a lambda so that the same grant can run plainly or inside Bookkeeping, depending
    // on the source. The checkpoint is triggered after it, so that it follows the change.
    const auto grant = [&] { handler->Grant(reward, {source, reason, eventId, trackAnalytics}); };
    // A life that the clock gives back is no claim of the player's: every device counts its own from the wait.
    if (source == LivesTimerSource)
        UnsentProgress::Bookkeeping(PfdSaveGame::Get<PlayerState>(), grant);
    else
        grant();
    // A claim goes up to the services at once; a life that the clock gives back waits for the next sync.
    Require(PfdSaveGame::Checkpoints, "the save")
        ->Trigger(source == LivesTimerSource ? GameFlowCheckpointKind::LifeRegenerated
                                             : GameFlowCheckpointKind::RewardsGranted);
}

// The balance is not looked at here. Unlike a grant, this ends without a checkpoint, so a caller
// that wants the loss sent promptly arranges that itself, as ClampMaxLives does.
void GameResourcesManager::ConsumeGameResource(RewardType rewardType, int consumeAmount, const std::string& source,
                                               ResourceFlowReason reason, const EventId& eventId, bool trackAnalytics) {
    if (rewardType == RewardType::None)
        return Log::Info("{}ConsumeGameResource called with RewardType: None from {}", GameResourcesManagerLogId,
                         source);
    const std::string typeName = EnumName(rewardType);
    Log::Info("{}Consume {} x{} from {}", GameResourcesManagerLogId, typeName, consumeAmount, source);
    // A price below zero, say from a remote value, would otherwise pay the player for buying.
    if (consumeAmount < 0)
        return Log::Error("{}Refused to consume {} x{} from {}: the amount is below zero", GameResourcesManagerLogId,
                          typeName, consumeAmount, source);

    // Granting and consuming are separate interfaces, so a type can support one without the other.
    auto* handler = dynamic_cast<IConsumableReward*>(GetRewardHandler(rewardType));
    if (!handler)
        return Log::Error("{}ConsumeRewards does not support reward type {}", GameResourcesManagerLogId, typeName);
    handler->Consume({rewardType, consumeAmount}, {source, reason, eventId, trackAnalytics});
}

// The booster id becomes a reward type first, so boosters pass the same checks as other resources.
// An id that maps to None is only logged.
void GameResourcesManager::GiveBoosterReward(const std::string& id, int count, const std::string& source,
                                             const EventId& eventId) {
    GrantRewards(PlayerBonusesHelper::GetBonusRewardTypeById(id), count, source, ResourceFlowReason::Other, eventId,
                 true);
}

void GameResourcesManager::ConsumeBoosterReward(const std::string& id, int amount, const std::string& source,
                                                const EventId& eventId) {
    const RewardType type = PlayerBonusesHelper::GetBonusRewardTypeById(id);
    ConsumeGameResource(type, amount, source, ResourceFlowReason::Other, eventId, true);
}

// Only the report goes out: no handler is called, no balance changes and no checkpoint is
// triggered.
void GameResourcesManager::TrackSourceResource(RewardType rewardType, int earnAmount, const std::string& source,
                                               ResourceFlowReason reason, const EventId& eventId) {
    ResourceFlow{source, reason, eventId}.TrackSource({rewardType, earnAmount});
}

void GameResourcesManager::TrackSinkResource(RewardType rewardType, int consumeAmount, const std::string& source,
                                             ResourceFlowReason reason, const EventId& eventId) {
    ResourceFlow{source, reason, eventId}.TrackSink({rewardType, consumeAmount});
}

void GameResourcesManager::TrackResourceWithCustomFinalAmount(ResourceFlowType resourceFlowType, RewardType rewardType,
                                                              int flowAmount, float finalAmount,
                                                              const std::string& itemType,
                                                              ResourceFlowReason resourceFlowReason,
                                                              const EventId& eventId) {
    if (const auto analytics = FlowAnalytics())
        analytics->TrackResourceEventWithCustomFinalAmount(resourceFlowType, rewardType, flowAmount, finalAmount,
                                                           itemType, resourceFlowReason, eventId);
}

void GameResourcesManager::TrackEndOfLevelResourcesEvents() {
    TrackTivvysBagEvents();
    TrackBoosterUnlockEvents();
}

void GameResourcesManager::TrackTivvysBagEvents() {
    const auto analytics = FlowAnalytics();
    if (!analytics) return;
    // Level() + 1 is compared with the unlock level: with a setting of 12, the bag first counts at
    // Level() 11.
    const bool hasBag = !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::BonusBag) &&
                        PfdSaveGame::Get<PlayerState>().Level() + 1 >= IApp::Settings().UnlockCrownLevel;
    if (hasBag) analytics->TrackTivvysBagUsage();
    // Reset even when the player has no bag, so that usage noted in one level cannot turn up in
    // the report of a later one.
    analytics->ResetTivvysBagUsage();
}

void GameResourcesManager::TrackBoosterUnlockEvents() {
    IGameManager* const game = IGameManager::Instance();
    if (!game || game->State() != GameState::Won) return;
    // Reports the gift for each booster that unlocks now, without granting it here.
    for (const Ref<GameBonus>& booster : game->MetaBonus->AllBonuses())
        if (booster->UnlocksNow())
            TrackSourceResource(PlayerBonusesHelper::GetBonusRewardTypeById(booster->Id),
                                IApp::Settings().BonusNewPlayerGiftCount, "BoosterTutorialEnd",
                                ResourceFlowReason::Other, {});
}

void GameResourcesManager::ClampMaxLives() {
    // With 7 lives and a maximum of 5, the surplus is 2 and exactly that is consumed; 5 or fewer
    // lives end the method at once, with pending lives untouched.
    const int surplus = PfdSaveGame::Get<PlayerState>().Lives() - IApp::Settings().MaxLives();
    if (surplus <= 0) return;
    HomePending::PendingLives = 0;
    ConsumeGameResource(RewardType::Life, surplus, "clamp_max_lives", ResourceFlowReason::Other, {}, true);
    // Consuming triggers no checkpoint, so the change is sent from here. Without a backend or its
    // inventory, nothing is sent.
    if (IPlayfabManager* backend = IPlayfabManager::Instance(); backend && backend->Inventory())
        backend->Inventory()->DebouncedSendInventoryChanges({}, true);
}

} // namespace pitfold
