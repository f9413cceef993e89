/*
 * Plays a collected item's pop with its count and, for a doubled one, a second beat with twice the
 * count. The caller can await Present; afterwards the count texts are hidden and the icon is left
 * as it is.
 */
#include "game/ui/home/collect/UIHomeTreasureItemAnimation.h"

#include "engine/anim/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(UIHomeTreasureItemAnimation);

void UIHomeTreasureItemAnimation::Describe(Fields& fields) {
    fields("fxObject", fxObject);
    fields("container", container);
    fields("scaleContainer", scaleContainer);
    fields("iconImage", iconImage);
    fields("countText", countText);
    fields("countX2Text", countX2Text);
}

Task<> UIHomeTreasureItemAnimation::Present(AssetRef<Sprite> icon, int amount, bool isDoubled) {
    constexpr float PopSeconds = 0.35f;
    constexpr float HoldSeconds = 0.4f;
    iconImage->SetSprite(std::move(icon));
    countText->SetText(fmt::format("+{}", amount));
    // From() turns the tween round: it starts at zero and ends at the container's present scale.
    co_await Tween::Scale(scaleContainer, 0, PopSeconds).From().Ease(Ease::OutBack);
    co_await WaitSeconds(HoldSeconds);
    countText->SetActive(false);
    // A plain item is done after 0.75 s. A doubled 5 shows "+5", then "+10", and takes 1.5 s.
    if (!isDoubled) co_return;

    countX2Text->SetText(fmt::format("+{}", 2 * amount));
    countX2Text->SetActive(true);
    co_await Tween::PunchScale(scaleContainer, Vec3(0.3f), PopSeconds);
    co_await WaitSeconds(HoldSeconds);
    countX2Text->SetActive(false);
}

} // namespace pitfold
