/*
 * Hands the level's boosters to a fixed row of tiles and slides the row in and out of view.
 * InitializeActivableBonus comes first, because the other methods work on the boosters it binds.
 * Show, CoveredRect and the binding itself all ask OnlyLocksToShow, so they agree on when the bar
 * stays away. Lessons and count updates are passed on to the tiles.
 */
#include "game/ui/level/boosters/UIActivateGameBonusesContainer.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "game/config/IGameManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelplay/bonus/ActivableGameBonus.h"
#include "game/levelplay/bonus/BonusManager.h"
#include "game/levelplay/bonus/MetaBonus.h"
#include "game/ui/level/boosters/UIActivateGameBonus.h"
#include "game/ui/level/hud/HudCopies.h"

namespace pitfold {

REGISTER_TYPE(UIActivateGameBonusesContainer);

void UIActivateGameBonusesContainer::Describe(Fields& fields) {
    fields("_bonusItems", _bonusItems);
    fields("_freezeIconImage", _freezeIconImage);
    fields("shownPosition", _shownPosition);
    fields("hiddenPosition", _hiddenPosition);
}

// Two locked tiles give true, and one unlocked tile among them gives false. With no bound tile the
// answer is also false, so callers that care about an empty bar must test for it themselves.
bool UIActivateGameBonusesContainer::OnlyLocksToShow() const {
    bool anyBound = false;
    for (Ref<UIActivateGameBonus> tile : _bonusItems) {
        // A tile that is switched off keeps the booster it was last given, so being bound is not
        // enough to count.
        if (!tile->GetNode()->IsActiveSelf() || !tile->Bonus()) continue;
        if (tile->Bonus()->IsUnlocked()) return false;
        anyBound = true;
    }
    return anyBound;
}

void UIActivateGameBonusesContainer::Show(float duration, float delay) {
    if (OnlyLocksToShow()) return Hide();
    UiTween::AnchoredMoveY(Get<RectTransform>(), float(_shownPosition), duration).Delay(delay);
}

void UIActivateGameBonusesContainer::Hide() {
    // Jumps there without a tween, unlike the overload that takes a duration.
    Get<RectTransform>()->SetAnchoredPosition({0, _hiddenPosition});
}

void UIActivateGameBonusesContainer::Hide(float duration) {
    UiTween::AnchoredMoveY(Get<RectTransform>(), float(_hiddenPosition), duration);
}

std::optional<Rect> UIActivateGameBonusesContainer::CoveredRect() const {
    const bool anyShown = std::ranges::any_of(_bonusItems, [](const Ref<UIActivateGameBonus>& tile) {
        return tile->GetNode()->IsActiveSelf() && tile->Bonus();
    });
    if (!anyShown || OnlyLocksToShow()) return std::nullopt;
    const Ref<RectTransform> bar = Get<RectTransform>();
    const Ref<Node> parent = GetNode()->Parent();
    // The rest of the slide, scaled from the parent's units to world units. With the bar at -200,
    // a target of 53 and a parent scale of 2, that is 253 * 2 = 506; once the bar has arrived it
    // is 0.
    const float slideLeft = (float(_shownPosition) - bar->AnchoredPosition().y) * (parent ? parent->WorldScale().y : 1);
    Rect rect = bar->WorldRect();
    rect.y += slideLeft;
    return rect;
}

void UIActivateGameBonusesContainer::InitializeActivableBonus(const std::vector<Ref<ActivableGameBonus>>& bonuses) {
    bool allowed = !IGameManager::Instance()->IsBreaktimeLevel || ABTestManager::Instance->UseBonusInCoinLevels();
    for (size_t i = 0; i < _bonusItems.size(); ++i) {
        // With four tiles and three boosters the tile at index 3 is switched off; boosters beyond
        // the last tile are not shown. A breaktime level shows none unless the test allows it.
        bool shown = allowed && i < bonuses.size();
        _bonusItems[i]->SetActive(shown);
        if (shown) _bonusItems[i]->SetActivableBonus(bonuses[i]);
    }
    // A bar of locks only clutters the first levels; it comes with the first booster that can be used.
    if (OnlyLocksToShow()) {
        // A slide already under way would go on moving the bar after Hide has placed it.
        Tween::Kill(Get<RectTransform>());
        Hide();
    }
}

void UIActivateGameBonusesContainer::CheckBonus(Action onComplete) {
    if (IGameManager::Instance()->MetaBonus->HasBonusToUnlock(GameBonusType::ACTIVABLE))
        for (Ref<UIActivateGameBonus> tile : _bonusItems)
            tile->ShowOnboardingIfNeeded();
    if (onComplete) onComplete();
}

void UIActivateGameBonusesContainer::UpdateBonusCount() {
    for (Ref<UIActivateGameBonus> tile : _bonusItems)
        tile->UpdateBonusCount();
}

Ref<Node> UIActivateGameBonusesContainer::ShowFreezeTime() {
    Ref<Node> icon = HudCopies::Make(_freezeIconImage)->GetNode();
    // If no tile holds the time freeze, the icon stays where HudCopies made it.
    for (Ref<UIActivateGameBonus> tile : _bonusItems)
        if (tile->Bonus() && tile->Bonus()->Id == BonusIds::TimeFreeze) icon->SetPosition(tile->GetNode()->Position());
    return icon;
}

} // namespace pitfold
