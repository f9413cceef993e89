#pragma once

#include "game/config/Rewards.h"
#include "game/meta/framework/UIMetaFeatureBadgeBase.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class CanvasGroup;
class TextLabel;
class UILeaderboardParticipantItem;
class VisualRewardInLeaderboard;

/// The tournament on the home screen: the time left, the player's place, and whether there is something to claim.
/// Below the tournament's level it shows when it opens.
class StarTournamentHomeButton final : public UILegacyFeatureBadge {
public:
    static Ref<StarTournamentHomeButton> Instance() { return _instance; }
    /// Switched on, saved, and a window of the schedule holds this hour.
    static bool IsAvailable();

    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override;
    void Init() override;
    void ToggleAndCheckLockState(bool isEnabled);
    void UpdateRank();
    void ClickOnButton();

private:
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void SetLevelUnlocked(bool isUnlocked);
    void UpdateTimerLabel();
    void ShowRank(std::string rank);

    static inline Ref<StarTournamentHomeButton> _instance;

    Ref<Node> notClaimableGo;
    Ref<Node> claimableGo;
    Ref<Node> finishedGo;
    Ref<TextLabel> timerTmp;
    Ref<TextLabel> rankTmp;
    Ref<Node> unlockedView;
    Ref<Node> lockedView;
    Ref<TextLabel> lockedLevelText;
};

/// Invites the player into a tournament that has just started.
class StarTournamentPopUp final : public UIPopup {
public:
    static Ref<StarTournamentPopUp> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    /// Ends with true once it has closed.
    Task<bool> OpenAsync();
    void Show(Action callbackOnClose);
    void ClickOnStart();
    void ClickOnClose();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnClosed() override;
    void ClosePopup() override { ClickOnClose(); }

    static inline Ref<StarTournamentPopUp> _instance;

    Ref<TextLabel> timerTmp;
    bool clickedOnStart = false;
    Action _callbackOnClose;
};

/// A row's list of what its place wins, shown by a tap on its chest for a few seconds.
class StarTournamentPlayerRank final : public Component {
public:
    /// Coins first, then boosters, then the timed boosters, then the rest; the table's order within each.
    static std::vector<RewardSettings> DisplayOrder(std::vector<RewardSettings> rewards);

    void Describe(Fields& fields) override;
    int Rank() const;
    void SetRewards(int rank);
    void OnRewardClick();
    void ShowRewards();
    void HideRewards();

private:
    void OnEnable() override;

    Ref<UILeaderboardParticipantItem> row;
    Ref<CanvasGroup> rewardsCanvasGroup;
    std::vector<Ref<VisualRewardInLeaderboard>> visualRewards;
    std::vector<RewardSettings> rewards;
    bool changingRewardState = false;
    bool showingRewards = false;
};

} // namespace pitfold
