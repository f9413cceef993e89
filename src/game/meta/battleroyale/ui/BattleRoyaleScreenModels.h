#pragma once

#include "core/time/DateTime.h"
#include "game/backend/hosted/social/SocialEventData.h"
#include "game/ui/screens/IScreenViewModel.h"

namespace pitfold {

/// What the invitation to a run shows, and what its buttons do.
struct UIBattleRoyaleOnboardingScreenVM : IScreenViewModel {
    Action OnStartButtonClicked;
    Action OnCloseButtonClicked;
    int PrizeAmount = 0;
    /// The end of the window.
    DateTime Time;
    int LevelsAmount = 0;
};

/// The rules, with the whole field that the player is about to face.
struct UIBattleRoyaleInfoScreenVM : IScreenViewModel {
    Action OnContinueButtonClicked;
    SocialEventPlayers ParticipantsData;
    int PrizeAmount = 0;
};

/// The field gathering before a run: the player first.
struct UIBattleRoyaleMatchmakingScreenVM : IScreenViewModel {
    Action OnContinueButtonClicked;
    SocialEventPlayers ParticipantsData;
    int PrizeAmount = 0;
};

/// The pot of a won run, the player's share, and who shares it.
struct UIBattleRoyaleRewardScreenVM : IScreenViewModel {
    Action OnClaimButtonClicked;
    int TotalPrizeAmount = 0;
    /// None when the pot of the run's window was paid already, in another run of it.
    int PlayerPrizeAmount = 0;
    /// The pot of the run's window was paid already: the screen says so, and the claim pays nothing.
    bool PotPaidAlready = false;
    /// The player first.
    SocialEventPlayers WinnersData;
    /// The game reloads once it closes.
    bool IsLevelCompleteFlow = false;
};

/// Until the player may enrol again.
struct UIBattleRoyaleCooldownScreenVM : IScreenViewModel {
    DateTime Time;
};

} // namespace pitfold
