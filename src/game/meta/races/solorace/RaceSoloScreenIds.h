/*
 * Holds the race's onboarding and progression screen ids as compile-time strings.
 */
#pragma once

namespace pitfold::RaceSoloScreenIds {

inline constexpr const char* Onboarding = "Davov Er Onboarding";
inline constexpr const char* Progression = "Davov Er Progression";

} // namespace pitfold::RaceSoloScreenIds
