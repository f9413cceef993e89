#pragma once

#include "core/data/Json.h"
#include "game/notifications/Notification.h"
#include "game/registry/FeatureRegistration.h"

namespace pitfold {

class BaseCommand;
class BattleRoyaleAnalyticsHandler;
class BattleRoyaleBadgeViewModel;
class BattleRoyaleBotsSystem;
class BattleRoyaleCompleteStageCommand;
class BattleRoyaleEndOfLevelScreenViewModel;
class BattleRoyaleFailStageCommand;
class BattleRoyaleMainScreenViewModel;
class BattleRoyaleModel;
class BattleRoyaleNotificationsHandler;
class BattleRoyaleOpenMainScreenCommand;
class BattleRoyaleResetSegmentationCommand;
class BattleRoyaleState;
class BattleRoyaleUpdateReviveCountCommand;
class UIBattleRoyaleBadge;
struct LevelCompletedData;

/// What the level flow and the notifications ask of the battle royale.
class IBattleRoyaleController {
public:
    virtual ~IBattleRoyaleController() = default;
    virtual bool IsInitialized() const = 0;
    /// Enrolled in a window that is on.
    virtual bool IsActive() const = 0;
    /// Shows the field shrink before the next level loads.
    virtual Task<> HandleLevelCompletionAsync() = 0;
    /// Fails the run of a level that the player left, and shows it.
    virtual Task<> HandleLevelQuitAsync() = 0;
    /// The run's block of the level-end record, or null.
    virtual Json GetEndOfLevelEvent() = 0;
    virtual std::vector<Notification> ScheduleNotifications(DateTime nowUtc) = 0;
    virtual bool ShouldSkipCurrentLevel() const = 0;
};

/// Builds the battle royale at every start of the game scene: its rules, field, reports, screens' view models and
/// commands, the home badge and the loss warnings. It counts the levels of a run and shows each result on the main
/// screen.
class BattleRoyaleController final : public Object, public IBattleRoyaleController, public IBootedFeature {
public:
    static constexpr const char* EventId = "BattleRoyale";

    /// The one that this boot made, once it is built; null otherwise.
    static std::shared_ptr<BattleRoyaleController> Current();

    BattleRoyaleController();
    ~BattleRoyaleController() override;

    bool IsInitialized() const override { return _isInitialized; }
    bool IsActive() const override;
    bool IsEnrolled() const;
    Task<> HandleLevelCompletionAsync() override;
    Task<> HandleLevelQuitAsync() override;
    Json GetEndOfLevelEvent() override;
    std::vector<Notification> ScheduleNotifications(DateTime nowUtc) override;
    bool ShouldSkipCurrentLevel() const override;
    /// Shows the run's end before game over, when the level has just lost it.
    Task<> OpenMainScreenAndWaitForClose();
    void Dispose() override;

    const std::shared_ptr<BattleRoyaleBadgeViewModel>& BadgeViewModel() const { return _badgeViewModel; }
    Ref<UIBattleRoyaleBadge> Badge() const { return _badge; }
    const BattleRoyaleModel& Model() const { return *_model; }
    const BattleRoyaleBotsSystem& BotsSystem() const { return *_botsSystem; }

private:
    void BindViews();
    /// The loss warning, its row, and the quit confirmation's row, once a level counts.
    void BindEndOfLevelViews();
    void OnLevelStarted(bool revived);
    void OnLevelCompleted(const LevelCompletedData& data);
    void OnLevelFailed();
    void OnPlayerRevived();
    void ClearLevelStart();
    bool ShouldExecuteGameOverSequence() const;
    Task<> OpenMainScreenAndWaitForCloseAsync(std::shared_ptr<BattleRoyaleOpenMainScreenCommand> command);

    std::unique_ptr<BattleRoyaleModel> _model;
    std::shared_ptr<BattleRoyaleState> _state;
    std::unique_ptr<BattleRoyaleBotsSystem> _botsSystem;
    std::unique_ptr<BattleRoyaleAnalyticsHandler> _analyticsHandler;
    std::unique_ptr<BattleRoyaleNotificationsHandler> _notificationsHandler;
    std::shared_ptr<BattleRoyaleMainScreenViewModel> _mainScreenViewModel;
    std::shared_ptr<BattleRoyaleBadgeViewModel> _badgeViewModel;
    std::shared_ptr<BattleRoyaleEndOfLevelScreenViewModel> _endOfLevelScreenViewModel;
    std::shared_ptr<BattleRoyaleOpenMainScreenCommand> _levelCompletedMainScreenCommand;
    std::shared_ptr<BattleRoyaleOpenMainScreenCommand> _levelQuitMainScreenCommand;
    std::shared_ptr<BattleRoyaleOpenMainScreenCommand> _levelFailedMainScreenCommand;
    std::unique_ptr<BattleRoyaleResetSegmentationCommand> _resetSegmentationCommand;
    std::unique_ptr<BattleRoyaleCompleteStageCommand> _completeStageCommand;
    std::unique_ptr<BattleRoyaleFailStageCommand> _levelFailStageCommand;
    std::unique_ptr<BattleRoyaleUpdateReviveCountCommand> _updateReviveCountCommand;
    Ref<UIBattleRoyaleBadge> _badge;
    bool _isInitialized = false;
    bool _isBreaktimeLevel = false;
    /// The level being played has moved the run on, or ended it: only then does its end send the run's records.
    bool _levelChangedRun = false;
    bool _endOfLevelViewsBound = false;
};

} // namespace pitfold
