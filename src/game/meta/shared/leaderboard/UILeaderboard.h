#pragma once

#include <optional>

#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/RecyclingList.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/shared/leaderboard/ILeaderboardViewModel.h"

namespace pitfold {

class CanvasGroup;
class RectTransform;
class ScrollView;
class UILeaderboardAnimationsConfigSo;
class UILeaderboardChestSpritesConfigSo;
class UILeaderboardParticipantItem;
class VerticalLayout;

/// A scrolling list of every participant of an event, the player's row pinned in view, each rank's chest opening a
/// tooltip of its rewards. When the player has climbed since the list was last shown, it first shows the old place and
/// then plays the climb. Rows are made a few a frame and kept for the next build.
class UILeaderboard : public Component {
public:
    using Row = Ref<UILeaderboardParticipantItem>;

    void Describe(Fields& fields) override;

    /// Returns at once; the list builds over the next frames. `cacheRank` hears the player's place after a climb that
    /// was animated at once.
    virtual void Initialize(std::shared_ptr<ILeaderboardViewModel> viewModel, bool animateRankChangeImmediately,
                            std::function<void(int)> cacheRank = {});
    /// The chest of what that position wins, or nothing.
    AssetRef<Sprite> GetRewardAtRank(int rankPosition) const;
    /// For a screen that built the list without the immediate animation.
    Task<> AnimatePlayerRankChangeFromTo(int previousRank, int currentRank);
    void ShowFirstPositionTooltip();

    const std::shared_ptr<ILeaderboardViewModel>& ViewModel() const { return _viewModel; }
    void SetViewModel(std::shared_ptr<ILeaderboardViewModel> viewModel) { _viewModel = std::move(viewModel); }
    const std::vector<Row>& OrderedParticipantItems() const { return orderedParticipantItems; }
    const LeaderboardParticipants& WorkingParticipants() const { return _workingParticipants; }
    Row PlayerCellOutsideView() const { return _playerCellOutsideView; }
    bool IsAnimatingRankUp() const { return _isAnimatingRankUp; }
    bool IsScrollInteractable() const;
    int GetPlayerPosition() const;
    float GetNormalizedScrollPositionForItem(int index) const;
    /// For a list whose rows say where the player's row is (`pinnedByRows`): pinned at the top or the bottom while
    /// the row is out of view above or below, and hidden while it is in view.
    void SetPlayerRowSide(ListSide side);
    void JumpToTop();

    /// The entrance has ended and the list can be scrolled.
    Event<> OnScrollReady;
    /// Every row of the last `Initialize` has its participant and its place; the entrance may still be playing.
    Event<> OnRowsGenerated;

    bool shouldPlayEntryAnimation = true;
    /// The pinned copy of the player's row follows `SetPlayerRowSide`, not the real row.
    bool pinnedByRows = false;
    /// Each build opens on the player's row; otherwise only a climb or a finished event does, and the rest at the top.
    bool opensAtPlayer = false;
    /// A row with no points shows neither medal nor gift, since it earns nothing whatever its place.
    bool rewardsNeedPoints = false;

protected:
    void OnEnable() override;

    /// Each of these only waits for the next frame; lists that place more than rows override them.
    virtual Task<> OnFixedScrollParticipantsGeneratedAsync();
    virtual Task<> OnAnimatePlayerRankChangeStartedAsync();
    virtual Task<> OnAnimatePlayerRankChangeFinishedAsync();

    /// Puts `label` just above the first shown row whose participant is `wanted`, and shows it; hides it when there is
    /// none. Says whether it shows.
    bool PlaceLabelAbove(const Ref<Node>& label, const std::function<bool(const ILeaderboardParticipant&)>& wanted) const;
    /// Moves `label` out of the rows' way, to the end of the list, hidden.
    static void HideLabel(const Ref<Node>& label);
    /// A label that was placed moves the rows: they are laid out again before anything measures them.
    static Task<> RebuildAfterLabels();

