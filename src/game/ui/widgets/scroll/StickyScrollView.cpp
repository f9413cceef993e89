#include "game/ui/widgets/scroll/StickyScrollView.h"

#include "engine/ui/controls/ScrollView.h"

namespace pitfold {

REGISTER_TYPE(StickyScrollView);

void StickyScrollView::Describe(Fields& fields) {
    fields("TeamBattleLeaderboardPosition", TeamBattleLeaderboardPosition);
    fields("TeamBattleLeaderboardRow", TeamBattleLeaderboardRow);
    fields("topPositionSticky", _topPositionSticky);
    fields("botPositionSticky", _botPositionSticky);
    fields("originalIndex", _originalIndex);
    fields("viewport", _viewport, Mark::Optional);
}

void StickyScrollView::OnEnable() {
    if (!_viewport) _viewport = Get<ScrollView>()->Viewport();
    if (_originalSlot) return;
    const Ref<Node> slot = Node::Create("StickySlot", TeamBattleLeaderboardPosition->GetNode());
    slot->SetSiblingIndex(_originalIndex);
    _originalSlot = slot->Add<RectTransform>();
    _originalSlot->SetSize(TeamBattleLeaderboardRow->Size());
}

void StickyScrollView::OnDisable() {
    if (TeamBattleLeaderboardRow && TeamBattleLeaderboardPosition) PinTo(nullptr);
}

void StickyScrollView::LateUpdate() {
    // The slot is measured and not the row, since a pinned row no longer shows where its place in
    // the list is.
    const Rect slot = _originalSlot->WorldRect();
    const Rect view = _viewport->WorldRect();
    // Being partly out is enough: with a view from 0 to 500, a slot from 480 to 540 pins the row
    // to the top. If both ends stick out, the top wins.
    PinTo(slot.Max().y > view.Max().y ? _topPositionSticky : slot.y < view.y ? _botPositionSticky : nullptr);
}

void StickyScrollView::PinTo(Ref<RectTransform> place) {
    // Called every frame, so the row is reparented only when the place changes.
    if (std::exchange(_pinnedTo, place) == place) return;
    const Ref<Node> row = TeamBattleLeaderboardRow->GetNode();
    row->SetParent((place ? place : TeamBattleLeaderboardPosition)->GetNode(), Keep::LocalPose);
    // The index counts among the siblings in the list, so it can be set only after the row is back
    // under its container.
    if (!place) row->SetSiblingIndex(_originalIndex);
    TeamBattleLeaderboardRow->SetAnchoredPosition({});
}

} // namespace pitfold
