#pragma once

#include "core/time/DateTime.h"
#include "game/meta/battleroyale/BattleRoyaleStateSnapshotProvider.h"
#include "game/ui/screens/IScreenViewModel.h"

namespace pitfold {

class BattleRoyaleOpenInfoPopupCommand;
class BattleRoyaleOpenRewardPopupCommand;

/// Why the main screen opened.
enum class BattleRoyaleScreenSource { LevelCompleted = 0, LevelQuit = 1, LevelFailed = 2, Badge = 3 };
ENUM_NAMES(BattleRoyaleScreenSource, LevelCompleted, LevelQuit, LevelFailed, Badge)

/// Everything the main screen shows and plays, from the rules, the saved run and the field. One lives as long as the
/// battle royale, and every way of opening the screen fills and shares it.
class BattleRoyaleMainScreenViewModel final : public IScreenViewModel {
public:
    BattleRoyaleMainScreenViewModel(const BattleRoyaleModel* model, BattleRoyaleState* state,
                                    const BattleRoyaleBotsSystem* botsSystem);
    ~BattleRoyaleMainScreenViewModel() override;

    /// The stage shown before the animation: several unseen wins play as one step.
    int LastDisplayedConsecutiveWins() const;
    BattleRoyaleState::Result LastBattleRoyaleResult() const;
    bool HasFailed() const;
    bool IsExpired() const;
    /// The window closed on a run that had begun in it.
    bool ShouldForceAnimationForExpiredEvent() const;
    bool ShouldPlayAnimation() const;
    bool ShouldEnableParticipants() const;
    /// Those left at the end of that stage, less the player once the run is lost.
    int GetParticipantsAmount(int stage) const;
    std::vector<BattleRoyaleStateSnapshot> GetSnapshotForAnimation() const;
    SocialEventPlayers GetBotsDataForStage(int stage) const;
    SocialEventPlayers GetFailingBotsDataForStage(int stage) const;
    /// Marks what the screen is about to play as seen, and saves it.
    void OnAnimationStarted();
    void OnInfoButtonClicked();
    /// After a run won in a level, ends once the reward screen is up; otherwise at once.
    Task<> TryOpenRewardPopup();
    /// The end of the cooldown, while it falls in the window.
    std::optional<DateTime> GetTimeUntilNextAttempt() const;
    void Dispose() {}

    int NumberOfStages = 0;
    int TotalParticipantsCount = 0;
    DateTime EndDate;
    BattleRoyaleScreenSource Source = BattleRoyaleScreenSource::Badge;

private:
    void MarkAnimationAsShown();

    const BattleRoyaleModel& _model;
    BattleRoyaleState& _state;
    const BattleRoyaleBotsSystem& _botsSystem;
    BattleRoyaleStateSnapshotProvider _snapshotProvider;
    std::shared_ptr<BattleRoyaleOpenInfoPopupCommand> _infoPopupCommand;
    std::shared_ptr<BattleRoyaleOpenRewardPopupCommand> _rewardPopupCommand;
};

} // namespace pitfold
