/*
 * Builds a scrolling column of pack cards if the player's state exists, keeps it current, and
 * scrolls to the pack being played. A level change or an ended countdown leads to RefreshSlots,
 * which updates the cards and then lets Show hide those beyond the first time-gated one.
 */
#include "game/ui/home/packs/UIProgression.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/Layout.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/packs/UIProgressionSlot.h"

namespace pitfold {

REGISTER_TYPE(UIProgression);

void UIProgression::Describe(Fields& fields) {
    fields("_slotTemplate", _slotTemplate);
    fields("_scrollRect", _scrollRect);
}

void UIProgression::Initialize() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    if (!player) return;
    for (const auto& pack : ProgressionService::Instance()->CoreLevelPacks()) {
        const Ref<UIProgressionSlot> slot = _slotTemplate.Instantiate(_scrollRect->Content()->GetNode());
        // Each card goes in front of the earlier ones, so packs A, B, C stand as C, B, A among the
        // siblings, while _slotList keeps A, B, C.
        slot->GetNode()->SetAsFirstSibling();
        slot->Populate(this, pack, [this] { RefreshSlots(); });
        _slotList.push_back(slot);
    }
    Show();
    player->LevelChanged.Subscribe(this, &UIProgression::RefreshSlots);

    for (const Ref<UIProgressionSlot>& slot : _slotList)
        if (slot->RepresentsLastUnlockedPack()) SnapTo(RectTransform::Of(slot->GetNode()));
}

void UIProgression::Show() {
    bool isGated = false;
    for (const Ref<UIProgressionSlot>& slot : _slotList) {
        // The gate is updated after its use, so the first gated card itself still shows.
        slot->SetActive(!isGated);
        isGated = isGated || slot->IsTimeGated();
    }
}

void UIProgression::RefreshSlots() {
    for (const Ref<UIProgressionSlot>& slot : _slotList)
        slot->Refresh();
    Show();
}

void UIProgression::SnapTo(Ref<RectTransform> target) {
    Layout::RebuildNow();
    const Ref<RectTransform> content = _scrollRect->Content();
    const float viewHeight = _scrollRect->Viewport()->Height();
    const float travel = content->Height() - viewHeight;
    if (travel <= 0) return;
    const Ref<Node> space = content->GetNode();
    const float aboveBottom =
        target->RectIn(space).Center().y - content->RectIn(space).Center().y + content->Height() / 2;
    // Centres the target: content 2000 and view 800 high give a travel of 1200, and a card 1000
    // above the bottom gives (1000 - 400) / 1200 = 0.5. The clamp keeps cards near either end
    // within the scroll range.
    _scrollRect->SetVerticalPosition(Math::Clamp((aboveBottom - viewHeight / 2) / travel, 0, 1));
}

} // namespace pitfold
