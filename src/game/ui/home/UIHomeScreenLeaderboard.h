#pragma once

#include "core/time/DateTime.h"
#include "engine/scene/Template.h"
#include "game/backend/hosted/ILeaderboardPage.h"
#include "game/backend/hosted/records/LeaderboardData.h"
#include "game/ui/home/leaderboard/UILeaderboardSlot.h"

namespace pitfold {

class RectTransform;
class RecyclingList;
class Toggle;
class UILastSeasonResult;
class VisualRewardInLeaderboard;

/// The leaderboards page of the home screen: the weekly board, and the world's and the country's players and teams.
/// The leaderboard module does the fetching.
class UIHomeScreenLeaderboard : public Component, public ILeaderboardPage {
public:
    void Describe(Fields& fields) override;

    /// Shows the page once the boards have been preloaded.
    void DelayedShow() override;
    void Show();
    void Hide() override { _delayedShowRoutine.Stop(); }
    void ShowLeaderboard(const std::string& board);
    /// Shows the loading indicator in place of the list, or the list again.
    void ToggleLoading(bool active) override;
    /// What that rank wins, in a bubble under `anchor`, until the next press.
    void ShowReward(int rank, Ref<Node> anchor);

    void ONCLICK_SHOW_HEBDO();
    void ONCLICK_SHOW_PLAYER();
    void ONCLICK_SHOW_CLAN();
    void ONCLICK_SHOW_LOCAL();
    void ONCLICK_SHOW_WORLD();

private:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

    Routine ShowWhenPreloaded();
    void Choose(const char* board, std::optional<int> tab, std::optional<int> scope);
    void OnLeaderBoardLoaded(const std::string& board);
    void SetCountDown(DateTime now);
    bool IsWeekly() const;
    bool IsTeamBoard() const;

    void FillRow(Ref<UILeaderboardSlot> slot, int index) const;
    void UpdateTeamSlot(Ref<UILeaderboardSlot> slot, UILeaderboardSlot::Row row, const std::string& teamId) const;
    void UpdatePlayerSlot(Ref<UILeaderboardSlot> slot, UILeaderboardSlot::Row row, const std::string& id,
                          int rank) const;
    void PopulateTeamSlot(const std::string& rankText);
    void PopulateIndividualSlot(const std::string& rankText);
    void PlaceFloatingRow();

    Ref<Node> _activeContainer;
    Ref<Node> _inactiveContainer;
    Ref<TextLabel> _availableAtLevelText;
    Ref<RecyclingList> _recyclingList;
    Ref<Node> _loader;
    /// The player's own row, which floats at the top or the bottom while the real one is out of view.
    Ref<UILeaderboardSlot> _playerSlot;
    Ref<Node> _playerSlotTop;
    Ref<Node> _playerSlotBottom;
    Ref<TextLabel> _bannerText;
    Ref<TextLabel> _countdown;
    /// The time alone, or that the week is over, where the player sees it from every board.
    Ref<TextLabel> _countdownBandeau;
    Ref<Node> _countdownGO;
    std::vector<Ref<Toggle>> _selectors;
    Ref<Node> _floatingSelectorGO;
    std::vector<Ref<Toggle>> _floatingSelectors;
    Ref<TextLabel> _floatingSelectorCountry;
    /// By rank for the first three, and by bracket of rewards.
    std::vector<AssetRef<Sprite>> _medals;
    std::vector<AssetRef<Sprite>> _rewards;
    Ref<RectTransform> _rewardPopup;
    Ref<Node> _rewardFirstLineContainer;
    Prefab<VisualRewardInLeaderboard> _rewardSlot;
    Prefab<> _rewardSlotPlus;
    Ref<UILastSeasonResult> _lastSeasonResult;

    std::string _currentBoard;
    std::vector<LeaderboardData> _leaderboard;
    /// -1 when the player, or their team, is not on the board.
    int _myIndex = -1;
    int _latestRequest = 0;
    bool _isCountingDown = false;
    RoutineHandle _delayedShowRoutine;
};

} // namespace pitfold
