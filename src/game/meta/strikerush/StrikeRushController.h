#pragma once

#include "core/data/OrderedMap.h"
#include "game/config/HeldRewardList.h"
#include "game/framework/IManagedFeature.h"
#include "game/meta/strikerush/StrikeRushOutcomes.h"
#include "game/progression/LevelCompletedData.h"

namespace pitfold {

class IBotArchetypeRepository;
class IBotProfileService;
class SocialEventPlayersData;
class StrikeRushAnalyticsHandler;
class StrikeRushBadgeViewModel;
class StrikeRushBotService;
class StrikeRushCommandManager;
class StrikeRushEndOfLevelScreenViewModel;
class StrikeRushLogicService;
class StrikeRushState;
class StrikeRushTimer;
class StrikeRushViewModel;
class UIStrikeRushBadge;
class StrikeRushBadgeViewModelSavedModel;
struct StrikeRushStateFlags;

/// Runs the strike rush for one run of the game scene: finds or begins the event, turns every level's result into
/// points, checkpoints and a multiplier, enrols the player at the first win that may, keeps the board of opponents,
/// pays what was won, saves, and answers the home checks through its flows of screens.
class StrikeRushController final : public Object,
                                   public IManagedFeature,
                                   public std::enable_shared_from_this<StrikeRushController> {
public:
    static constexpr const char* EventId = "StrikeRush";
    /// Its key in the player data of the older upload road.
    static constexpr const char* USER_DATA_STRIKE_RUSH_STATE = "strikeRushState";

    StrikeRushController();
    ~StrikeRushController() override;

    // The feature manager's side.
    std::variant<FeatureId, LegacyFeatureId> Id() const override { return LegacyFeatureId::StrikeRush; }
    int FeatureGroupId() const override;
    DateTime StartDate() const override;
    bool HasPendingRewards() const override;
    Task<> PreInitializeAsync() override;
    bool ShouldBeInitialized() const override;
    Task<> InitializeAsync() override;
    void Dispose() override;

    bool IsInitialized() const { return _isInitialized; }
    bool IsEnrolled() const;
    /// Initialised, offered to the player, and joined.
    bool IsActive() const;
    bool IsFinished() const;
    const std::shared_ptr<StrikeRushModel>& Model() const { return _model; }
    const std::shared_ptr<StrikeRushTimer>& EventTimer() const { return _strikeRushTimer; }
    const std::shared_ptr<StrikeRushViewModel>& ViewModel() const { return _viewModel; }
    const std::shared_ptr<StrikeRushBadgeViewModel>& BadgeViewModel() const { return _badgeViewModel; }
    const std::shared_ptr<StrikeRushBotService>& BotService() const { return _botService; }
    StrikeRushStateFlags& Flags();

    bool HasUnclaimedLeaderboardRewards() const;
    HeldRewardList GetUnclaimedLeaderboardRewards() const;
    bool HasUnclaimedSoloMilestonesRewards() const;
    HeldRewardList GetUnclaimedSoloMilestonesRewards() const;
    /// The level-end record's block; null before enrolment or when it cannot be built.
    Json GetAnalytics() const;
    /// A window of the schedule holds the weekday and time of now; the weeks are not asked.
    static bool IsEventCurrentlyActive();
    static int GetNewDifficultyTier(int currentTier, int finalRank, int difficultyLevelsCount,
                                    const StrikeRushLeaderboardTiersConfig& tierConfig);

    void ClaimUnclaimedLeaderboardRewards();
    void ClaimAllUnclaimedSoloMilestonesRewards();
    void UpdateLeaderboardInViewModel();
    void SetOnboardingEnrollState(bool hasFirstEnrolled);
    void SetSeenScreenFinishedEventState();
    void HideBadge();
    void SaveStrikeRush();

    Task<> CheckScreensToOpen();
    Task<> OnHomeAnimationCheck();
    /// The older road's download: applies the strike rush's snapshot of the player data.
    static void PreloadData(const OrderedMap<std::string, std::string>& playerData);

    // For developers: dumps to the log, a reset, and time that runs ahead on the strike rush's clock.
    void LogModel() const;
    void LogViewSavedModel() const;
    void LogBadgeViewSavedModel() const;
    void LogStateFlags() const;
    void LogOutcomes() const;
    /// Forgets the event and what its screens saw, and reloads the game.
    Task<> Reset();
    void CompleteAllMilestones();
    void ForceRecalculateBotPoints();
    Task<> ForceOutcomesForBadge();
    void EndEvent();
    void SetEventTimeRemainingThresholdState();
    void SetEventWith30SecondsRemaining();
    void AddMinutesToTheEvent(int minutes);
    void ClearForcedNow();

    // Level results, also for tests.
    void OnLevelCompleted(const LevelCompletedData& data);
    void OnLevelFailed();
    void OnLevelQuit();
    void OnTimerFinished();

private:
    void InitializeModel();
    /// Sets the rush in the state up, or a new one of this clock's window in its place, once the kept and held rushes
    /// have been settled.
    void SetUpTheRushInTheState(DateTime now, bool launch);
    /// Puts back the rush that a start past its window replaced, if the clock stands inside that window again before
    /// that start's time and no rush was joined since; or lets its end stand and sends what it held back, at a
    /// `launch` past the window or once a rush is joined, and at a later set-up of the same run of the game only when
    /// the end was found less than a month past the window.
    void TakeBackARushEndedAhead(DateTime now, bool launch);
    void LetTheRushEndedAheadStand();
    /// A join of the rush whose window starts at `windowStart` keeps the rush ended ahead over it when that window lies
    /// well past the next one after the kept rush's, as a join on a clock that had run ahead would; any other join lets
    /// the kept rush's end stand.
    void KeepWhatAJoinReplaces(DateTime windowStart);
    /// The rush held over a join ends for good, and sends what it held back.
    void LetTheRushHeldOverAJoinStand();
    /// A start on a clock inside the window of the rush held over a join finds the rush joined starting well past this
    /// clock's next window: the join was made on a clock that had run ahead. That rush is let go with its one end
    /// record, and the held rush is put back to come back. A `launch` past the held rush's window lets it go too, or
    /// else, past both windows, lets the held rush's end stand.
    void LetGoARushJoinedOnAClockAhead(DateTime now, bool launch);
    /// With no rush held over it, a rush in the state starting more than a month past this clock's next window makes
    /// way for this clock's rushes, which it would otherwise keep back until the clock came to it. One joined is set
    /// aside as it stands, nothing of its end sent: the clock may as well have been set back from the right one, and
    /// the rush is that window's only rush.
    void LetGoARushJoinedAheadWithNothingHeld(DateTime now);
    /// Keeps `joined` among the rushes set aside; past the most kept, the earliest window's is let go as a rush joined
    /// ahead, and its end record is given back.
    std::vector<Json> SetAside(const std::shared_ptr<StrikeRushModel>& joined);
    /// Puts the earliest rush set aside whose window this clock has reached in the state, where no rush in play holds
    /// it: inside its window it goes on, past it it ends as any rush found over does. Whether one came back.
    bool BringBackARushSetAside(DateTime now);
    /// The same at a launch past the held rush's window: the rush joined is let go with its one end record, and the
    /// held rush's end stands with its own.
    void LetGoARushJoinedAheadPastTheHeldOne(const std::shared_ptr<StrikeRushModel>& joined);
    /// Whether `joined` starts well past the window after `now`. What its starter, checkpoints and place paid is
    /// marked for their window, which then pays none of it again.
    static bool WasJoinedAhead(const std::shared_ptr<StrikeRushModel>& joined, DateTime now);
    /// The rush joined ahead, as `WasJoinedAhead` takes it, at `now`: the one in play, or one found over on the clock
    /// of its join and kept there with its end held; or none.
    std::shared_ptr<StrikeRushModel> RushJoinedAhead(DateTime now) const;
    /// The end record of a rush joined ahead and let go (the one held with it, where its end was found, which is then
    /// no longer kept), its starter's window marked paid; the screens' memories of it are dropped.
    std::vector<Json> LetGoTheRushJoinedAhead(const std::shared_ptr<StrikeRushModel>& joined);
    /// A start whose clock ran past the held rush's end, with its rewards still to claim, heard that end there. A
    /// clock back inside the window takes it back where the end was heard more than a month past the window, as a clock
    /// that had run ahead hears it: the rush goes on, and its end is counted when it comes.
    void TakeBackAnEndHeardAhead(StrikeRushModel& rush, DateTime now);
    /// Keeps end records with the state as it stands, and sends them once that is written.
    static void SendEndRecords(const std::vector<Json>& records);
    void CreateNewStrikeRush(int previousTier, int previousRank);
    void SetupModelAndView(std::shared_ptr<StrikeRushModel> model);
    void SetupController();
    void InitializeViews();
    void SubscribeEvents();
    void ReinitializeIfNeeded();
    /// Adds the points of a level; `reported` sends its progress record, after the start record of the rush that it
    /// joins. False, and no record sent, when the rush takes no points now.
    bool Progress(int amount, bool reported = false);
    void OnPlayerEnrolled();
    /// Keeps the start record of the rush just joined with the enrolment, and sends it once both are written, then
    /// the `progress` record of the level that joined it.
    void KeepTheStartRecord(Json progress);
    void OnProgressAdded(StrikeRushOutcomeList outcomes);
    void OnLeaderboardRankChanged(const StrikeRushOutcomes& outcome);
    void OnEventFinished();
    /// Whether a finished rush that the player has seen end still owes them rewards.
    bool OwesRewardsAtItsEnd() const;
    /// Reports the rush's end, once, with what its rewards have paid.
    void ReportEnd();
    void SaveViewModelState();
    void SaveBadgeViewModelState(std::shared_ptr<StrikeRushBadgeViewModelSavedModel> savedModel);
    void UIStrikeRushBadgeOnClicked();
    void UIStrikeRushBadgeAnimateRewardFinished(const RewardSettings& reward);
    void UIStrikeRushOnInfoClicked();
    void UIStrikeRushScreenOnOnStrikeSeeFirstPositionTooltip();
    void PlayerInfoChange();
    std::shared_ptr<SocialEventPlayersData> GetPlayerForBotsService() const;
    void EnsurePlayerSeasonPassStatus(const std::vector<std::shared_ptr<SocialEventPlayersData>>& participants) const;
    std::shared_ptr<StrikeRushBotService> CreateBotService(std::shared_ptr<StrikeRushModel> model, bool temporary);
    void ClaimRewardsAndSave(const std::vector<RewardSettings>& rewards, const std::function<void()>& claimStep);
    void GrantStarterReward(const RewardSettings& reward);
    /// A starter done but not claimed, whose window's starter another rush of that window paid, is claimed unpaid and
    /// the rush says so. Answers whether it was.
    bool SettleAStarterPaidBefore();
    /// The same for the checkpoints past the starter, each settled alone. Answers whether any was.
    bool SettleCheckpointsPaidBefore();
    /// The same for the place on the board of `rush`, whose window's place another rush of that window paid: it is
    /// claimed unpaid. Answers whether it was.
    bool SettleAPlacePaidBefore(StrikeRushModel& rush);
    /// Pays the starter of a rush that ends with its flight not landed (a kill before it, a reward that does not fly,
    /// or the window closing first), before its end record is made, so that the record lists it: no results open for
    /// such a rush with nothing else to claim, and it would go unpaid. Settled unpaid where another rush of its window
    /// paid it.
    void PayAStarterLeftUnpaid(StrikeRushModel& rush);
    void ApplyDebugTimeOffset(double seconds);
    static void GetRewards(const std::vector<RewardSettings>& rewards);
    static void GrantRewards(const RewardSettings& reward, const std::string& eventId);

    std::unique_ptr<StrikeRushLogicService> _logicService;
    std::shared_ptr<StrikeRushBotService> _botService;
    std::shared_ptr<StrikeRushState> _state;
    std::optional<StrikeRushConfigObject> _config;
    std::shared_ptr<StrikeRushViewModel> _viewModel;
    std::shared_ptr<StrikeRushBadgeViewModel> _badgeViewModel;
    std::shared_ptr<StrikeRushEndOfLevelScreenViewModel> _endOfLevelScreenViewModel;
    std::shared_ptr<StrikeRushCommandManager> _commandManager;
    std::shared_ptr<StrikeRushAnalyticsHandler> _analyticsHandler;
    std::shared_ptr<StrikeRushModel> _model;
    std::shared_ptr<StrikeRushTimer> _strikeRushTimer;
    std::shared_ptr<IBotProfileService> _profileService;
    std::shared_ptr<IBotArchetypeRepository> _archetypeRepo;
    Ref<UIStrikeRushBadge> _badge;
    bool _isInitialized = false;
};

} // namespace pitfold
