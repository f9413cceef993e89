/*
 * Forwards each getter to the Instance() of the class it returns. Including those headers here
 * lets the struct's own header get by with forward declarations, so a caller that uses a result
 * must include its class's header.
 */
#include "game/meta/startournament/StarTournamentServices.h"

#include "game/meta/startournament/StarTournamentLeaderboard.h"
#include "game/meta/startournament/StarTournamentManager.h"
#include "game/meta/startournament/StarTournamentViews.h"

namespace pitfold {

std::shared_ptr<StarTournamentManager> StarTournamentServices::Manager() {
    return StarTournamentManager::Instance();
}

Ref<StarTournamentLeaderboard> StarTournamentServices::Leaderboard() {
    return StarTournamentLeaderboard::Instance();
}

Ref<StarTournamentHomeButton> StarTournamentServices::Badge() {
    return StarTournamentHomeButton::Instance();
}

Ref<StarTournamentPopUp> StarTournamentServices::JoinPopup() {
    return StarTournamentPopUp::Instance();
}

} // namespace pitfold
