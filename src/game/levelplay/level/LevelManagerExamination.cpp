/*
 * Works out everything that follows when the hole swallows an item. OnValidateItem takes the item
 * off the level's list, then passes it through a row of checks, which mostly return early when the
 * item does not concern them. In a breaktime level the coin check stands in for the goal, special
 * item and floor coin checks. Counters in _levelState and _coins change at once, while the HUD
 * mostly catches up later, through delayed routines and icon callbacks.
 */
#include "engine/anim/Tween.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItem_Coin.h"
#include "game/levelcontent/items/ItemIds.h"
#include "game/levelcontent/items/Mechanic_Balloon.h"
#include "game/levelcontent/spawn/IFeatureItems.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/levelplay/bonus/EatableBonusItems.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/ILevelHud.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/registry/IFeatureManager.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

// Seconds from the swallow of a breaktime coin until the card shows the new total.
constexpr float CoinCardDelay = 0.5f;
constexpr int MaxFlyingCoins = 20;
constexpr float MaxFlyingCoinInterval = 0.1f;
/// Swallowing anything larger shakes harder.
constexpr int MaxLightItemLevel = 3;
/// A balloon is counted once its string has run into the hole.
constexpr float BalloonSecondsPerUnit = 0.05f;

/// Where an icon takes off: over the item, which is deep in the shaft by now.
Vec3 TakeOffPoint(const FallingItem& item) {
    // The item gives the place and the hole gives the height: an item at (3, -8, 2) with the hole
    // at height 0 takes off from (3, 0, 2).
    return Math::Flat(item.Position()) + Math::Up * LevelScene::Player()->Position().y;
}

// `left` is the count at the swallow, not at the landing, so with several icons in flight each one
// sets its own number. Only the icon that carries 0 plays the completion sound, and the tutorial
// is told only in level 1.
void OnGoalIconArrived(const std::string& id, int left) {
    if (left == 0) ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_CollectGoalItemComplete);
    LevelScene::Hud()->UpdateGoal(id, left);
    if (left == 0 && id == ItemIds::TutorialGoal && LevelScene::LevelNumber() == 1)
        LevelScene::Hud()->FirstTutoPlayerHasCollectAll();
}

} // namespace

void LevelManager::OnValidateItem(Ref<FallingItem> item) {
    // Being on the list is what entitles an item to count. Erasing it first means that a second
    // report of the same item finds nothing and gives no second reward.
    const auto listed = std::ranges::find(_levelState->Items, item);
    if (listed == _levelState->Items.end()) return;
    _levelState->Items.erase(listed);
    // An empty reference still had to leave the list, but there is nothing to count for it.
    if (!item) return;

    if (const Ref<Hole> hole = LevelScene::Player()) hole->AddXp(item);
    if (LevelScene::IsBreaktime()) {
        CheckCoinItem(item);
    } else {
        CheckGoalItem(item);
        CheckSpecialItem(item);
        CheckInGameCoinItem(item);
    }
    CheckCompass(item);
    CheckEatableBonusItem(item);
    CheckSoloEventItem(item);
    CheckTeamEventItem(item);
    CheckBalloons(item);
    CheckMetaFeatures(item);
    // Listeners run after all the checks, so they see the new counts, and before the item itself
    // is told that it was collected.
    OnItemValidated.Raise(item);
    item->Collected();
}

void LevelManager::CheckCoinItem(Ref<FallingItem> item) {
    if (LevelScene::HasEnded() || item->Definition()->SetType != FallingItemSetType::COIN) return;
    VibrationsManager::VibrateHaptic(VibrationType::Medium);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SwallowNormalItem);

    const Ref<FallingItem_Coin> coin = item->Get<FallingItem_Coin>();
    // A coin without the component is worth 0: it still sounds and refreshes the card, but sends
    // no icons.
    const int amount = coin ? coin->CoinValue : 0;
    _coins += amount;
    // The total is copied now, so each card update shows the sum as of its own coin: coins worth 5
    // and then 3 bring the card to 5 and then to 8, even if both are swallowed within the delay.
    StartRoutine(DelayedCallCoroutine(CoinCardDelay, [total = _coins] {
        LevelScene::Hud()->UpdateGoalOnly(ItemIds::BreaktimeCoin, total, true);
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_CollectCoinItem_P2);
    }));

    // The cap is for show only: a coin worth 50 adds 50 to _coins but sends 20 icons.
    const int flying = std::min(amount, MaxFlyingCoins);
    if (flying < 1) return;
    const Tween flights = Tween::Sequence(this);
    for (int i = 0; i < flying; ++i) {
        // The callbacks copy the point and the icon instead of holding the item, since the
        // sequence goes on after the item has been collected.
        flights.AppendCallback([from = TakeOffPoint(*item), icon = item->Definition()->Icon] {
            LevelScene::Hud()->ShowRecipeIcon(Forever, from, ItemIds::BreaktimeCoin, icon, {});
        });
        // Keeps the whole stream within about a second: 5 icons leave 0.1 s apart, because 1/5 is
        // above the cap, and 20 icons leave 0.05 s apart.
        flights.AppendInterval(std::min(1 / float(flying), MaxFlyingCoinInterval));
    }
}

