#pragma once

#include "engine/anim/Ease.h"
#include "engine/assets/Assets.h"

namespace pitfold {

/// The timings and easings of the chain offers' screens, in seconds.
class UIChainOfferScreenAnimationsConfigSo final : public Asset {
public:
    void Describe(Fields& fields) override;

    /// When the move of the slot with that entry number (1 is the slot that moves to the front) starts, counted from
    /// the start of the movement. The list's last gap never counts.
    float GetMoveStartSecondsForSlot(int oneBasedSlotIndex) const;
    /// Slots past the end of the list take its last entry.
    float GetMoveDurationSecondsForSlot(int oneBasedSlotIndex) const;

    // The anchors' slide in from the right as the screen opens.
    float EntranceOffscreenOffset = 1000;
    float EntranceDelayBetween = 0.3f;
    float EntranceAnimationDuration = 0.3f;
    pitfold::Ease EntranceEase = Ease::OutBack;
    float EntranceOvershoot = 0.7f;
    // The slots' moves from anchor to anchor after a claim.
    float MoveToAnchorDuration = 0.3f;
    pitfold::Ease MoveToAnchorEase = Ease::OutCubic;
    float ColorChangeDuration = 0.3f;
    std::vector<float> SlotMoveStartSeconds;
    std::vector<float> SlotMoveDurationSeconds;
    // The claimed slot's swell and collapse.
    float ClaimScaleOutOvershoot = 1.05f;
    float ClaimScaleUpDurationSeconds = 0.1333f;
    float ClaimCollapseDurationSeconds = 0.3667f;
    // The last slot's growth from nothing.
    float LastSlotScaleUpDurationSeconds = 0.1167f;
    float LastSlotSettleDurationSeconds = 0.1666f;
    float LastSlotScaleInOvershoot = 1.05f;
    pitfold::Ease LastSlotScaleInEase = Ease::Linear;
    // The message over a locked slot.
    float LockMessageFontSize = 60;
    float LockMessageScaleInDuration = 0.0833f;
    float LockMessageMoveDuration = 1.4167f;
    /// Upward for positive values.
    float LockMessageMoveOffset = 50;
    float LockMessageFadeOutDuration = 0.1667f;
    /// From the message's appearance.
    float LockMessageFadeOutDelay = 1.5f;
};

} // namespace pitfold
