/*
 * Builds a scrolling leaderboard from a view model, keeps a pinned copy of the player's row in
 * view, and shows a climb when the player's rank has improved. Initialize prepares a working list,
 * with the player at the old place if a climb is due, and starts a coroutine that makes and fills
 * the rows over several frames while the list is invisible. Row i shows entry i of that working
 * list, and player lookups go through it too. The pinned copy follows the scroll, and the mask is
 * padded so that rows do not show beneath it.
 */
#include "game/meta/shared/leaderboard/UILeaderboard.h"

#include "core/Log.h"
#include "core/async/Wait.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/draw/UiTree.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "game/config/RewardsForward.h"
#include "game/meta/shared/leaderboard/UILeaderboardAnimationsConfigSo.h"
#include "game/meta/shared/leaderboard/UILeaderboardParticipantItem.h"

namespace pitfold {
namespace {

/// Rows are made this many a frame, so that a long list does not stall the screen that opens it.
constexpr int RowsPerFrame = 5;

void SetShown(const Ref<CanvasGroup>& group, bool shown) {
    // Hides by transparency and input instead of deactivating the node, so the rows inside can
    // still be laid out and measured while unseen.
    group->Alpha = shown ? 1.0f : 0.0f;
    group->Interactable = shown;
    group->BlocksRaycasts = shown;
}

/// Moves the entry at `from` to `to`, shifting those between one place towards `from`.
void MoveEntry(LeaderboardParticipants& list, int from, int to) {
    if (from == to) return;
    const auto first = list.begin();
    // With A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. The two
    // directions need different middles, because the moved entry is at the front of the range in
    // one and at its end in the other.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

} // namespace

REGISTER_TYPE(UILeaderboard);

void UILeaderboard::Describe(Fields& fields) {
    fields("rowTemplate", _rowTemplate);
    fields("scrollView", _scrollView);
    fields("layout", _layout);
    fields("topPosition", _topPosition);
    fields("bottomPosition", _bottomPosition);
    fields("rankSprites", _rankSprites);
    fields("defaultRankSprite", _defaultRankSprite);
    fields("defaultRankSpritePlayer", _defaultRankSpritePlayer);
    fields("playerBackground", _playerBackground);
    fields("defaultBackground", _defaultBackground);
    fields("spritesConfig", _spritesConfig);
    fields("animationConfigSo", _animationConfigSo);
    fields("fadeGroup", _fadeGroup);
    fields("shouldPlayEntryAnimation", shouldPlayEntryAnimation);
    fields("pinnedByRows", pinnedByRows);
    fields("opensAtPlayer", opensAtPlayer);
    fields("rewardsNeedPoints", rewardsNeedPoints);
}

void UILeaderboard::OnEnable() {
    // The event belongs to the row class and not to a single row, so this one subscription also
    // covers rows made later.
    UILeaderboardParticipantItem::OnClickRow.Subscribe(WhileEnabled(), this, &UILeaderboard::OnClickOutsideRow);
}

void UILeaderboard::Initialize(std::shared_ptr<ILeaderboardViewModel> viewModel, bool animateRankChangeImmediately,
                               std::function<void(int)> cacheRank) {
    Log::Info("Leaderboard initialize: participants amount: {}", viewModel->CurrentEntryParticipants().size());
    // Locked while the list is rebuilt. The entrance animation, or the branch without one, has to
    // unlock it.
    SetScrollInteractable(false);
    // Stops the pinned copy from following the scroll while rows and data change;
    // GeneratePlayerCellOutsideView subscribes it again.
    _pinnedRowFollowing.End();

    _viewModel = std::move(viewModel);
    _workingParticipants = _viewModel->CurrentEntryParticipants();
    SetShown(_fadeGroup, false);

    // The remembered rank may come from a longer list: 40 in a list of 30 becomes 29, the last
    // place.
    const int previous = ClampToList(_viewModel->LastKnownLeaderboardPlayerRank());
    const int current = GetPlayerPosition();
    const bool finished = _viewModel->IsEventFinished();
    // Positions count down towards the top, so going from 7 to 3 is a climb. Dropping back is not
    // animated.
    const bool improved = current < previous;
    const bool isAnimating = improved && !finished;
    const bool jumpToPlayer = improved || finished || opensAtPlayer;
    // The player is first shown at the old place, from which the climb starts.
    if (isAnimating) _workingParticipants = CreateListWithPlayerAt(_workingParticipants, previous);
    Log::Info("Leaderboard PreviousRank: {}, CurrentRank: {}", previous, current);

    // Looked up again instead of using current: when a climb is due the working list has the
    // player at the old place, and the copy must start with that rank.
    GeneratePlayerCellOutsideView(GetPlayerPosition());
    (void)GenerateFixedScrollGradually(_workingParticipants, jumpToPlayer, animateRankChangeImmediately, current,
                                       std::move(cacheRank));
}

Task<> UILeaderboard::GenerateFixedScrollGradually(LeaderboardParticipants participants, bool jumpToPlayer,
                                                   bool animateRankChangeImmediately, int currentRank,
                                                   std::function<void(int)> cacheRank) {
    // Rows are kept between calls. A longer list only adds the missing ones, and a shorter one
    // switches the surplus off, so there can be more rows than entries.
    const size_t required = participants.size();
    int created = 0;
    while (orderedParticipantItems.size() < required) {
        orderedParticipantItems.push_back(_rowTemplate.Instantiate(Placement(_scrollView->Content()->GetNode())));
        // For 12 new rows this pauses after the 5th and the 10th.
        if (++created % RowsPerFrame == 0) co_await NextFrame();
    }
    for (size_t i = 0; i < orderedParticipantItems.size(); ++i) {
        const Row& row = orderedParticipantItems[i];
        row->GetNode()->SetActive(i < required);
        if (i < required) FillRow(row, int(i));
    }

    // The jump is computed from the rows' rectangles, so layout has to run first. Jumping before
    // it would use sizes and places from before the rows were filled.
    Layout::RebuildNow();
    co_await NextFrame();
    jumpToPlayer ? JumpToPlayer() : JumpToTop();
    co_await NextFrame();
    co_await OnFixedScrollParticipantsGeneratedAsync();
    OnRowsGenerated.Raise();

    if (shouldPlayEntryAnimation) {
        // Kept but not awaited, so the list becomes visible while the entrance is running.
        _entryAnimationTask = PlayEntranceAnimationAsync();
    } else {
        // With no entrance to end, nothing else would let the player scroll.
        _entryAnimationTask = {};
        SetScrollInteractable(true);
        UpdatePlayerCellOutsideView();
    }
    // Shown only now, so that neither the row building nor the jump is seen.
    SetShown(_fadeGroup, true);

    if (!animateRankChangeImmediately) co_return;
    // Read anew, since several frames have passed since Initialize. If the last shown rank already
    // equals the current one there is nothing to animate, and cacheRank is not called.
    const int lastKnown = ClampToList(_viewModel->LastKnownLeaderboardPlayerRank());
    if (lastKnown == currentRank) co_return;
    co_await AnimatePlayerRankChangeFromTo(lastKnown, currentRank);
    // Stored after the climb, so if it does not finish the old rank is still the remembered one.
    if (cacheRank) cacheRank(currentRank);
}

void UILeaderboard::FillRow(const Row& row, int index) {
    const std::shared_ptr<ILeaderboardParticipant>& entry = _workingParticipants[size_t(index)];
    const bool isPlayer = entry && entry->Id() == _viewModel->MyParticipantId();
    // The player's row prefers the player's own record, but its rank still comes from its place in
    // the list.
    std::shared_ptr<ILeaderboardParticipant> data = entry;
    if (isPlayer)
        if (auto own = _viewModel->PlayerMetaEventParticipant()) data = std::move(own);
    // Worked out before the next statement moves data away and leaves it empty.
    const bool nothing = EarnsNothing(data.get());
    row->Initialize({.ParticipantData = std::move(data),
                     .Rank = index,
                     .RankSprite = nothing ? nullptr : GetRankSpriteForIndex(isPlayer, index),
                     .BackgroundSprite = isPlayer ? _playerBackground : _defaultBackground});
    // Must follow Initialize, because it reads the participant back from the row.
    SetRewardSpriteForParticipantRankItem(row, index);
}

bool UILeaderboard::EarnsNothing(const ILeaderboardParticipant* participant) const {
    // A missing participant counts as having no points. When rewardsNeedPoints is off, nobody is
    // held back, not even a missing one.
    return rewardsNeedPoints && (!participant || participant->Points() < 1);
}

bool UILeaderboard::PlaceLabelAbove(const Ref<Node>& label,
                                    const std::function<bool(const ILeaderboardParticipant&)>& wanted) const {
    if (!label) return false;
    // Sending the label to the end first takes it out of the rows' numbering. The index read from
    // the matching row is then the one that puts the label right in front of it.
    HideLabel(label);
    for (const Row& row : orderedParticipantItems) {
        // Skips surplus rows that are switched off, which may still hold participants of an
        // earlier, longer list.
        if (!row || !row->GetNode()->IsActive() || !row->ParticipantData()) continue;
        if (!wanted(*row->ParticipantData())) continue;
        label->SetSiblingIndex(row->GetNode()->SiblingIndex());
        label->SetActive(true);
        return true;
    }
    return false;
}

void UILeaderboard::HideLabel(const Ref<Node>& label) {
    if (!label) return;
    label->SetAsLastSibling();
    label->SetActive(false);
}

Task<> UILeaderboard::RebuildAfterLabels() {
    // Placing or hiding a label shifts the rows, so await this before measuring where they are.
    Layout::RebuildNow();
    co_await NextFrame();
}

// Searches the working list, so before a climb this is the old place. It also returns 0 when the
// player is not found or the list is empty, which is why callers that index with it check the size
// first.
int UILeaderboard::GetPlayerPosition() const {
    if (!_viewModel) return 0;
    const std::string me = _viewModel->MyParticipantId();
    for (size_t i = 0; i < _workingParticipants.size(); ++i)
        if (_workingParticipants[i] && _workingParticipants[i]->Id() == me) return int(i);
    return 0;
}

int UILeaderboard::ClampToList(int position) const {
    const int count = int(_workingParticipants.size());
    // Only the upper end is cut: 12 in a list of 10 becomes 9, while a negative position or an
    // empty list passes through unchanged.
    return count > 0 ? std::min(position, count - 1) : position;
}

LeaderboardParticipants UILeaderboard::CreateListWithPlayerAt(const LeaderboardParticipants& list, int target) const {
    if (list.empty()) return {};
    LeaderboardParticipants moved = list;
    // The player is looked up in the working list and not in the one passed in, so both must be in
    // the same order when this is called.
    const int from = std::min(GetPlayerPosition(), int(moved.size()) - 1);
    MoveEntry(moved, from, std::clamp(target, 0, int(moved.size()) - 1));
    return moved;
}

AssetRef<Sprite> UILeaderboard::GetRankSpriteForIndex(bool isPlayer, int index) const {
    // With three rank sprites, positions 0 to 2 get their own and position 3 onwards a default,
    // which differs for the player.
    if (index >= 0 && index < int(_rankSprites.size())) return _rankSprites[size_t(index)];
    return isPlayer ? _defaultRankSpritePlayer : _defaultRankSprite;
}

// Having no reward is normal here: a position past the table or an entry without rewards quietly
// gives null, and the row then shows none.
AssetRef<Sprite> UILeaderboard::GetRewardAtRank(int rankPosition) const {
    if (!_spritesConfig || !_viewModel || rankPosition < 0) return nullptr;
    const std::vector<LeaderboardRankConfig>& rewards = _viewModel->LeaderboardRewards();
    if (rankPosition >= int(rewards.size())) return nullptr;
    const std::vector<RewardSettings>& entry = rewards[size_t(rankPosition)].Rewards;
    if (entry.empty()) return nullptr;
    return _spritesConfig->GetRewardForIndex(rankPosition, entry);
}

AssetRef<Sprite> UILeaderboard::GetRewardForIndex(int position) const {
    const std::vector<LeaderboardRankConfig>& rewards = _viewModel->LeaderboardRewards();
    // Unlike GetRewardAtRank, this treats a position outside the table as a mistake worth logging.
    // It also reads the view model unchecked, so Initialize must have run.
    if (position < 0 || position >= int(rewards.size())) {
        Log::Warning("[GetRewardForIndex] Index out of range: {} → real index {}", position, position);
        return nullptr;
    }
    return _spritesConfig ? _spritesConfig->GetRewardForIndex(position, rewards[size_t(position)].Rewards) : nullptr;
}

void UILeaderboard::SetRewardSpriteForParticipantRankItem(const Row& row, int position) const {
    // A sprite implies that the position lies inside the rewards table, so indexing the table
    // below needs no check of its own. The row is handed a pointer into the view model's list, not
    // a copy.
    AssetRef<Sprite> sprite = EarnsNothing(row->ParticipantData().get()) ? nullptr : GetRewardAtRank(position);
    if (sprite)
        row->SetReward(std::move(sprite), &_viewModel->LeaderboardRewards()[size_t(position)].Rewards);
    else
        row->SetReward(nullptr, nullptr);
}

void UILeaderboard::ShowFirstPositionTooltip() {
    if (!orderedParticipantItems.empty()) orderedParticipantItems.front()->OnClickRewardIconButton();
}

void UILeaderboard::JumpToTop() {
    // Vertical positions run from 1 at the top to 0 at the bottom.
    _scrollView->SetVerticalPosition(1);
}

void UILeaderboard::JumpToPlayer() {
    const int index = GetPlayerPosition();
    // Catches an empty list, where the position falls back to 0 but there is no row.
    if (index < 0 || index >= int(orderedParticipantItems.size())) {
        Log::Info("[RankChange] JumpToPlayer() returned an invalid player.");
        return;
    }
    Log::Info("[RankChange] JumpToPlayer() Position: {}.", index);
    _scrollView->SetVerticalPosition(GetNormalizedScrollPositionForItem(orderedParticipantItems[size_t(index)]));
}

float UILeaderboard::GetNormalizedScrollPositionForItem(int index) const {
    // An unknown row yields the present position, so scrolling to the result moves nothing.
    if (index < 0 || index >= int(orderedParticipantItems.size())) return _scrollView->VerticalPosition();
    return GetNormalizedScrollPositionForItem(orderedParticipantItems[size_t(index)]);
}

float UILeaderboard::GetNormalizedScrollPositionForItem(const Row& row) const {
    const Ref<RectTransform> content = _scrollView->Content();
    const Rect rowRect = row->Rect()->RectIn(content->GetNode());
    const float top = rowRect.Max().y - content->LocalRect().Max().y;
    const float rowHeight = rowRect.Size().y;
    const float contentHeight = content->Height();
    const float viewportHeight = _scrollView->Viewport()->Height();
    // A list that fits in its viewport has nowhere to scroll to.
    if (contentHeight <= viewportHeight) return 1;
    // Puts the row's middle at the middle of the viewport. With content 1000, viewport 400 and a
    // row of 100 whose top is 450 down, it is 1 - (450 - 200 + 50) / 600 = 0.5. The first row
    // gives 1.25, which the clamp turns into 1, since the list cannot scroll past its ends.
    const float position = 1 - (-top - viewportHeight / 2 + rowHeight / 2) / (contentHeight - viewportHeight);
    return std::clamp(position, 0.0f, 1.0f);
}

void UILeaderboard::SetScrollInteractable(bool interactable) {
    if (!_scrollView) return;
    _scrollView->Locked = !interactable;
    // Locking alone concerns input; a list still gliding from a fling has to be halted as well.
    if (!interactable) _scrollView->StopMovement();
}

bool UILeaderboard::IsScrollInteractable() const {
    return _scrollView && !_scrollView->Locked;
}

void UILeaderboard::GeneratePlayerCellOutsideView(int position) {
    const std::shared_ptr<ILeaderboardParticipant> player = _viewModel->PlayerMetaEventParticipant();
    if (!player) {
        // Without the player's own record there is nothing to pin.
        if (_playerCellOutsideView) _playerCellOutsideView->GetNode()->SetActive(false);
        return;
    }
    // Made once and reused by later calls. It starts hidden, and UpdatePlayerCellOutsideView
    // decides when it appears.
    if (!_playerCellOutsideView) {
        _playerCellOutsideView = _rowTemplate.Instantiate(Placement(_topPosition->GetNode()));
        _playerCellOutsideView->ToggleButton(true);
        _playerCellOutsideView->Rect()->SetAnchoredPosition({0, 0});
        _playerCellOutsideView->GetNode()->SetActive(false);
    }
    _playerCellOutsideView->Initialize(
        {.ParticipantData = player,
         .Rank = position,
         .RankSprite = EarnsNothing(player.get()) ? nullptr : GetRankSpriteForIndex(true, position),
         .BackgroundSprite = _playerBackground});
    SetRewardSpriteForParticipantRankItem(_playerCellOutsideView, position);
    // Begins a new subscription after Initialize ended the previous one, so the copy is not
    // updated twice per scroll.
    _scrollView->OnValueChanged.Subscribe(_pinnedRowFollowing.Begin(), this,
                                          &UILeaderboard::UpdatePlayerCellOutsideView);
}

bool UILeaderboard::ShouldShowOutsidePlayerCell() const {
    // No copy during a climb or while the scroll is locked, when the rows are still being built or
    // are moving.
    if (!_playerCellOutsideView || _isAnimatingRankUp || !IsScrollInteractable()) return false;
    if (!_viewModel || !_viewModel->PlayerMetaEventParticipant()) return false;
    const int position = GetPlayerPosition();
    // Bounded by both the rows and the entries, because the caller indexes the rows with this
    // position.
    return position >= 0 && position < int(std::min(orderedParticipantItems.size(), _workingParticipants.size()));
}

void UILeaderboard::SetPlayerRowSide(ListSide side) {
    // This side decides the copy's place only when pinnedByRows is set; otherwise the place is
    // worked out from the real row's height on screen.
    _playerRowSide = side;
    UpdatePlayerCellOutsideView();
}

void UILeaderboard::UpdatePlayerCellOutsideView() {
    if (!_playerCellOutsideView) return;
    const bool shown = ShouldShowOutsidePlayerCell() && (!pinnedByRows || _playerRowSide != ListSide::Visible);
    _playerCellOutsideView->GetNode()->SetActive(shown);
    if (!shown) {
        // Visible stands for no pinned copy here, so this puts the mask's own padding back.
        ClipRowsUnderPinnedCell(ListSide::Visible);
        return;
    }
    const Row& real = orderedParticipantItems[size_t(GetPlayerPosition())];
    const Ref<Node> cell = _playerCellOutsideView->GetNode();
    const float lowest = _bottomPosition->GetNode()->Position().y;
    const float highest = _topPosition->GetNode()->Position().y;
    const float realY = real->GetNode()->Position().y;
    // The copy lies over the real row until that passes a limit. With limits 100 and 900, a row at
    // 500 keeps 500 and one at 1200 stops at 900. The inner max keeps the upper limit from falling
    // below the lower one, which std::clamp does not allow.
    float y = std::clamp(realY, lowest, std::max(lowest, highest));
    if (pinnedByRows) y = _playerRowSide == ListSide::Above ? highest : lowest;
    const Vec3 at = cell->Position();
    cell->SetPosition({at.x, y, at.z});
    // The copy has another parent than the rows, so the list's layout does not size it.
    _playerCellOutsideView->Rect()->SetSize(real->Rect()->Size());

    // While the copy stands in for a row that has left, it sits at an edge of the list; over the real row it hides
    // only that row.
    ListSide pinnedAt = ListSide::Visible;
    // In the example with limits 100 and 900, a row at 1200 counts as Above and one at 500 stays
    // Visible, so nothing is clipped.
    if (pinnedByRows)
        pinnedAt = _playerRowSide;
    else if (realY > y)
        pinnedAt = ListSide::Above;
    else if (realY < y)
        pinnedAt = ListSide::Below;
    ClipRowsUnderPinnedCell(pinnedAt);
}

void UILeaderboard::ClipRowsUnderPinnedCell(ListSide pinnedAt) {
    if (!_scrollView) return;
    const Ref<Mask> mask = _scrollView->GetNode()->Get<Mask>();
    if (!mask) return;
    // Remembered once, before the first change. Starting from the current padding instead would
    // carry the last cut over into the next.
    if (!_baseMaskPadding) _baseMaskPadding = mask->Padding;
    // The rows are cut off where the pinned copy begins, so that none is drawn, or can be tapped, under it. Only the
    // mask changes: the rows keep their places and the scroll its range, so nothing jumps as the copy comes and goes.
    Edges padding = *_baseMaskPadding;
    // With the viewport's top at 600 and the copy's lower edge at 500, the top padding becomes
    // 100, unless the mask's own padding is already larger.
    if (pinnedAt != ListSide::Visible && _playerCellOutsideView) {
        const Rect cell = _playerCellOutsideView->Rect()->RectIn(_scrollView->GetNode());
        const Rect area = _scrollView->Viewport()->LocalRect();
        if (pinnedAt == ListSide::Above)
            padding.Top = std::max(padding.Top, area.Max().y - cell.Min().y);
        else
            padding.Bottom = std::max(padding.Bottom, cell.Max().y - area.Min().y);
    }
    // This runs on every scroll change, so the redraw is asked for only when the padding differs.
    if (mask->Padding == padding) return;
    mask->Padding = padding;
    UiTree::Invalidate(*_scrollView->GetNode());
}

void UILeaderboard::OnClickOutsideRow() {
    (void)ScrollToPlayerAnimated();
}

Task<> UILeaderboard::OnFixedScrollParticipantsGeneratedAsync() {
    // Awaited after the jump and before OnRowsGenerated is raised, so listeners hear of the rows
    // only once this step is over.
    co_await NextFrame();
}

Task<> UILeaderboard::OnAnimatePlayerRankChangeStartedAsync() {
    co_await NextFrame();
}

Task<> UILeaderboard::OnAnimatePlayerRankChangeFinishedAsync() {
    co_await NextFrame();
}

} // namespace pitfold
