#pragma once

#include "game/backend/hosted/social/SocialEventData.h"

namespace pitfold {

class BattleRoyaleModel;
class IBattleRoyaleBotsBehaviour;
class IBotProfileService;

/// Who is in a run: the simulated players drawn from its seed, and which of them are left after each stage. Survivors
/// are always the front of one shuffled order, so that nobody comes back once out.
class BattleRoyaleBotsSystem {
public:
    BattleRoyaleBotsSystem(std::shared_ptr<IBattleRoyaleBotsBehaviour> behaviour,
                           std::shared_ptr<IBotProfileService> profileService, const BattleRoyaleModel* model);

    /// Until this has run there are no profiles, and every list is empty.
    void Initialize(int botsCount, int seed);
    bool IsInitialized() const { return _isInitialized; }

    /// These count the player.
    int GetParticipantsAmountAtEndOfStage(int stageNumber) const;
    int GetParticipantsAmountAtStartOfEvent() const { return GetParticipantsAmountAtEndOfStage(0); }
    int GetParticipantsAmountAtEndOfEvent() const;

    SocialEventPlayers GetBotsDataAtEndOfStage(int stageNumber) const;
    /// Everyone out by the end of that stage, not only those who fell at it.
    SocialEventPlayers GetFailingBots(int stageNumber) const;
    /// The player's own record first.
    SocialEventPlayers GetParticipantsDataAtEndOfStage(int stageNumber) const;
    SocialEventPlayers GetParticipantsDataAtStartOfEvent() const { return GetParticipantsDataAtEndOfStage(0); }
    SocialEventPlayers GetParticipantsDataAtEndOfEvent() const;
    SocialEventPlayers GetAllBotsShuffled() const;

    const SocialEventPlayers& Profiles() const { return _profiles; }
    int Seed() const { return _seed; }

private:
    std::shared_ptr<IBattleRoyaleBotsBehaviour> _behaviour;
    std::shared_ptr<IBotProfileService> _profileService;
    const BattleRoyaleModel* _model;
    int _seed = 0;
    bool _isInitialized = false;
    SocialEventPlayers _profiles;
};

} // namespace pitfold
