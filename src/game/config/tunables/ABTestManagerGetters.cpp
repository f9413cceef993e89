// The getters that only choose between the editor's value and the remote one.

#include "game/config/tunables/ABTestManagerInternals.h"

namespace pitfold {

using namespace tunables;

// Level play and boosters
int ABTestManager::BombsUnlockLevel() const {
    // Remote only: LocalParameters has no field for it, so the editor too gets the remote value,
    // or its default of 27.
    return DVR::BombsUnlockLevel();
}
int ABTestManager::BoosterLightningXp_Home() const {
    // The remote side of the booster getters is the record that Initialize keeps parsed, so a call
    // costs no JSON read, and a document that fails to parse leaves the earlier numbers in force.
    return Select(LocalParameters->boosterLightingXp_home, _cache->Boosters.LightningXpHome);
}
int ABTestManager::BoosterLightningXp_WinStreak() const {
    return Select(LocalParameters->boosterLightingXp_winstreak, _cache->Boosters.LightningXpWinStreak);
}
int ABTestManager::BoosterChronoTime_Home() const {
    return Select(LocalParameters->boosterChronoTime_home, _cache->Boosters.ChronoTimeHome);
}
int ABTestManager::BoosterChronoTime_WinStreak() const {
    return Select(LocalParameters->boosterChronoTime_winstreak, _cache->Boosters.ChronoTimeWinStreak);
}
int ABTestManager::BoosterEnlargeDuration() const {
    return Select(LocalParameters->boosterEnlargeDuration, _cache->Boosters.EnlargeDuration);
}
int ABTestManager::BoosterMagnetDuration() const {
    return Select(LocalParameters->boosterMagnetDuration, _cache->Boosters.MagnetDuration);
}
int ABTestManager::BoosterCompassDuration() const {
    // The compass starts at 15 on both sides, the other three durations here at 10.
    return Select(LocalParameters->boosterCompassDuration, _cache->Boosters.CompassDuration);
}
int ABTestManager::BoosterTimeFreezeDuration() const {
    return Select(LocalParameters->boosterTimeFreezeDuration, _cache->Boosters.TimeFreezeDuration);
}

// Level content, progression and game flow
bool ABTestManager::EolFailScreenPriorityToggle() const {
    // The two defaults differ: true in the editor's parameters, false for the remote variable.
    return Select(LocalParameters->eol_fail_screen_priority_toggle, DVR::EolFailScreenPriorityToggle());
}
bool ABTestManager::PopupManagerEnabled() const {
    return Select(LocalParameters->PopupManagerEnabled, DVR::PopupManagerEnabled());
}

// Economy
int ABTestManager::RefillLivesPrice() const {
    // Like BombsUnlockLevel, this price has no editor field; its remote default is 900.
    return DVR::RefillLivesPrice();
}
int ABTestManager::TeamHelpReward() const {
    return DVR::TeamHelpReward();
}

// Advertising and offers
int ABTestManager::InterstitialsLevelAppearance() const {
    // With nothing configured, the editor's side gives 10 and the remote variable 35.
    return Select(LocalParameters->interstitialsLevelAppearance, DVR::IsLevelAppearance());
}

// Live events
int ABTestManager::WeeklyLeaderboardLevelAppearance() const {
    // Both sides default to 22 here, and to 21 for teams below.
    return Select(LocalParameters->weeklyLeaderboardLevelAppearance, DVR::WeeklyLeaderboardLevelAppearance());
}
int ABTestManager::TeamsLevelAppearance() const {
    return Select(LocalParameters->teamsLevelAppearance, DVR::TeamsLevelAppearance());
}

} // namespace pitfold
