/*
 * Fills the warning with the list of what the player stands to lose, each time it opens. The
 * message depends on whether the level is replayed at once.
 */
#include "game/ui/level/end/UIItemsLossWarningPopup.h"

#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(UIItemsLossWarningPopup);

void UIItemsLossWarningPopup::Describe(Fields& fields) {
    UILossWarningBase::Describe(fields);
    fields("_lossInfo", _lossInfo);
    fields("_message", _message);
}

void UIItemsLossWarningPopup::OnOpening() {
    constexpr size_t Places = 4;
    // The base fills in the price and records the warning for analytics, so it has to be called
    // here too.
    UILossWarningBase::OnOpening();
    _message->SetKey(LossInfoList::IsReplayedAtOnce() ? "loss_items_message_replay" : "loss_items_message");
    // Four places at most are asked for, and the predicate picks the items that have something to
    // show.
    _lossInfo->Show(Places, &UILossWarningInfoItemBase::ShouldShowLossInfo);
}

} // namespace pitfold
