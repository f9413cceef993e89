/*
 * Forwards the clicks of a link's button as ButtonPressed from Initialize until Uninitialize, by
 * tying the subscription to the _passing lifespan. Ending that lifespan drops the subscription
 * while the component itself lives on.
 */
#include "game/ui/settings/UISettingsSocialButton.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(UISettingsSocialButton);

void UISettingsSocialButton::Describe(Fields& fields) {
    fields("_button", _button);
    fields("_rewardText", _rewardText);
    fields("_rewardContaineer", _rewardContaineer);
}

void UISettingsSocialButton::Initialize() {
    _passing.Begin();
    _button->OnClick.Subscribe(_passing.Current(), this, &UISettingsSocialButton::OnClick);
}

void UISettingsSocialButton::Uninitialize() {
    _passing.End();
}

void UISettingsSocialButton::SetRewardText(int amount) {
    _rewardText->SetText(fmt::format("+{}", amount));
}

} // namespace pitfold
