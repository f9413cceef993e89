#pragma once

#include "core/time/DateTime.h"
#include "engine/scene/Template.h"
#include "engine/ui/controls/RecyclingList.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/config/RewardsForward.h"
#include "game/meta/shared/leaderboard/ILeaderboardViewModel.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class Button;
class Image;
class StarTournamentPlayerRank;
class TextLabel;
class UILeaderboard;

/// The tournament's board as the list shows it: the participants in their order, and what each place wins.
class StarTournamentBoard final : public ILeaderboardViewModel {
public:
    StarTournamentBoard(const SocialEventPlayers& ranking, std::string playerId, int lastRank, bool over);

    const std::vector<LeaderboardRankConfig>& LeaderboardRewards() const override { return _rewards; }
    LeaderboardParticipants CurrentEntryParticipants() const override { return _participants; }
    std::string MyParticipantId() const override { return _playerId; }
    std::shared_ptr<ILeaderboardParticipant> PlayerMetaEventParticipant() const override { return _player; }
    int LastKnownLeaderboardPlayerRank() const override { return _lastRank; }
    bool IsEventFinished() const override { return _over; }

private:
    std::vector<LeaderboardRankConfig> _rewards;
    LeaderboardParticipants _participants;
    std::shared_ptr<ILeaderboardParticipant> _player;
    std::string _playerId;
    int _lastRank;
    bool _over;
};

/// The star tournament's board. Besides showing the places it keeps the tournament's data: it has the board made
/// or read, ranks the player, adds the stars of won levels and pays the rewards of the final place.
class StarTournamentLeaderboard final : public UIPopup {
public:
    /// The one in the game scene; it lies there from the start.
    static Ref<StarTournamentLeaderboard> Instance() { return _instance; }

    /// Best first; on equal scores the player first, then by id. A strict order: no two participants compare equal.
    static bool RanksBefore(const SocialEventPlayersData& a, const SocialEventPlayersData& b,
                            const std::string& playerId);
    /// Which of the five pictures a place shows: 1, 2, 3, 4 to 10, and any other.
    static int PlaceGroup(int place);
    /// What the board says to the player once the tournament is over.
    static std::string TournamentOverText(int place, bool hasRewards);

    void Describe(Fields& fields) override;

    void InitNewTournament(DateTime endDate, int durationInMinutes);
    void InitExistingTournament();
    void RefreshLeaderboard();
    void PlayerWinsStars(int starsWon);
    /// Ends the tournament with nothing paid; `sendAnalytics` marks the player's place as the last tournament's.
    void FinishTournamentWithoutRewards(bool sendAnalytics);
    Task<bool> OpenLeaderboardAsync();
    void OpenLeaderboard();
    void OpenLeaderboardWithCallback(Action onClose);
    void CloseLeaderboard();
    void OnClickContinueToClaimRewards();
    void EndOpenLeaderboardAnim();
    void EndTournament();
    /// The developer panel, which only development builds show.
    void StartNewTournament();
    void Add6HoursToBots();
    void Add1HoursToBots();
    void DebugEarnStars();
    void DebugEarn1Star();

    /// The copy of the player's row, pinned at the edge of the list where the real one has scrolled away.
    void ShowPlayerRankOutsideView(ListSide side);
    void HidePlayerRankOutsideView();

    AssetRef<Sprite> GetRewardSprite(int place) const;
    std::vector<RewardSettings> RewardsOfPlace(int place) const;
    int PlayerRank = 0;
    int CurrentPlayerRewardsAmount() const;
    /// The end record of a tournament whose board was not read at this start, placed by the board saved last, for
    /// `KeepAndSendEndRecord`; nothing for one whose start did not go or whose end record is kept already.
    static std::optional<Json> EndRecordOfTheSavedBoard(bool claimed);
    /// Keeps the end record with what is dirty now, writes both at once, and sends the record only then; writes all the
    /// same when there is none.
    static void KeepAndSendEndRecord(const std::optional<Json>& record, std::string reason);
    const SocialEventPlayers& RankingInfos() const { return rankingInfos; }
    std::shared_ptr<SocialEventPlayersData> MainPlayer() const { return mainPlayerRankingInfos; }
    bool FetchingData() const { return fetchingData; }

    bool FirstInitDone = false;
    bool OpenAtEndOfUpdate = false;
    bool ClaimRewardAtEndOfLeaderboardUpdate = false;
    Ref<StarTournamentPlayerRank> LastRewardsShown;

    Event<> onUpdateRanking;
    Event<> OnScrollLeaderboard;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnClosed() override;
    void OnDestroy() override;

    void Init();
    void LoadingRanks(bool loading);
    void OnUpdateSocialEventDataSuccess(const std::shared_ptr<SocialEventData>& data);
    void UpdateRanking();
    void OnGetTournamentDataFailed();
    void OnGetTournamentDataFailedNewTournament();
    void RetryGetData();
    void RetryGetDataNewTournament();
    void CreateTournament(DateTime endDate);
    void ReadTournament();
    /// Marks the tournament's end with the player's place, and gives its end record, for `KeepAndSendEndRecord`.
    std::optional<Json> MarkTheEnd(bool rewardClaimed);
    void SendAnalyticsProgressTournament(int starsWon);
    void AfterClosingChestCallback();
    void UpdateTimer();
    void OnScrollviewValueChanged(Vec2 position);
    void AddStars(int starsWon);
    void FastForwardBots(int minutes);
    void DebugText();
    bool IsOver() const;

    static inline Ref<StarTournamentLeaderboard> _instance;

    Prefab<UILeaderboard> listTemplate;
    Ref<Node> listRoot;
    /// Made while the board shows, since its rows cost something for as long as they live.
    Ref<UILeaderboard> leaderboard;
    Ref<Node> loadingGo;
    Ref<TextLabel> timerTmp;
    Ref<Node> descriptionDuringTournament;
    Ref<Node> descriptionTournamentOver;
    Ref<TextLabel> descriptionTournamentOverTmp;
    Ref<Node> tournamentEndedBottomBar;
    Ref<Node> hasRewardsContinueButton;
    Ref<Node> noRewardsContinueButton;
    Ref<Image> rewardIconBottomBar;
    Ref<Node> closePopUpButtonGo;
    std::vector<AssetRef<Sprite>> rewardsSprites;
    Ref<Node> devButtonsRoot;
    Ref<Node> endTournamentButton;
    Ref<Node> endTournamentLoading;
    Ref<Node> startNewTournamentButton;
    Ref<Node> addTimeGo;
    Ref<TextLabel> currentBotsDistributionTmp;

    SocialEventPlayers rankingInfos;
    std::shared_ptr<SocialEventPlayersData> mainPlayerRankingInfos;
    bool fetchingData = false;
    bool initialized = false;
    DateTime minTimeBeforeUpdate;
    bool refreshedAfterTournamentOver = false;
    DateTime initNewTournamentEndDate;
    int initNewTournamentDurationInMinutes = 0;
    std::vector<RewardSettings> pendingRewardsToGrant;
    bool rewardClaimed = false;
    bool claimingRewards = false;
    bool _openingForClaim = false;
    Action _onCloseCallback;
    std::unique_ptr<PopupTimeTracker> _timeTracker;
    float lastValue = 0;
    int _shownRank = 0;
};

} // namespace pitfold