    std::vector<Row> orderedParticipantItems;

private:
    Task<> GenerateFixedScrollGradually(LeaderboardParticipants participants, bool jumpToPlayer,
                                        bool animateRankChangeImmediately, int currentRank,
                                        std::function<void(int)> cacheRank);
    void FillRow(const Row& row, int index);
    LeaderboardParticipants CreateListWithPlayerAt(const LeaderboardParticipants& list, int target) const;
    AssetRef<Sprite> GetRankSpriteForIndex(bool isPlayer, int index) const;
    bool EarnsNothing(const ILeaderboardParticipant* participant) const;
    AssetRef<Sprite> GetRewardForIndex(int position) const;
    void SetRewardSpriteForParticipantRankItem(const Row& row, int position) const;
    void JumpToPlayer();
    float GetNormalizedScrollPositionForItem(const Row& row) const;
    void SetScrollInteractable(bool interactable);
    /// The last place at which the player can stand: a remembered rank past the end means the last row.
    int ClampToList(int position) const;

    void GeneratePlayerCellOutsideView(int position);
    bool ShouldShowOutsidePlayerCell() const;
    void UpdatePlayerCellOutsideView();
    /// Narrows the list's visible area on the side where the copy of the player's row is pinned, and widens it back
    /// when it is not pinned.
    void ClipRowsUnderPinnedCell(ListSide pinnedAt);
    void OnClickOutsideRow();

    // The motion of the list.
    Task<> PlayEntranceAnimationAsync();
    Task<> ScrollToPlayerAnimated();
    Task<> MoveScrollToPosition(int index, int numberOfCells);
    Task<> AnimateCellMovement(Row playerRow, std::vector<Row> overtaken, float cellHeight, int diff);
    Task<> AnimateDataSwapMidway(Row playerRow, std::vector<Row> overtaken, int currentIndex, int targetIndex);
    Task<> ResetCellScale(Row row);
    void HighlightCell(const Row& row);
    void FinalizeVisualSwap();
    void SwapDataInWorkingParticipants(int currentIndex, int targetIndex);
    std::pair<Row, std::vector<Row>> GetCellsForAnimation(int targetIndex) const;
    float GetCellHeight(const Row& row) const;
    void EndRankChange();

    Prefab<UILeaderboardParticipantItem> _rowTemplate;
    Ref<ScrollView> _scrollView;
    /// Moves the player's pinned row with the scroll, from its placing until the board is set up again.
    OwnerSpan _pinnedRowFollowing;
    Ref<VerticalLayout> _layout;
    Ref<RectTransform> _topPosition;
    Ref<RectTransform> _bottomPosition;
    std::vector<AssetRef<Sprite>> _rankSprites;
    AssetRef<Sprite> _defaultRankSprite;
    AssetRef<Sprite> _defaultRankSpritePlayer;
    AssetRef<Sprite> _playerBackground;
    AssetRef<Sprite> _defaultBackground;
    AssetRef<UILeaderboardChestSpritesConfigSo> _spritesConfig;
    AssetRef<UILeaderboardAnimationsConfigSo> _animationConfigSo;
    Ref<CanvasGroup> _fadeGroup;

    std::shared_ptr<ILeaderboardViewModel> _viewModel;
    LeaderboardParticipants _workingParticipants;
    Row _playerCellOutsideView;
    ListSide _playerRowSide = ListSide::Visible;
    /// The mask's own padding, from before any pinned copy narrowed it.
    std::optional<Edges> _baseMaskPadding;
    bool _isAnimatingRankUp = false;
    Task<> _entryAnimationTask;
};

/// Whether `target` lies within `viewport`, give or take `margin` above and below, in world space.
bool IsRectTransformVisibleWithMargin(const RectTransform& target, const RectTransform& viewport, float margin);
/// Where a row lies against its list's viewport: sticking out above, below, or inside it.
ListSide SideInViewport(const RectTransform& row, const RectTransform& viewport);

} // namespace pitfold
