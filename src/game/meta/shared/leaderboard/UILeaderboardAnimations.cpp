// The motion of `UILeaderboard`: the rows' entrance, the player's climb, and the scroll to the player's row.
#include "core/Log.h"
#include "core/async/Wait.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "game/meta/shared/leaderboard/UILeaderboard.h"
#include "game/meta/shared/leaderboard/UILeaderboardAnimationsConfigSo.h"
#include "game/meta/shared/leaderboard/UILeaderboardParticipantItem.h"

namespace pitfold {
namespace {

/// Each overtaken row starts its slide, and hands over its rank, a little before the travelling row reaches it.
constexpr float HandOverLead = 1.12f;

// Turns one row's share of the climb into the wait before a hand-over. A step of 0.6 s gives 0.6 /
// 1.12 = 535 ms, the fraction being cut off.
int64_t HandOverMilliseconds(float stepSeconds) {
    return int64_t(stepSeconds / HandOverLead * 1000);
}

} // namespace

// Only height counts, and the whole row must fit in the widened view. With a view from 0 to 800
// and a margin of 100, a row from -100 to 0 still passes, while one from -110 to -10 does not.
bool IsRectTransformVisibleWithMargin(const RectTransform& target, const RectTransform& viewport, float margin) {
    const Rect shown = target.WorldRect();
    const Rect view = viewport.WorldRect();
    return shown.Min().y >= view.Min().y - margin && shown.Max().y <= view.Max().y + margin;
}

// A row that is only partly cut off already counts as out of view. One that sticks out at both
// ends is reported as above, since that side is tested first.
ListSide SideInViewport(const RectTransform& row, const RectTransform& viewport) {
    const Rect shown = row.WorldRect();
    const Rect view = viewport.WorldRect();
    if (shown.Max().y > view.Max().y) return ListSide::Above;
    if (shown.Min().y < view.Min().y) return ListSide::Below;
    return ListSide::Visible;
}

// Slides the rows in from the side, one after another, with the scroll locked and the pinned copy
// hidden until the last has arrived.
Task<> UILeaderboard::PlayEntranceAnimationAsync() {
    SetScrollInteractable(false);
    if (_playerCellOutsideView) _playerCellOutsideView->GetNode()->SetActive(false);

    const UILeaderboardAnimationsConfigSo& config = *_animationConfigSo;
    const Ref<RectTransform> viewport = _scrollView->Viewport();
    std::vector<Task<>> arrivals;
    int entering = 0;
    for (const Row& row : orderedParticipantItems) {
        if (!row || !row->GetNode()->IsActive()) continue;
        // The margin of one row's height lets in the row just beyond each edge. Rows further out
        // stay in place and add no delay for the others.
        if (!IsRectTransformVisibleWithMargin(*row->Rect(), *viewport, row->Rect()->Height())) continue;
        const Ref<RectTransform> content = row->Content();
        if (!content) continue;
        const Vec2 end = content->AnchoredPosition();
        content->SetAnchoredPosition(end + Vec2(config.LeaderboardEntranceOffscreenOffset, 0));
        // The delay counts rows that enter, not their index in the list: with 0.1 s between rows,
        // the third to enter waits 0.2 s.
        arrivals.push_back(UiTween::AnchoredMove(content, end, config.LeaderboardEntranceAnimationDuration)
                               .Ease(config.LeaderboardEntranceEase, config.LeaderboardEntranceOvershoot)
                               .Delay(config.LeaderboardEntranceDelayBetween * float(entering))
                               .Ended());
        ++entering;
    }
    co_await WhenAll(std::move(arrivals));

    SetScrollInteractable(true);
    UpdatePlayerCellOutsideView();
    // Raised last, so that listeners find the scroll unlocked and the pinned copy up to date.
    OnScrollReady.Raise();
}

// Plays a climb between two zero-based places, where a smaller number is the better place. Once
// the animating flag is set, each way out must go through `EndRankChange`, or the scroll would
// stay locked.
Task<> UILeaderboard::AnimatePlayerRankChangeFromTo(int previousRank, int currentRank) {
    if (_viewModel->IsEventFinished()) {
        Log::Info("[Leaderboard] Event is finished, skipping rank change animation.");
        co_return;
    }
    previousRank = ClampToList(previousRank);
    SetScrollInteractable(false);
    if (_playerCellOutsideView) _playerCellOutsideView->GetNode()->SetActive(false);
    _isAnimatingRankUp = true;
    // The entrance moves the same row contents as the climb, so one that is still running has to
    // end first.
    if (_entryAnimationTask && !_entryAnimationTask.IsDone()) co_await _entryAnimationTask;

    Log::Info("[Leaderboard] Animated from {} to {}", previousRank, currentRank);
    const int previousIndex = previousRank;
    const int currentIndex = currentRank;
    // Rows beyond the participants stay hidden for good, so only the ones that are used count.
    co_await WaitUntil([this] {
        const size_t used = _workingParticipants.size();
        // Rows are made over several frames, so the list may still be shorter than the
        // participants. The loop below indexes it and relies on this check.
        if (orderedParticipantItems.size() < used) return false;
        for (size_t i = 0; i < used; ++i)
            if (!orderedParticipantItems[i]->GetNode()->IsActiveSelf()) return false;
        return true;
    });

    // A fall, such as from 3 to 7, is not played: the list just goes to the top.
    if (previousRank < currentRank) {
        JumpToTop();
        EndRankChange();
        co_return;
    }
    const auto [playerRow, overtaken] = GetCellsForAnimation(currentIndex);
    if (!playerRow) {
        EndRankChange();
        co_return;
    }

    Log::Info("[Leaderboard] Starting player rank up animation...");
    co_await OnAnimatePlayerRankChangeStartedAsync();
    const float cellHeight = GetCellHeight(playerRow);
    // The data takes its final order before anything moves, while the rows still hold their old
    // participants. `FinalizeVisualSwap` later fills the rows from this order.
    SwapDataInWorkingParticipants(previousIndex, currentIndex);
    HighlightCell(playerRow);
    const int rows = std::abs(previousIndex - currentIndex);
    // The scroll, the slides and the rank changes all take their time from the same duration per
    // climb, which keeps them in step. The landing starts when all three have ended.
    co_await WhenAll({MoveScrollToPosition(currentIndex, rows), AnimateCellMovement(playerRow, overtaken, cellHeight, rows),
                      AnimateDataSwapMidway(playerRow, overtaken, previousIndex, currentIndex)});
    co_await ResetCellScale(playerRow);
    playerRow->Background()->SetEnabled(true);
    // The rows must hold their new participants before the pinned copy is made again for the new
    // place.
    FinalizeVisualSwap();
    GeneratePlayerCellOutsideView(GetPlayerPosition());

    Log::Info("[Leaderboard] Player rank up animation completed.");
    EndRankChange();
    Log::Info("[Leaderboard] Final visual position of player updated to {}", GetPlayerPosition());
    co_await OnAnimatePlayerRankChangeFinishedAsync();
}

void UILeaderboard::EndRankChange() {
    _isAnimatingRankUp = false;
    SetScrollInteractable(true);
    UpdatePlayerCellOutsideView();
    Log::Info("[Leaderboard] Scroll re-enabled after animation.");
}

// Returns the player's row and the rows it will pass, from the best place down: a player at 5
// bound for 2 gets rows 2, 3 and 4. An empty player row tells the caller to give up.
std::pair<UILeaderboard::Row, std::vector<UILeaderboard::Row>> UILeaderboard::GetCellsForAnimation(int targetIndex) const {
    const int player = GetPlayerPosition();
    if (player < 0 || player >= int(orderedParticipantItems.size())) {
        Log::Error("Player index is out of bounds for orderedParticipantItems.");
        return {};
    }
    std::vector<Row> overtaken;
    for (int i = std::max(targetIndex, 0); i < player; ++i)
        overtaken.push_back(orderedParticipantItems[size_t(i)]);
    return {orderedParticipantItems[size_t(player)], std::move(overtaken)};
}

// The distance between neighbouring rows, spacing included: a row of 120 with a spacing of 10
// gives 130.
float UILeaderboard::GetCellHeight(const Row& row) const {
    return (_layout ? _layout->Spacing().y : 0.0f) + row->Rect()->Height();
}

// Moves one participant and shifts those between by one place, keeping their order: in A B C D E,
// moving 3 to 1 gives A D B C E. Equal or out-of-range places change nothing.
void UILeaderboard::SwapDataInWorkingParticipants(int currentIndex, int targetIndex) {
    const int count = int(_workingParticipants.size());
    if (currentIndex == targetIndex || currentIndex < 0 || targetIndex < 0 || currentIndex >= count ||
        targetIndex >= count)
        return;
    const auto first = _workingParticipants.begin();
    if (currentIndex > targetIndex)
        std::rotate(first + targetIndex, first + currentIndex, first + currentIndex + 1);
    else
        std::rotate(first + currentIndex, first + currentIndex + 1, first + targetIndex + 1);
}

// Not awaited, so the row grows while it already travels. It keeps this scale until
// `ResetCellScale`.
void UILeaderboard::HighlightCell(const Row& row) {
    const UILeaderboardAnimationsConfigSo& config = *_animationConfigSo;
    Tween::Scale(row->Content()->GetNode(), config.PlayerRankChangeInitialScaleUp, config.PlayerRankChangeScaleUpDuration)
        .Ease(config.PlayerRankChangeScaleUpEase);
}

// Moves only the rows' contents; the rows themselves keep their slots, and `FinalizeVisualSwap`
// brings the contents back.
Task<> UILeaderboard::AnimateCellMovement(Row playerRow, std::vector<Row> overtaken, float cellHeight, int diff) {
    const UILeaderboardAnimationsConfigSo& config = *_animationConfigSo;
    const float total = config.GetPlayerRankChangeMoveDuration(diff);
    const float step = overtaken.empty() ? 0 : total / float(overtaken.size());
    UiTween::AnchoredMoveY(playerRow->Content(), cellHeight * float(overtaken.size()), total)
        .Ease(config.PlayerRankChangeMoveEase);
    // Runs from the last row to the first, since the player climbs past the nearest one first.
    // With three rows and a step of 0.6 s, the slides start after about 535, 1070 and 1605 ms.
    for (auto row = overtaken.rbegin(); row != overtaken.rend(); ++row) {
        if (step > 0) co_await Delay(HandOverMilliseconds(step));
        UiTween::AnchoredMoveY((*row)->Content(), -cellHeight, step).Ease(config.PlayerRankChangeMoveEase);
    }
}

// Changes the shown places and rewards during the climb, on the same delays as the slides. The
// participants behind the rows stay as they are until the end.
Task<> UILeaderboard::AnimateDataSwapMidway(Row playerRow, std::vector<Row> overtaken, int currentIndex,
                                            int targetIndex) {
    const int count = int(overtaken.size());
    if (count == 0) co_return;
    const float step = _animationConfigSo->GetPlayerRankChangeMoveDuration(std::abs(currentIndex - targetIndex)) /
                       float(count);
    const int participants = int(_workingParticipants.size());
    const auto chestAt = [&](int position) {
        return position >= 0 && position < participants ? GetRewardForIndex(position) : nullptr;
    };
    // From 5 to 2, the player shows 4, 3 and 2 in turn, while the rows that stood at 4, 3 and 2
    // become 5, 4 and 3.
    for (int passed = 1; passed <= count; ++passed) {
        const Row other = overtaken[size_t(count - passed)];
        const int playerPosition = currentIndex - passed;
        const int otherPosition = playerPosition + 1;
        const bool playerEarns = !EarnsNothing(playerRow->ParticipantData().get());
        const bool otherEarns = !EarnsNothing(other->ParticipantData().get());
        AssetRef<Sprite> playerBadge = playerEarns ? GetRankSpriteForIndex(true, playerPosition) : nullptr;
        AssetRef<Sprite> otherBadge = otherEarns ? GetRankSpriteForIndex(false, otherPosition) : nullptr;
        AssetRef<Sprite> playerChest = playerEarns ? chestAt(playerPosition) : nullptr;
        AssetRef<Sprite> otherChest = otherEarns ? chestAt(otherPosition) : nullptr;
        co_await Delay(HandOverMilliseconds(step));
        playerRow->SetVisualPositionAndReward(playerPosition, std::move(playerBadge), std::move(playerChest));
        other->SetVisualPositionAndReward(otherPosition, std::move(otherBadge), std::move(otherChest));
    }
}

Task<> UILeaderboard::MoveScrollToPosition(int index, int numberOfCells) {
    if (index < 0 || index >= int(orderedParticipantItems.size())) co_return;
    const UILeaderboardAnimationsConfigSo& config = *_animationConfigSo;
    const float from = _scrollView->VerticalPosition();
    const float to = GetNormalizedScrollPositionForItem(index);
    const Ease ease = config.PlayerRankChangeMoveEase;
    // Shared with the tween's callback, so the value outlives this coroutine if the callback does.
    const auto progress = std::make_shared<float>(0.0f);
    const Tween tween =
        Tween::Progress(this, config.GetPlayerRankChangeMoveDuration(numberOfCells), [progress](float value) {
            *progress = value;
        }).Ease(ease).Unscaled();
    while (tween.IsPlaying()) {
        // The clamp keeps an ease that overshoots from carrying the scroll past its target.
        _scrollView->SetVerticalPosition(from + std::clamp(Eased(ease, *progress), 0.0f, 1.0f) * (to - from));
        co_await NextFrame();
    }
    tween.Kill();
    // The last frame may fall short of the end, so the exact target is set here.
    _scrollView->SetVerticalPosition(to);
}

Task<> UILeaderboard::ScrollToPlayerAnimated() {
    return MoveScrollToPosition(GetPlayerPosition(), 0);
}

// Lands the row in three scale steps, by default 1.25, 0.95 and 1 at 0.1 s each. The scroll is
// locked here and left locked for `EndRankChange` to release.
Task<> UILeaderboard::ResetCellScale(Row row) {
    SetScrollInteractable(false);
    const UILeaderboardAnimationsConfigSo& config = *_animationConfigSo;
    const Ref<Node> content = row->Content()->GetNode();
    const float step = config.PlayerRankChangeBounceStepDuration;
    const Ease ease = config.PlayerRankChangeBounceEase;
    const Tween landing = Tween::Sequence(content)
                              .Append(Tween::Scale(content, config.PlayerRankChangeDestinationScaleUp, step).Ease(ease))
                              .Append(Tween::Scale(content, config.PlayerRankChangeBounceUndershoot, step).Ease(ease))
                              .Append(Tween::Scale(content, 1.0f, step).Ease(ease));
    (void)row->PlayBounceParticlesAsync();
    co_await landing;
}

// Puts each row's content back in its own slot and gives that slot its new participant in the same
// pass, so the picture on screen holds.
void UILeaderboard::FinalizeVisualSwap() {
    for (size_t i = 0; i < orderedParticipantItems.size(); ++i) {
        const Row& row = orderedParticipantItems[i];
        const Ref<RectTransform> content = row->Content();
        // Has to come before the resets: a slide still running would move the content away again.
        Tween::Kill(content->GetNode());
        content->SetOffsets({0, 0}, {0, 0});
        content->SetAnchoredPosition({0, 0});
        // Spare rows beyond the participants are put back in place but get no data.
        if (i < _workingParticipants.size()) FillRow(row, int(i));
    }
}

} // namespace pitfold
