/*
 * Shows the counters of special and weekly items beside the goals, and records the rewards won. A
 * collected item goes through `FlyToCounter`: the counters' panel widens if it is shut, the item's
 * counter grows in if it is hidden, and then the icon flies there and the caller's action runs.
 * Counters that belong to running features are loaded by a coroutine when the HUD goes on and
 * destroyed when it goes off, with a pass number to tell a late load from a current one.
 */
#include "game/ui/level/UIGame.h"

#include "engine/anim/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/levelcontent/spawn/IFeatureItems.h"
#include "game/ui/level/hud/UISpecialItemDisplay.h"
#include "game/ui/widgets/effects/Icon3DTo2D.h"

namespace pitfold {
namespace {

/// The counters take their room from the goals.
constexpr float GoalsWidth = 490;
// The goals shrink from 490 to 370 and the counters take 115 of the 120 given up, which leaves 5
// between them.
constexpr float WidthGivenUp = 120;
constexpr float CountersWidth = 115;

} // namespace

void UIGame::OnEnable() {
    SetupDynamicSpecialItemDisplays(_dynamicDisplaysPass);
}

void UIGame::OnDisable() {
    // Comes with the reset so that a load still waiting finds its pass outdated; otherwise its
    // counter would join the lists after they were emptied.
    ++_dynamicDisplaysPass;
    ResetDynamicSpecialItemDisplays();
}

Task<> UIGame::SetupDynamicSpecialItemDisplays(int pass) {
    // The local copy keeps the manager alive across the waits below, while the loop walks its
    // features.
    const std::shared_ptr<MetaFeatureManager> manager = MetaFeatureManager::Instance;
    if (!manager) co_return;
    try {
        for (const auto& feature : manager->Features()) {
            const auto handler = feature->IsInitialized() ? feature->ItemHandler() : nullptr;
            if (!handler) continue;
            const Ref<UISpecialItemDisplay> display = co_await handler->TrySpawnItemUIDisplay();
            if (!display) continue;
            // The HUD may have gone off during the wait. The new counter is in neither list yet,
            // so it has to be destroyed here.
            if (pass != _dynamicDisplaysPass) co_return display->GetNode()->Destroy();
            display->GetNode()->SetParent(_collectableContainer->GetNode(), Keep::LocalPose);
            // The first list is the one `FindCounter` searches; the second remembers which
            // counters have to be destroyed when the HUD goes off.
            _specialItemDisplays.push_back(display);
            _dynamicSpecialItemDisplays.push_back(display);
        }
    } catch (const std::exception& error) {
        // A failure ends the loop: counters added before it stay, and the features after it get
        // none.
        Log::Exception(error, "UIGame: the features' counters");
    }
}

void UIGame::ResetDynamicSpecialItemDisplays() {
    for (auto display = _dynamicSpecialItemDisplays.rbegin(); display != _dynamicSpecialItemDisplays.rend();
         ++display) {
        std::erase(_specialItemDisplays, *display);
        if (*display) (*display)->GetNode()->Destroy();
    }
    _dynamicSpecialItemDisplays.clear();
}

void UIGame::HideAllSpecialItemIcons() {
    for (Ref<UISpecialItemDisplay> counter : _specialItemDisplays)
        counter->MainObject->SetActive(false);
    _weeklyItemObject->MainObject->SetActive(false);
}

Ref<UISpecialItemDisplay> UIGame::FindCounter(const FallingItemDefinition& item) const {
    // The item's own id is tried on all the counters before its family's. An item "ruby" of family
    // "gem" finds the "ruby" counter even when "gem" stands earlier in the list.
    for (const std::string& id : {item.ID, item.FamilyID})
        for (Ref<UISpecialItemDisplay> counter : _specialItemDisplays)
            if (!id.empty() && counter->Id == id) return counter;
    return nullptr;
}

// An item without a counter gets no flight, and `onComplete` is not called for it.
void UIGame::ShowSpecialItemIcon(Owner owner, Ref<FallingItem> item, Action onComplete) {
    if (Ref<UISpecialItemDisplay> counter = FindCounter(*item->Definition()))
        FlyToCounter(item, counter, Owned(owner, std::move(onComplete)));
}

void UIGame::ShowWeeklyIcon(Owner owner, Ref<FallingItem> item, Action onComplete) {
    FlyToCounter(item, _weeklyItemObject, Owned(owner, std::move(onComplete)));
}

void UIGame::SetSpecialItemCount(const FallingItemDefinition& item, int count) {
    if (Ref<UISpecialItemDisplay> counter = FindCounter(item)) counter->ShowCount(count);
}

void UIGame::SetWeeklyItemCount(int count) {
    _weeklyItemObject->ShowCount(count);
}

void UIGame::SetWeeklyItem(AssetRef<Sprite> icon) {
    _weeklyIcon = icon;
    _weeklyItemObject->ImageTarget->SetSprite(std::move(icon));
}

void UIGame::FlyToCounter(Ref<FallingItem> item, Ref<UISpecialItemDisplay> counter, Action onComplete) {
    auto land = [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_CollectSpecialItem_P2);
    };
    ShowCollectableContainer(counter->MainObject, [=] {
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Game_CollectSpecialItem_P1);
        // The counter's position is read here, after the panel has opened, because widening moves
        // it.
        Icon3DTo2D::Instance()->ShowSpecialIcon(item, counter->ImageTarget->GetNode()->Position(), land);
    });
}

