/*
 * Shows a special item's count, with an optional burst and a short bump of the icon.
 */
#include "game/ui/level/hud/UISpecialItemDisplay.h"

#include "engine/anim/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(UISpecialItemDisplay);

void UISpecialItemDisplay::Describe(Fields& fields) {
    fields("Id", Id);
    fields("MainObject", MainObject);
    fields("ImageTarget", ImageTarget);
    fields("Text", Text, Mark::Optional);
    fields("EndVfx", EndVfx, Mark::Optional);
}

void UISpecialItemDisplay::ShowCount(int count) {
    constexpr float BumpScale = 1.2f;
    constexpr float BumpSeconds = 0.2f;
    if (EndVfx) EndVfx->Play();
    // A negative count is shown as 0.
    if (Text) Text->SetText(std::to_string(std::max(count, 0)));
    Ref<Node> icon = ImageTarget->GetNode();
    // A bump still running would write the scale alongside the new one, so it ends before the icon
    // jumps to 1.2.
    Tween::Kill(icon);
    icon->SetLocalScale(BumpScale);
    Tween::Scale(icon, 1.0f, BumpSeconds);
}

} // namespace pitfold
