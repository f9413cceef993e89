#pragma once

#include "game/levelcontent/spawn/DifficultyTier.h"
#include "game/meta/battleroyale/BattleRoyaleBotsConfig.h"
#include "game/meta/battleroyale/BattleRoyaleState.h"
#include "game/util/schedule/EventStartDateAndDuration.h"

namespace pitfold {

/// The badge's view of where a run stands; its numbers are those that saves and logs have always used.
enum class BattleRoyaleBadgeState {
    NotAvailable = 0,
    WaitingToEnrollPopupNotOpened = 1,
    WaitingToEnrollPopupOpened = 2,
    BattleRoyaleOngoing = 3,
    BattleRoyaleOngoingExpired = 4,
    BattleRoyaleCooldown = 5,
    BattleRoyaleFinishedRewardNotClaimed = 6,
    BattleRoyaleFinishedRewardClaimed = 7,
    BattleRoyaleFinishedExpired = 8,
};
ENUM_NAMES(BattleRoyaleBadgeState, NotAvailable, WaitingToEnrollPopupNotOpened, WaitingToEnrollPopupOpened,
           BattleRoyaleOngoing, BattleRoyaleOngoingExpired, BattleRoyaleCooldown, BattleRoyaleFinishedRewardNotClaimed,
           BattleRoyaleFinishedRewardClaimed, BattleRoyaleFinishedExpired)

/// While the run is played, or has just been won and still has something to show.
bool IsRunInPlay(BattleRoyaleBadgeState badgeState);

/// The rules of the battle royale: its tuning, the dates of the current window, and every question about the saved
/// run. It changes no state.
class BattleRoyaleModel {
public:
    static constexpr int DefaultNumberOfStages = 7;

    /// From the remote values, at the backend's time.
    static std::unique_ptr<BattleRoyaleModel> CreateFromConfig();
    BattleRoyaleModel(std::vector<int> weekAppearance, EventSchedule startDateAndDuration, int minLevel,
                      std::string_view botsConfigJson, std::string_view difficultyTierModifierJson, int coinsShared,
                      DateTime now);

    /// A time outside every window keeps the dates of the last one.
    void RefreshDates(DateTime now);

    bool IsAvailable() const;
    /// The player has come to the level from which the event is offered.
    bool IsLevelReached() const;
    /// Both ends count; the zero time never does.
    bool IsWithinTime(DateTime time) const;
    bool IsEnrolled(const BattleRoyaleState& state) const;
    /// The end of the window that holds `time`, or the zero time outside every window.
    DateTime WindowEndAt(DateTime time) const;
    /// The start of the window that holds `time`, or the zero time outside every window.
    DateTime WindowStartAt(DateTime time) const;
    /// The start of the first window after `time`, or the zero time without a schedule.
    DateTime NextStartAt(DateTime time) const;
    /// Whether a whole cooldown still fits in the window.
    bool CanEnroll() const;
    bool IsPlayerOnCooldown(const BattleRoyaleState& state, DateTime now) const;
    DateTime GetCooldownEndTime(const BattleRoyaleState& state) const;
    bool WasLevelStartedWithinEventTime(const BattleRoyaleState& state) const;
    bool HasRunOutOfTime(const BattleRoyaleState& state) const;
    bool IsExpired(const BattleRoyaleState& state) const;
    bool ShouldExecuteGameOverSequence(const BattleRoyaleState& state, BattleRoyaleBadgeState badgeState) const;
    bool ShouldSendEndOfLevelAnalytics(const BattleRoyaleState& state, BattleRoyaleBadgeState badgeState) const;
    /// `levelCounts` is false for a level that the run ignores.
    bool WillLoseProgress(const BattleRoyaleState& state, bool levelCounts) const;
    bool IsEndOfEventAllowed(const BattleRoyaleState& state) const;
    /// The run joined in this window, neither lost nor won, has had its end as its window closed: a clock set back
    /// inside that window shows it again, but an ended run is not played on.
    bool HasRunEndedAsExpired(const BattleRoyaleState& state) const;
    int GetCoinsPerPlayer(int winningPlayersCount) const;
    /// The run is won, and its window's pot was paid already, in another run of the window (one won on a clock that
    /// had run ahead, or on another device): its claim settles it unpaid, and after the claim the run still pays none.
    bool IsPotPaidAlready(const BattleRoyaleState& state) const;
    /// The window that holds the clock now starts before the latest window in which this account joined a run: a
    /// clock set back offers no run there, and the real window's run stays as it was for the clock's return.
    bool IsBeforeTheLatestWindowPlayed(const BattleRoyaleState& state) const;

    /// In minutes, read at every use.
    static int CooldownMinutes();

    DateTime StartDate;
    DateTime EndDate;
    DateTime NextStartDate;
    BattleRoyaleBotsConfig BotsConfig;
    pitfold::DifficultyTierModifier DifficultyTierModifier;
    int CoinsShared = 0;
    int NumberOfStages = DefaultNumberOfStages;
    int ParticipantsAmount() const { return BotsConfig.BotsCount + 1; }

private:
    /// The window is still the one in which the run's last level began.
    bool IsInPlayOrJustPlayed(const BattleRoyaleState& state) const;

    std::vector<int> _weekAppearance;
    EventSchedule _startDateAndDuration;
    int _minLevel = 0;
    bool _isDateTimeAvailable = false;
};

} // namespace pitfold
