/*
 * Fills one goal's card and plays its feedback. SetGoal resets the card, then SetCount and
 * SetValidated update it, and both can go through Shake, which plays the bump and a burst from the
 * pool. The validation clip calls OnRemoveCard, which passes the card to the UIGame above it.
 */
#include "game/ui/level/hud/UIRecipeItem.h"

#include "core/math/Random.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/level/hud/HudCopies.h"
#include "game/ui/widgets/progress/SpritesheetPlayer.h"

namespace pitfold {

REGISTER_TYPE(UIRecipeItem);
REGISTER_HANDLER(UIRecipeItem, OnRemoveCard);

void UIRecipeItem::Describe(Fields& fields) {
    fields("_iconContainer", _icon);
    fields("_countText", _countText);
    fields("_validatedItem", _validatedItem);
    fields("_bumpFXTemplate", _bumpFXTemplate);
    fields("_bumpAnimation", _bumpAnimation);
    fields("_validateAnimation", _validateAnimation);
}

void UIRecipeItem::OnCreate() {
    constexpr size_t MostBurstsKept = 10;
    _bursts = HudCopies::PoolOf(_bumpFXTemplate, MostBurstsKept);
}

Vec3 UIRecipeItem::SpritePosition() const {
    return _icon->GetNode()->Position();
}

void UIRecipeItem::SetGoal(std::string id, AssetRef<Sprite> icon, int count) {
    _id = std::move(id);
    _icon->SetSprite(std::move(icon));
    SetCount(count, false);
    SetValidated(false);
}

void UIRecipeItem::SetCount(int count, bool shake) {
    _countText->SetText(std::to_string(count));
    if (shake) Shake();
}

void UIRecipeItem::SetValidated(bool state) {
    _validatedItem->SetActive(state);
    _countText->SetActive(!state);
    if (!state) return;
    Shake();
    _validateAnimation->Play();
}

void UIRecipeItem::Shake() {
    constexpr double ShortestGap = 0.1;
    // A call within 0.1 s of the last accepted shake is dropped and does not restart the gap:
    // after a shake at 1.00, one at 1.05 is ignored and one at 1.12 plays.
    if (!IsActive() || (_lastShakeTime && Time::Now() - *_lastShakeTime < ShortestGap)) return;
    _lastShakeTime = Time::Now();
    _bumpAnimation->Stop();
    _bumpAnimation->Play();
    PlayBurst();
}

void UIRecipeItem::PlayBurst() {
    Ref<SpritesheetPlayer> burst = _bursts.Take();
    // A burst taken again from the pool still has its handler, and a second one would release it
    // twice.
    if (!burst->Completed.HasSubscribers()) burst->Completed.Subscribe(this, [this, burst] { _bursts.Release(burst); });
    burst->Animation = CollectAnimation;
    burst->GetNode()->SetLocalEuler({0, 0, Random::Range(0, 360)});
    burst->Play();
}

void UIRecipeItem::OnRemoveCard() {
    GetInParents<UIGame>()->OnGoalItemValidated(this);
}

} // namespace pitfold