void UIGame::ShowCollectableContainer(Ref<Node> target, Action onComplete) {
    constexpr float WidenSeconds = 0.2f;
    // The panel is switched on as soon as it starts to widen, so a second item arriving within
    // those 0.2 s goes straight to its counter.
    if (_collectableContainer->IsActive()) return ShowCollectableTarget(target, std::move(onComplete));
    auto widen = [this](float share) {
        // Halfway, the goals have 490 - 60 = 430 and the counters 57.5. The goals are fitted again
        // at each step, since their room has changed.
        _goalItemContainer->SetWidth(GoalsWidth - WidthGivenUp * share);
        _collectableContainer->SetWidth(CountersWidth * share);
        FitGoals();
    };
    _collectableContainer->SetActive(true);
    // Sets the starting widths before the tween's first step, so that the panel doesn't show at an
    // old width.
    widen(0);
    Tween::Progress(this, WidenSeconds, widen).OnComplete([=, this] { ShowCollectableTarget(target, onComplete); });
}

void UIGame::ShowCollectableTarget(Ref<Node> target, Action onComplete) {
    constexpr float StartScale = 0.1f;
    constexpr float GrowSeconds = 0.3f;
    // `onComplete` is called unchecked, so it must not be empty; the action from `FlyToCounter`
    // never is.
    if (target->IsActiveSelf()) return onComplete();
    target->SetActive(true);
    target->SetLocalScale(StartScale);
    // Clears an old count, so the counter grows in blank until `ShowCount` fills it.
    target->GetInChildren<TextLabel>(Search::IncludeInactive)->SetText("");
    Tween::Scale(target, 1.0f, GrowSeconds).Ease(Ease::OutBack).OnComplete(std::move(onComplete));
}

void UIGame::SetDuelEventReward(int reward) {
    _flashEventObject->SetActive(true);
    _flashEventText->SetText(std::to_string(reward));
}

void UIGame::SetReward(GameSettings::RewardType type, int quantity) {
    auto [entry, isNew] = Rewards.try_emplace(EnumName(type));
    entry->second.Quantity = quantity;
    // The quantity replaces the earlier one: 5 and then 8 leaves 8. The icon is chosen on the
    // first call for a type, so `SetWeeklyItem` must come before the first weekly reward.
    if (!isNew) return;

    const auto& infos = IApp::Settings().GameRewardInfosData;
    auto coin = std::ranges::find(infos, RewardType::Coin, &GameSettings::GameRewardInfos::Type);
    if (type == RewardType::WeeklyItem)
        entry->second.Icon = _weeklyIcon;
    else if (coin != infos.end())
        entry->second.Icon = coin->Icon;
}

} // namespace pitfold
