/*
 * Changes the saved battle royale run through small commands that share one pattern. Execute calls
 * a command's ExecuteStateModification and goes on to SaveStateChanges only when that returns
 * true. Completing, failing and resetting write to the run's State, while the two revive commands
 * write to the SegmentationState of the save game and mark it dirty in their own SaveStateChanges.
 * Completing and failing first ask the model whether the end of the event is allowed, and both
 * record the time of the result.
 */
#include "game/meta/battleroyale/BattleRoyaleStateCommands.h"

#include "core/Log.h"
#include "game/meta/battleroyale/BattleRoyaleLogger.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/SegmentationState.h"
#include "game/util/ITime.h"

namespace pitfold {
namespace {

using Result = BattleRoyaleState::Result;

// Lets the member initialisers bind references from pointers: a null throws here, before anything
// is dereferenced. The commands own neither object, so the model and the state must outlive them.
template <class T>
T& Required(T* value, const char* name) {
    if (!value) throw std::invalid_argument(name);
    return *value;
}

} // namespace

BaseBattleRoyaleStateCommand::BaseBattleRoyaleStateCommand(const BattleRoyaleModel* model, BattleRoyaleState* state)
    : Model(Required(model, "model")), State(Required(state, "state")) {}

bool BaseBattleRoyaleStateCommand::Execute() {
    try {
        // False means that there is nothing to save, so an override that has written to any state
        // must return true or its change is not saved.
        if (!ExecuteStateModification()) return false;
        SaveStateChanges();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return false;
    }
}

void BaseBattleRoyaleStateCommand::SaveStateChanges() {
    BattleRoyaleState::SaveAndSyncWithBackend();
}

BattleRoyaleCompleteStageCommand::BattleRoyaleCompleteStageCommand(
    const BattleRoyaleModel* model, BattleRoyaleState* state, std::function<std::optional<DateTime>()> getLevelStartTime,
    std::function<DateTime()> getCompletionTime)
    : BaseBattleRoyaleStateCommand(model, state), GetLevelStartTime(std::move(getLevelStartTime)),
      GetCompletionTime(std::move(getCompletionTime)) {}

// Needs a recorded start, no cooldown, and a start inside the event window. The cooldown is judged
// at the completion time but the window at the start time, so a level begun just before the window
// closes and won just after it still passes this check.
bool BattleRoyaleCompleteStageCommand::DoesWinQualify(DateTime completionTime) const {
    const std::optional<DateTime> start = GetLevelStartTime();
    if (!start) {
        BattleRoyaleLogger::LogWarning("Level start time not recorded, cannot increment consecutive wins");
        return false;
    }
    if (Model.IsPlayerOnCooldown(State, completionTime)) {
        BattleRoyaleLogger::LogWarning(
            "Battle Royale is on cooldown due to previous failure - not incrementing consecutive wins");
        return false;
    }
    const bool startedInWindow = Model.IsWithinTime(*start);
    BattleRoyaleLogger::Log(fmt::format("Evaluating consecutive wins conditions: StartWithinTime={}, CurrentWins={}",
                                        startedInWindow ? "True" : "False", State.LastConsecutiveWins));
    BattleRoyaleLogger::Log(startedInWindow ? "Win counted: Level was started within event time window"
                                            : "Win not counted: Level was not started within event time window");
    return startedInWindow;
}

bool BattleRoyaleCompleteStageCommand::ExecuteStateModification() {
    if (!Model.IsEndOfEventAllowed(State)) return false;
    // Read once, so that the log, the cooldown check and the saved result time all use the same
    // instant.
    const DateTime completed = GetCompletionTime();
    const int old = State.LastConsecutiveWins;
    BattleRoyaleLogger::LogLevelEvent("Level Completed", completed, Model.IsWithinTime(completed));
    // Runs before any field is written, so the model judges the cooldown on the state that the
    // previous result left.
    if (DoesWinQualify(completed)) {
        // The cap keeps the count within the stages. With 7 stages, 5 wins become 6 and the run
        // progresses, 6 become 7 and it is won, and a further win stays at 7 and is again reported
        // as won.
        const int wins = std::min(old + 1, Model.NumberOfStages);
        State.LastConsecutiveWins = wins;
        if (wins < Model.NumberOfStages) {
            State.LastResult = Result::Progressed;
            BattleRoyaleLogger::LogConsecutiveWinsUpdate(
                {old, wins, Result::Progressed, "Level completed with valid conditions - progressing"});
        } else {
            State.LastResult = Result::Won;
            BattleRoyaleLogger::LogConsecutiveWinsUpdate(
                {old, wins, Result::Won, "Battle Royale completed - final stage reached!"});
            BattleRoyaleLogger::Log(fmt::format("Battle Royale completed! Player reached maximum wins: {}", wins));
        }
    } else {
        State.LastResult = Result::Failed;
        // The wins are dropped here, whereas BattleRoyaleFailStageCommand keeps them.
        State.LastConsecutiveWins = 0;
        BattleRoyaleLogger::LogConsecutiveWinsUpdate({old, 0, Result::Failed, "Level completed but conditions not met"});
    }
    State.LastBattleRoyaleResultTime = completed;
    return true;
}

// Leaves LastConsecutiveWins alone, because the snapshot provider builds the failure step from the
// stage that the count stands for.
bool BattleRoyaleFailStageCommand::ExecuteStateModification() {
    if (!Model.IsEndOfEventAllowed(State)) return false;
    const DateTime now = BattleRoyaleServices::ServerTime();
    BattleRoyaleLogger::LogLevelEvent("Level Failed", now, Model.IsWithinTime(now));
    State.LastResult = Result::Failed;
    State.LastBattleRoyaleResultTime = now;
    return true;
}

// Has no condition and returns true each time, so a reset is saved even when the run was already
// clear.
bool BattleRoyaleResetStateCommand::ExecuteStateModification() {
    State.LastConsecutiveWins = 0;
    // Must be cleared along with the wins: GetSnapshot gives no steps while the displayed count is
    // above the current one. Left at 3, it would hide the first steps of the next run.
    State.LastDisplayedConsecutiveWins = 0;
    // Takes the present server time, while the other times are emptied.
    State.LastBattleRoyaleResultTime = BattleRoyaleServices::ServerTime();
    State.LastClaimedRewardTime = {};
    State.LastEnrollmentTime = {};
    State.LastResult = Result::None;
    State.LastEnrollPopupOpenedTime = {};
    State.ShownFinishedState = false;
    // A level still marked as started belongs to the run that is cleared, and must not fail the next one.
    State.LevelStartTime.reset();
    BattleRoyaleLogger::Log(fmt::format("Progression reset at {}.", State.LastBattleRoyaleResultTime.ToIso()));
    return true;
}

bool BattleRoyaleUpdateReviveCountCommand::ExecuteStateModification() {
    if (!Model.IsAvailable() || !Model.IsEnrolled(State)) return false;
    SegmentationState& segmentation = PfdSaveGame::Get<SegmentationState>();
    // The first revive starts the period that BattleRoyaleResetSegmentationCommand measures, and
    // later ones leave its start alone. The test has to come before the increment, after which the
    // count is no longer zero.
    if (segmentation.LastBattleRoyalePlayerRevives == 0)
        segmentation.BattleRoyalePlayerRevivesFirstCountTime = BattleRoyaleServices::Clock()->UtcNow();
    ++segmentation.LastBattleRoyalePlayerRevives;
    return true;
}

// The count lives in SegmentationState and not in State, so that state is marked dirty in addition
// to the base save.
void BattleRoyaleUpdateReviveCountCommand::SaveStateChanges() {
    BaseBattleRoyaleStateCommand::SaveStateChanges();
    PfdSaveGame::SetDirty<SegmentationState>();
}

bool BattleRoyaleResetSegmentationCommand::ExecuteStateModification() {
    SegmentationState& segmentation = PfdSaveGame::Get<SegmentationState>();
    // With no revives there is nothing to forget, and the first count time has a meaning only
    // while the count is above zero.
    if (segmentation.LastBattleRoyalePlayerRevives == 0) return false;
    const double days =
        (BattleRoyaleServices::Clock()->UtcNow() - segmentation.BattleRoyalePlayerRevivesFirstCountTime).TotalDays();
    // Days are compared with their fraction: 2.9 days keep the revives, 3.0 days clear them.
    if (days < ResetRevivesAfterDays) return false;
    // The old first count time may stay, since the next revive finds a zero count and overwrites
    // it.
    segmentation.LastBattleRoyalePlayerRevives = 0;
    return true;
}

void BattleRoyaleResetSegmentationCommand::SaveStateChanges() {
    BaseBattleRoyaleStateCommand::SaveStateChanges();
    PfdSaveGame::SetDirty<SegmentationState>();
}

} // namespace pitfold
