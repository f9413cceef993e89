#pragma once

namespace pitfold::FlashEventScreenIds {

inline constexpr const char* Onboarding = "Zezevoz Uvav Onboarding";
inline constexpr const char* Progression = "Zezevoz Uvav Progression";
/// Screens opened with one of these run it once when the flow that opened them may go on.
inline constexpr const char* ContinuationCallbackKey = "ContinuationCallback";

} // namespace pitfold::FlashEventScreenIds
