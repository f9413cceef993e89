/*
 * Tells the player, when a level is lost or left, how many weekly items go with it. The view model
 * stores nothing: each call looks up the WeeklyItem entry in the game screen's rewards, and the
 * row takes its count and sprite from the model.
 */
#include "game/meta/ladder/LadderEndOfLevelScreenViewModel.h"

#include "engine/ui/Image.h"
#include "game/meta/ladder/LadderServices.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

// The pointer leads into the screen's own map, so callers read it at once and do not keep it. Null
// means no game screen or no such entry.
const UIGame::InGameReward* WeeklyItemReward() {
    const Ref<UIManager> screens = LadderServices::Screens();
    if (!screens || !screens->Game) return nullptr;
    const auto entry = screens->Game->Rewards.find("WeeklyItem");
    return entry == screens->Game->Rewards.end() ? nullptr : &entry->second;
}

} // namespace

REGISTER_TYPE(UILadderLossWarningInfoItem);

int LadderEndOfLevelScreenViewModel::GetItemsQuantityCollectedDuringLevel() const {
    const UIGame::InGameReward* reward = WeeklyItemReward();
    return reward ? reward->Quantity : 0;
}

AssetRef<Sprite> LadderEndOfLevelScreenViewModel::GetSprite() const {
    const UIGame::InGameReward* reward = WeeklyItemReward();
    return reward ? reward->Icon : AssetRef<Sprite>();
}

void UILadderLossWarningInfoItem::Describe(Fields& fields) {
    UILossWarningInfoItemBase::Describe(fields);
    fields("icon", _icon);
}

// A count below one, or no view model, gives an empty text and not "0".
std::string UILadderLossWarningInfoItem::GetLossInfoString() const {
    const int quantity = ViewModel ? ViewModel->GetItemsQuantityCollectedDuringLevel() : 0;
    return quantity < 1 ? std::string() : std::to_string(quantity);
}

void UILadderLossWarningInfoItem::SetLossInfoText() {
    UILossWarningInfoItemBase::SetLossInfoText();
    // An empty sprite leaves the icon as it was.
    if (ViewModel)
        if (const AssetRef<Sprite> sprite = ViewModel->GetSprite()) _icon->SetSprite(sprite);
}

} // namespace pitfold
