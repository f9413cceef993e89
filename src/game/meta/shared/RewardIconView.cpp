/*
 * Fills one reward icon from a RewardSettings: SetReward picks the sprite and the amount text, and
 * Clear hides both again. A reward container is drawn in its own style and without an amount,
 * since it stands for several rewards. The amount's label and its box may be missing from a
 * template, while the picture is used unchecked.
 */
#include "game/meta/shared/RewardIconView.h"

#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/GameSettings.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"

namespace pitfold {

REGISTER_TYPE(RewardIconView);

std::string RewardIconView::AmountText(const RewardSettings& reward) {
    switch (reward.Type) {
    // A quantity of 5 becomes "5" for coins and "x5" for a type that has no case of its own.
    case RewardType::Coin: return std::to_string(reward.Quantity);
    case RewardType::UnlimitedLives:
    case RewardType::UnlimitedBonus:
    case RewardType::UnlimitedBonusChrono:
    case RewardType::UnlimitedBonusLightning:
        // Always in minutes here, "90 min" too.
        return LocalizedStringsDatabase::BonusTimeMinutes.Format(reward.Quantity);
    default: return fmt::format("x{}", reward.Quantity);
    }
}

void RewardIconView::Describe(Fields& fields) {
    fields("iconImage", iconImage);
    fields("amountText", amountText, Mark::Optional);
    fields("amountContainer", amountContainer, Mark::Optional);
}

void RewardIconView::SetReward(const RewardSettings& reward) {
    Log::Guarded([&] { Show(reward); });
}

void RewardIconView::Show(const RewardSettings& reward) {
    const bool isContainer = reward.Type == RewardType::RewardContainer;
    // The style only means something for a container, so other types pass none.
    iconImage->SetSprite(IApp::Settings().GetRewardSprite(reward.Type, isContainer ? std::optional(reward.ContainerStyle)
                                                                                  : std::nullopt));
    iconImage->SetActive(true);
    // A plain reward on a template without a label needs just the picture. A container goes on,
    // because an amount box left over from an earlier reward still has to be hidden.
    if (!isContainer && !amountText) return;
    if (amountContainer) amountContainer->SetActive(!isContainer);
    if (!isContainer) amountText->SetText(AmountText(reward));
}

// The old sprite and text stay set but hidden; the next SetReward turns the picture on again.
void RewardIconView::Clear() {
    iconImage->SetActive(false);
    if (amountContainer) amountContainer->SetActive(false);
}

} // namespace pitfold
