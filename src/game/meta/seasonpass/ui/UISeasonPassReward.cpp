/*
 * Fills a reward widget from one RewardSettings: the sprite for its type goes on the icons that
 * are set, and its formatted amount into the label.
 */
#include "game/meta/seasonpass/ui/UISeasonPassReward.h"

#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/GameSettings.h"
#include "game/config/HeldReward.h"
#include "game/config/IApp.h"
#include "game/meta/shared/RewardIconView.h"

namespace pitfold {

REGISTER_TYPE(UISeasonPassReward);

void UISeasonPassReward::Describe(Fields& fields) {
    fields("iconsList", iconsList);
    fields("amountText", amountText);
}

void UISeasonPassReward::SetItem(const RewardSettings& reward) {
    const AssetRef<Sprite> sprite = IApp::Settings().GetRewardSprite(RewardTypeOf(reward), std::nullopt);
    for (const Ref<Image>& icon : iconsList)
        if (icon) icon->SetSprite(sprite);
    SetAmount(RewardIconView::AmountText(reward));
}

// Switches the label's node on too, so a label hidden earlier shows again; amountText must be
// bound by then.
void UISeasonPassReward::SetAmount(const std::string& text) {
    amountText->GetNode()->SetActive(true);
    amountText->SetText(text);
}

} // namespace pitfold
