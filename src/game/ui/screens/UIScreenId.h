/*
 * Gives code one spelling for each screen id that it passes to the screen manager. The value is
 * what counts at run time: it is compared as exact text with the ids of open screens and directory
 * entries, and it is the key of the pool's idle lists. A changed space or capital therefore makes
 * a different id.
 */
#pragma once

/// The ids that code opens screens by. content/config/screen_directory.json says which template each one is.
namespace pitfold::UIScreenId {

// Ordinary text of four letters, not an empty or null id, so a lookup treats it like the others.
inline constexpr const char* None = "None";
// These are plain pointers, so == between two of them compares addresses; compare through
// std::string or std::string_view, as the manager does.
inline constexpr const char* SeasonPassOnBoarding = "Season Pass On Boarding";
inline constexpr const char* SeasonPass = "Season Pass";
inline constexpr const char* SeasonPassInfo = "Season Pass Info";
inline constexpr const char* SeasonPassPremium = "Season Pass Premium";
inline constexpr const char* SeasonPassUnclaimedRewardsPopup = "Season Pass Unclaimed Rewards";
// The constant ends in BanPopup but its value in Bank; content has to match the value.
inline constexpr const char* SeasonPassBonusBanPopup = "Season Pass Bonus Bank";
inline constexpr const char* SeasonPassPurchaseConfirmation = "Season Pass Purchase Confirmation";
// The values of these three share no words with their constants except the last one, so look for
// the value when reading logs or content.
inline constexpr const char* SubmarineRaceInfo = "Zivoduzod Adiz Info";
inline constexpr const char* SubmarineRaceProgression = "Zivoduzod Adiz Progression";
inline constexpr const char* SubmarineRaceOnboarding = "Zivoduzod Adiz Onboarding";
inline constexpr const char* StrikeRushOnBoarding = "Strike Rush On Boarding";
inline constexpr const char* StrikeRushUnclaimedLeaderboardRewardsScreen =
    "Strike Rush Unclaimed Leaderboard Rewards Screen";
inline constexpr const char* StrikeRushUnclaimedSoloMilestonesRewardsScreen =
    "Strike Rush Unclaimed Solo Milestones Rewards Screen";
inline constexpr const char* StrikeRush = "Strike Rush";
inline constexpr const char* StrikeRushInfo = "Strike Rush Info";
inline constexpr const char* ChainOffersJungleTreasureScreen = "Chain Offers Jungle Treasure Screen";
inline constexpr const char* ChainOffersEndlessTreasureScreen = "Chain Offers Endless Treasure Screen";
inline constexpr const char* BattleRoyaleOnboardingPopup = "Battle Royale Onboarding";
inline constexpr const char* BattleRoyaleMatchmakingPopup = "Battle Royale Matchmaking";
inline constexpr const char* BattleRoyaleInfoPopup = "Battle Royale Info";
inline constexpr const char* BattleRoyaleRewardPopup = "Battle Royale Reward";
inline constexpr const char* BattleRoyaleMainScreen = "Battle Royale Main";
inline constexpr const char* BattleRoyaleCooldownPopup = "Battle Royale Cooldown";
inline constexpr const char* TutorialHandOverlay = "Tutorial Hand Overlay";
inline constexpr const char* ModalWarningPopup = "Modal Warning Popup";
// From here on the values are lower case with underscores instead of spaced words.
inline constexpr const char* MechanicTutorialPopup_DrinkMeBottle = "mechanic_tutorial_drink_me_bottle";
// Spelled with one l in the constant and two in the value.
inline constexpr const char* MechanicTutorialPopup_OscilatingCarriage = "mechanic_tutorial_oscillating_carriage";
inline constexpr const char* MechanicTutorialPopup_PufferFish = "mechanic_tutorial_puffer_fish";
inline constexpr const char* MechanicTutorialPopup_MovingTracks = "mechanic_tutorial_moving_tracks";
inline constexpr const char* MechanicTutorialPopup_PopCorn = "mechanic_tutorial_popcorn";

} // namespace pitfold::UIScreenId
