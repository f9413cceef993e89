#pragma once

namespace pitfold {

/// The items that the game knows by name.
namespace ItemIds {

inline constexpr const char* BreaktimeCoin = "Coin";
inline constexpr const char* FloorCoin = "CoinInGame";
/// Swallowed for the team event.
inline constexpr const char* TeamEventItem = "S_TeamEventItem";
/// The goal of the first level, which its tutorial waits for.
inline constexpr const char* TutorialGoal = "Banana_NoSkin_Slice";
inline constexpr const char* Lightning = "Bonus_Lightning";
inline constexpr const char* Chrono = "Bonus_Chrono";
inline constexpr const char* SuperHole = "Bonus_BlackHole";
inline constexpr const char* Bomb = "Malus_Bomb";
/// Counted towards the solo event.
inline constexpr const char* SoloEventItem = "S_SoloEventItem";

} // namespace ItemIds

} // namespace pitfold
