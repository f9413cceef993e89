#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

class BattleRoyaleModel;
class BattleRoyaleState;

/// A change of the saved run, which is then saved and sent on. It never throws: a failure is logged and reported as
/// false, and nothing is saved then.
class BaseBattleRoyaleStateCommand {
public:
    /// Throws `std::invalid_argument` naming "model" or "state" when either is missing.
    BaseBattleRoyaleStateCommand(const BattleRoyaleModel* model, BattleRoyaleState* state);
    virtual ~BaseBattleRoyaleStateCommand() = default;

    /// True when something changed and was saved.
    bool Execute();

protected:
    /// Whether anything changed.
    virtual bool ExecuteStateModification() = 0;
    virtual void SaveStateChanges();

    const BattleRoyaleModel& Model;
    BattleRoyaleState& State;
};

/// A won level: one stage on, the whole run won, or, for a level not started in the window, the run failed.
class BattleRoyaleCompleteStageCommand final : public BaseBattleRoyaleStateCommand {
public:
    BattleRoyaleCompleteStageCommand(const BattleRoyaleModel* model, BattleRoyaleState* state,
                                     std::function<std::optional<DateTime>()> getLevelStartTime,
                                     std::function<DateTime()> getCompletionTime);

private:
    bool ExecuteStateModification() override;
    bool DoesWinQualify(DateTime completionTime) const;

    std::function<std::optional<DateTime>()> GetLevelStartTime;
    std::function<DateTime()> GetCompletionTime;
};

/// A lost, left or abandoned level: the run fails where it stood, and the cooldown starts.
class BattleRoyaleFailStageCommand final : public BaseBattleRoyaleStateCommand {
public:
    using BaseBattleRoyaleStateCommand::BaseBattleRoyaleStateCommand;

private:
    bool ExecuteStateModification() override;
};

/// Clears the run so that the player may enrol again. It keeps the counts of runs and what was last shown.
class BattleRoyaleResetStateCommand final : public BaseBattleRoyaleStateCommand {
public:
    using BaseBattleRoyaleStateCommand::BaseBattleRoyaleStateCommand;

private:
    bool ExecuteStateModification() override;
};

/// Counts a revive in a run, for the player's segment.
class BattleRoyaleUpdateReviveCountCommand final : public BaseBattleRoyaleStateCommand {
public:
    using BaseBattleRoyaleStateCommand::BaseBattleRoyaleStateCommand;

private:
    bool ExecuteStateModification() override;
    void SaveStateChanges() override;
};

/// Forgets the revives once three days have passed since the first of them.
class BattleRoyaleResetSegmentationCommand final : public BaseBattleRoyaleStateCommand {
public:
    static constexpr int ResetRevivesAfterDays = 3;

    using BaseBattleRoyaleStateCommand::BaseBattleRoyaleStateCommand;

private:
    bool ExecuteStateModification() override;
    void SaveStateChanges() override;
};

} // namespace pitfold
