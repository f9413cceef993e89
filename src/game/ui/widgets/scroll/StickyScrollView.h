#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class RectTransform;

/// Keeps one row of a list in sight, pinned to the top or bottom of the view while its own place is scrolled away.
class StickyScrollView final : public Component {
public:
    void Describe(Fields& fields) override;

    /// The row's own container in the list, and the row.
    Ref<RectTransform> TeamBattleLeaderboardPosition;
    Ref<RectTransform> TeamBattleLeaderboardRow;

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    /// An empty place puts the row back.
    void PinTo(Ref<RectTransform> place);

    Ref<RectTransform> _topPositionSticky;
    Ref<RectTransform> _botPositionSticky;
    int _originalIndex = 0;
    Ref<RectTransform> _viewport;
    /// Holds the row's place while it is away.
    Ref<RectTransform> _originalSlot;
    Ref<RectTransform> _pinnedTo;
};

} // namespace pitfold
