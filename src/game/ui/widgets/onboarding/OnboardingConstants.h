#pragma once

namespace pitfold {

/// Entries of `PlayerState::Flags`: one that is there has been shown. "{X}" stands for the id of a bonus or malus.
namespace OnboardingConstants {

inline constexpr const char* BONUS = "TUTO_B_{X}";
inline constexpr const char* BONUS_POPUP = "POPUP_{X}";
inline constexpr const char* SPECIAL_ITEMS = "POPUP_WEEKLY_ITEMS";
inline constexpr const char* SET_NAME_FIRST_TIME = "Onboarding_SetName";
inline constexpr const char* OPEN_TEAM_FIRST_TIME = "Onboarding_OpenTeams";
inline constexpr const char* OPEN_LEADERBOARD_FIRST_TIME = "Onboarding_OpenLeaderboard";
inline constexpr const char* HARD_LEVELS = "Onboarding_HardLevels";
inline constexpr const char* ONBOARDING_TIVVY_BAG = "TUTO_Tivvy_Bag";
inline constexpr const char* ONBOARDING_TREASURE_ITEMS = "TUTO_TREASURE_ITEMS";
inline constexpr const char* ONBOARDING_SUPER_BLACK_HOLE = "TUTO_SUPER_BLACK_HOLE";
inline constexpr const char* ONBOARDING_PROFILE = "TUTO_Profile";
inline constexpr const char* ONBOARDING_CLICK_TEAM = "TUTO_Teams";
inline constexpr const char* ONBOARDING_CLICK_RANK = "TUTO_Leaderboard";

} // namespace OnboardingConstants

} // namespace pitfold
