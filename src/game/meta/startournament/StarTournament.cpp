#include "game/config/tunables/ABTestManager.h"
#include "game/meta/framework/FeatureRegistration.h"
#include "game/meta/startournament/StarTournamentManager.h"

namespace pitfold {
namespace {

Task<> CheckStarTournament() {
    if (const auto manager = StarTournamentManager::Instance()) co_await manager->CheckStarTournament();
}

bool IsTournamentAboutToOpen() {
    const auto manager = StarTournamentManager::Instance();
    return manager && ABTestManager::Instance->StarTournamentEnabled() &&
           (manager->WillOpenLeaderboard() || manager->ShowPopUpDuringRewardsLoop);
}

const FeatureRegistrar Registered({
    .Name = "StarTournament",
    .Factory = [] { return std::make_shared<StarTournamentManager>(); },
    .HomeChecks = {{"CheckStarTournament", CheckStarTournament}},
    .PlayLocks = {{"StarTournament", IsTournamentAboutToOpen}},
});

} // namespace
} // namespace pitfold
