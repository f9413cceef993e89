/*
 * Decides which entries of a bought bundle each mediator takes, and grants them. A mediator
 * returns false to pass an entry on and true once it has granted it, which ends the search in
 * HandleProductPurchase.
 */
#include "game/meta/offers/purchase/ShopItemPurchaseMediators.h"

#include "core/Log.h"
#include "game/ads/NoAdsService.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/framework/RewardsSettingsHelper.h"
#include "game/meta/offers/ShopServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

// Matched as prefixes, so "UnlimitedBonus" also covers ids such as "UnlimitedBonusChrono".
constexpr std::string_view TimedFamilies[] = {"UnlimitedLives", "UnlimitedBonus"};

} // namespace

bool InventoryPurchaseMediator::ProcessPurchase(const std::pair<std::string, int>& itemPair) {
    const std::string& id = itemPair.first;
    // The ids must match exactly, including case and the space.
    if (id != "Battlepass" && id != "Special Pack") return false;
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    player.AddInventoryCount(id, 1);
    player.AddToRecordData(GameRecordType::UpdateInventory, ShopServices::ServerTime());
    PfdSaveGame::SetDirty<PlayerState>();
    return true;
}

bool RewardPurchaseMediator::ProcessPurchase(const std::pair<std::string, int>& itemPair) {
    const auto& [id, amount] = itemPair;
    const std::optional<HeldReward> reward = RewardsSettingsHelper::CreateRewardSettingsFromItemEntry(id, amount);
    // No reward is the usual answer for an entry meant for another mediator, so only the timed
    // families are logged. Either way the later mediators are still asked.
    if (!reward) {
        // A timed item gives its hours after an underscore. Without them it is skipped, and the rest of the bundle
        // is still paid.
        for (std::string_view family : TimedFamilies)
            if (id.starts_with(family))
                Log::Error("[PlayfabIAPModule]: The item {} gives no hours, so it is skipped.", id);
        return false;
    }
    Require(ShopServices::Resources(), "the game resources")
        ->GrantRewards(*reward, "IAP", ResourceFlowReason::InAppPurchase, {}, true);
    return true;
}

bool NoAdsPurchaseMediator::ProcessPurchase(const std::pair<std::string, int>& itemPair) {
    // The amount plays no part: the switch is simply set.
    if (itemPair.first != NoAdsService::ItemId) return false;
    NoAdsService::SetNoAds(true);
    return true;
}

} // namespace pitfold
