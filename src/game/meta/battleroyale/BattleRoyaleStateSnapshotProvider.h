#pragma once

#include "game/backend/hosted/social/SocialEventData.h"
#include "game/meta/battleroyale/BattleRoyaleState.h"

namespace pitfold {

class BattleRoyaleBotsSystem;
class BattleRoyaleModel;

/// One step of the run for the main screen to play: who goes on from a stage, and who falls.
struct BattleRoyaleStateSnapshot {
    BattleRoyaleState::Result ResultType = BattleRoyaleState::Result::None;
    bool DoesPlayerProgress = false;
    SocialEventPlayers BotsToProgress;
    SocialEventPlayers BotsToFail;
    int CurrentStage = 0;

    int GetCurrentParticipantsAmount() const { return int(BotsToProgress.size()) + (DoesPlayerProgress ? 1 : 0); }
};

/// Turns what the run has become since the player last looked into the steps that the main screen animates.
class BattleRoyaleStateSnapshotProvider {
public:
    BattleRoyaleStateSnapshotProvider(const BattleRoyaleBotsSystem* botsSystem, const BattleRoyaleModel* model)
        : _botsSystem(botsSystem), _model(model) {}

    /// At most a progress or win step, then a failure.
    std::vector<BattleRoyaleStateSnapshot> GetSnapshot(const BattleRoyaleState& state) const;

    BattleRoyaleStateSnapshot CreateWinSnapshot(int stage) const;
    BattleRoyaleStateSnapshot CreateProgressSnapshot(int stage) const;
    /// The field shown is the one that survives the stage that the player was playing.
    BattleRoyaleStateSnapshot CreateFailureSnapshot(int stage) const;

private:
    const BattleRoyaleBotsSystem* _botsSystem;
    const BattleRoyaleModel* _model;
};

} // namespace pitfold
