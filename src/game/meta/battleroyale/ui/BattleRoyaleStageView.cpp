/*
 * Keeps one platform's spots, its visibility and the avatars that drop from it.
 * InitializeFailingAvatars fills the falling slots out of sight and remembers how many are in use;
 * the fall handlers later play just those. Destroying a platform merely hides it, so RestoreStage
 * can bring it back.
 */
#include "game/meta/battleroyale/ui/BattleRoyaleStageView.h"

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/battleroyale/ui/BattleRoyaleAvatars.h"

namespace pitfold {

REGISTER_TYPE(BattleRoyaleStageView);
REGISTER_HANDLER(BattleRoyaleStageView, PlayFallAnimations);
REGISTER_HANDLER(BattleRoyaleStageView, PlayFailingPlayerFall);

void BattleRoyaleStageView::Describe(Fields& fields) {
    fields("_stageIndex", _stageIndex);
    fields("_playableAssetAsset", _playableAssetAsset, Mark::Optional);
    fields("_rectTransform", _rectTransform);
    fields("_playerPosRect", _playerPosRect);
    fields("_botPositions", _botPositions);
    fields("_failingBots", _failingBots);
    fields("_failingPlayer", _failingPlayer);
    fields("_failingBotsContainer", _failingBotsContainer);
}

void BattleRoyaleStageView::SetActive(bool active) {
    GetNode()->SetActive(active);
}

// A negative index gets the platform's own rectangle too. With 8 positions, indexes 0 to 7 have
// their own spot and index 8 falls back, so callers may pass more bots than there is room for.
Ref<RectTransform> BattleRoyaleStageView::GetBotRect(int index) const {
    return index >= 0 && index < int(_botPositions.size()) ? _botPositions[size_t(index)] : _rectTransform;
}

void BattleRoyaleStageView::DestroyStage() {
    // The exchange sets the flag and returns its former value, which makes a second call do
    // nothing.
    if (std::exchange(IsDestroyed, true)) return;
    SetActive(false);
}

void BattleRoyaleStageView::RestoreStage() {
    IsDestroyed = false;
    SetActive(true);
    GetNode()->SetLocalScale(1);
}

void BattleRoyaleStageView::InitializeFailingAvatars(const SocialEventPlayers& failingBots,
                                                     const SocialEventPlayersData& player, int maximum) {
    // The smallest of the three limits wins: a maximum of 5, 6 slots and 3 failing bots give 3.
    // PlayFallAnimations uses the same number later.
    const int shown = std::min({maximum, int(_failingBots.size()), int(failingBots.size())});
    _fallingShown = shown;
    for (int i = 0; i < int(_failingBots.size()); ++i) {
        const Ref<BattleRoyaleAvatarView> slot = _failingBots[size_t(i)];
        if (!slot) continue;
        if (i < shown && failingBots[size_t(i)]) slot->FromSocialEventData(*failingBots[size_t(i)]);
        // Slots beyond the count are hidden as well, so a face from an earlier filling doesn't
        // stay in sight.
        slot->Hide();
    }
    if (_failingPlayer) {
        _failingPlayer->FromSocialEventData(player);
        _failingPlayer->Hide();
    }
}

void BattleRoyaleStageView::ShowFailingPlayer() {
    if (_failingPlayer) _failingPlayer->Show();
}

void BattleRoyaleStageView::HideNonFallingAvatars(int fallingCount) {
    if (fallingCount > int(_failingBots.size())) return;
    for (int i = fallingCount; i < int(_failingBots.size()); ++i)
        if (_failingBots[size_t(i)]) _failingBots[size_t(i)]->Hide();
}

void BattleRoyaleStageView::PlayFallAnimations() {
    // The slots that hold a falling bot come into sight as they go over the edge.
    for (int i = 0; i < int(_failingBots.size()); ++i)
        if (const Ref<BattleRoyaleAvatarView> slot = _failingBots[size_t(i)]; slot && i < _fallingShown) slot->PlayFall();
}

void BattleRoyaleStageView::PlayFailingPlayerFall() {
    // InitializeFailingAvatars hides this avatar and ShowFailingPlayer reveals it, so its alpha
    // tells whether the player falls here. If the player moved on, the handler does nothing.
    if (_failingPlayer && _failingPlayer->Group() && _failingPlayer->Group()->Alpha > 0) _failingPlayer->PlayFall();
}

void BattleRoyaleStageView::AddToFallingAvatarContainer(Ref<RectTransform> rectangle) {
    if (!rectangle || !_failingBotsContainer) return;
    rectangle->GetNode()->SetParent(_failingBotsContainer->GetNode(), Keep::WorldPose);
}

} // namespace pitfold
