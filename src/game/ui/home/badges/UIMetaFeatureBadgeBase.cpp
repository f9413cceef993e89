/*
 * Keeps a badge's wish to be seen apart from what is on screen. A changed wish only notifies the
 * badge manager; SetVisible is what activates the node and puts it in its column. Legacy badges
 * can also wait for a level here.
 */
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"

#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/badges/UIHomeBadgeManager.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

void UIMetaFeatureBadgeBase::SetVisible(bool active, Ref<Node> parent, int siblingIndex) {
    SetActive(active);
    GetNode()->SetParent(parent, Keep::LocalPose);
    // The index counts among the new parent's children, so the parent is set first.
    GetNode()->SetSiblingIndex(siblingIndex);
}

void UIMetaFeatureBadgeBase::SetShouldBeVisible(bool visible) {
    // The new wish is stored before the manager hears of it, so ShouldBeVisible already gives the
    // new value.
    if (std::exchange(_shouldBeVisible, visible) != visible) TriggerManualRefresh();
}

void UIMetaFeatureBadgeBase::TriggerManualRefresh() {
    UIHomeBadgeManager::TriggerBadgeVisibleRequestChanged(this);
}

void UIMetaFeatureBadgeBase::OnDestroy() {
    const Ref<UIManager> ui = UIManager::Instance();
    if (ui && ui->Home && ui->Home->BadgeManager()) ui->Home->BadgeManager()->UnregisterBadge(this);
}

bool UILegacyFeatureBadge::LevelUnlock(int level, std::function<void(bool)> unlockAction) {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // With Level() at 9, level 10 counts as reached, since 9 + 1 >= 10.
    const bool isUnlocked = player.Level() + 1 >= level;
    unlockAction(isUnlocked);
    if (isUnlocked) return true;

    player.LevelChanged.Subscribe(this, [level, unlockAction = std::move(unlockAction)](int completed) mutable {
        // Later level changes can call this again; emptying the action makes it report true just
        // once.
        if (unlockAction && completed + 1 >= level) std::exchange(unlockAction, {})(true);
    });
    return false;
}

void UILegacyFeatureBadge::OnDestroy() {
    UIMetaFeatureBadgeBase::OnDestroy();
    OnDestroyEvent.Raise();
}

} // namespace pitfold