void LevelManager::CheckGoalItem(Ref<FallingItem> item) {
    const FallingItemDefinition& definition = *item->Definition();
    const SoundParameters& sounds = ISoundManager::Sounds();
    // Adds the XP of goal items and others alike; CollectedTargetItemXp below takes the goal items
    // alone.
    _levelState->CollectedPoints += definition.Xp;
    if (!IsGoalItem(item)) {
        ISoundManager::PlaySFX(sounds.SFX_Game_SwallowNormalItem);
        VibrationsManager::VibrateHaptic(definition.Level <= MaxLightItemLevel ? VibrationType::Medium
                                                                               : VibrationType::Hard);
        return;
    }

    ISoundManager::PlaySFX(sounds.SFX_Game_SwallowGoalItem);
    ISoundManager::PlaySFX(sounds.SFX_Game_CollectGoalItem_P1);
    ++_levelState->CollectedTargetItems;
    _levelState->CollectedTargetItemXp += definition.Xp;
    // The goal drops at the swallow and the HUD follows when the icon lands. With 3 left, two
    // quick swallows send icons that carry 2 and 1.
    const int left = --_levelState->Goal[definition.ID];
    LevelScene::Hud()->ShowRecipeIcon(this, TakeOffPoint(*item), definition.ID, definition.Icon,
                                      [id = definition.ID, left] { OnGoalIconArrived(id, left); });
    VibrationsManager::VibrateHaptic(VibrationType::Medium);
}

void LevelManager::CheckSpecialItem(Ref<FallingItem> item) {
    // Both hooks must be filled, and the first may still answer that there is no ladder item now.
    if (!LiveEventItems::LadderItem || !LiveEventItems::CollectLadderItem) return;
    const std::shared_ptr<FallingItemDefinition> ladderItem = LiveEventItems::LadderItem();
    if (!ladderItem || item->Id() != ladderItem->ID) return;
    const int collected = LiveEventItems::CollectLadderItem();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SwallowSpecialItem);
    // The weekly count is left to the callback, while the reward below is set right away with the
    // same number.
    LevelScene::Hud()->ShowWeeklyIcon(this, item, [collected] { LevelScene::Hud()->SetWeeklyItemCount(collected); });
    LevelScene::Hud()->SetReward(RewardType::WeeklyItem, collected);
}

void LevelManager::CheckInGameCoinItem(Ref<FallingItem> item) {
    if (item->Id() != ItemIds::FloorCoin) return;
    // Shares its total with the breaktime coins, but a floor coin is worth exactly 1.
    ++_coins;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SwallowCoinItem);
    // Unlike the goal icons, this callback reads _coins when it runs: after two quick coins from
    // 0, both icons may set 2.
    LevelScene::Hud()->ShowSpecialItemIcon(this, item, [this, definition = item->Definition()] {
        LevelScene::Hud()->SetSpecialItemCount(*definition, _coins);
    });
    LevelScene::Hud()->SetReward(RewardType::Coin, _coins);
}

void LevelManager::CheckTeamEventItem(Ref<FallingItem> item) {
    if (item->Id() != ItemIds::TeamEventItem) return;
    const auto& collect = LiveEventItems::CollectTeamEventItem;
    // Without the hook the item still sounds and shows its icon, with a count of 0. A solo event
    // item does nothing at all in that case.
    const int collected = collect ? collect() : 0;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SwallowSpecialItem);
    LevelScene::Hud()->ShowSpecialItemIcon(this, item, [definition = item->Definition(), collected] {
        LevelScene::Hud()->SetSpecialItemCount(*definition, collected);
    });
}

void LevelManager::CheckEatableBonusItem(Ref<FallingItem> item) {
    EatableBonusItems::Apply(*item, *this);
}

void LevelManager::CheckSoloEventItem(Ref<FallingItem> item) {
    if (item->Id() != ItemIds::SoloEventItem || !LiveEventItems::CollectSoloEventItem) return;
    const std::optional<int> collected = LiveEventItems::CollectSoloEventItem();
    // The hook can decline by returning no value, and then there is neither sound nor icon. A
    // returned 0 is shown like any other count.
    if (!collected) return;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_SwallowSpecialItem);
    LevelScene::Hud()->ShowSpecialItemIcon(this, item, [definition = item->Definition(), count = *collected] {
        LevelScene::Hud()->SetSpecialItemCount(*definition, count);
    });
}

void LevelManager::CheckBalloons(Ref<FallingItem> item) {
    if (!item->Balloon) return;
    // The balloon counts towards the goal of its prefab's original, apart from the item it hangs
    // on. One swallow can therefore lower two goals, the item's in CheckGoalItem and the balloon's
    // here.
    const Ref<Mechanic_Balloon> original = IApp::Settings().MechanicParameters_Balloon->Prefab.Original();
    if (!_levelState->IsGoalOpen(original->Id)) return;

    // The count drops now and only the icon waits for the string: a height of 10 gives 10 * 0.05 =
    // 0.5 s.
    const int left = --_levelState->Goal[original->Id];
    StartRoutine(DelayedCallCoroutine(item->Balloon->Height * BalloonSecondsPerUnit,
                                      [id = original->Id, icon = original->Icon, left] {
                                          // Looked up when the delay is over, then kept by the
                                          // inner callback, so that the icon and the count go to
                                          // the same HUD.
                                          const Ref<ILevelHud> hud = LevelScene::Hud();
                                          hud->ShowRecipeIcon(hud, LevelScene::Player()->Position(), id, icon,
                                                              [hud, id, left] { hud->UpdateGoal(id, left); });
                                      }));
    VibrationsManager::VibrateHaptic(VibrationType::Medium);
}

void LevelManager::CheckMetaFeatures(Ref<FallingItem> item) {
    if (const IFeatureManager* manager = IFeatureManager::Current())
        for (const std::shared_ptr<IFeatureItems>& handler : manager->ItemHandlers())
            handler->PickupItem(item);
}

} // namespace pitfold
