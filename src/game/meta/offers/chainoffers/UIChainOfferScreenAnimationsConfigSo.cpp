/*
 * Names the tunable timings for the asset data and turns two per-slot lists into the start and
 * duration of each move in the claim's shift. The start list holds gaps to be summed, the duration
 * list holds finished values. An empty list gives 0.
 */
#include "game/meta/offers/chainoffers/UIChainOfferScreenAnimationsConfigSo.h"

namespace pitfold {

REGISTER_TYPE(UIChainOfferScreenAnimationsConfigSo);

void UIChainOfferScreenAnimationsConfigSo::Describe(Fields& fields) {
    fields("entranceOffscreenOffset", EntranceOffscreenOffset);
    fields("entranceDelayBetween", EntranceDelayBetween);
    fields("entranceAnimationDuration", EntranceAnimationDuration);
    fields("entranceEase", EntranceEase, Mark::ByName);
    fields("entranceOvershoot", EntranceOvershoot);
    fields("moveToAnchorDuration", MoveToAnchorDuration);
    fields("moveToAnchorEase", MoveToAnchorEase, Mark::ByName);
    fields("colorChangeDuration", ColorChangeDuration);
    fields("slotMoveStartSeconds", SlotMoveStartSeconds);
    fields("slotMoveDurationSeconds", SlotMoveDurationSeconds);
    fields("claimScaleOutOvershoot", ClaimScaleOutOvershoot);
    fields("claimScaleUpDurationSeconds", ClaimScaleUpDurationSeconds);
    fields("claimCollapseDurationSeconds", ClaimCollapseDurationSeconds);
    fields("lastSlotScaleUpDurationSeconds", LastSlotScaleUpDurationSeconds);
    fields("lastSlotSettleDurationSeconds", LastSlotSettleDurationSeconds);
    fields("lastSlotScaleInOvershoot", LastSlotScaleInOvershoot);
    fields("lastSlotScaleInEase", LastSlotScaleInEase, Mark::ByName);
    fields("lockMessageFontSize", LockMessageFontSize);
    fields("lockMessageScaleInDuration", LockMessageScaleInDuration);
    fields("lockMessageMoveDuration", LockMessageMoveDuration);
    fields("lockMessageMoveOffset", LockMessageMoveOffset);
    fields("lockMessageFadeOutDuration", LockMessageFadeOutDuration);
    fields("lockMessageFadeOutDelay", LockMessageFadeOutDelay);
}

float UIChainOfferScreenAnimationsConfigSo::GetMoveStartSecondsForSlot(int oneBasedSlotIndex) const {
    if (SlotMoveStartSeconds.empty()) return 0;
    const int last = int(SlotMoveStartSeconds.size()) - 1;
    // Slot n sums the first n gaps, short of the last one. With gaps 0.1, 0.2 and 0.3, slot 1
    // starts at 0.1 s, and slots 2 and 3 both at 0.3 s. A list with a single entry gives 0 for any
    // slot.
    const int gaps = std::clamp(oneBasedSlotIndex, 0, last);
    float start = 0;
    for (int i = 0; i < gaps; ++i) start += SlotMoveStartSeconds[size_t(i)];
    return start;
}

float UIChainOfferScreenAnimationsConfigSo::GetMoveDurationSecondsForSlot(int oneBasedSlotIndex) const {
    if (SlotMoveDurationSeconds.empty()) return 0;
    const int last = int(SlotMoveDurationSeconds.size()) - 1;
    // The slot number is the index as it stands. With 0.2, 0.3 and 0.4, slot 1 takes 0.3 s, and
    // slots 2 and 3 take 0.4 s.
    return SlotMoveDurationSeconds[size_t(std::clamp(oneBasedSlotIndex, 0, last))];
}

} // namespace pitfold
