#pragma once

#include "server/Call.h"

/// The weekly chain of offers, whose progress comes up in the state "ChainOffers" and in the player data
/// "chainOffersState". docs/services.md gives the rules.
namespace pitfold::server::ChainOffers {

inline constexpr const char* StateKey = "ChainOffers";
inline constexpr const char* PlayerDataKey = "chainOffersState";

/// Refuses progress that skips a slot, goes back over slots already claimed in the schedule's window of its enrolment,
/// claims in a window that has not begun or is long over, or passes a paid slot that the player has no unused purchase
/// for; otherwise books the purchases that the new claims take, and the progress.
void RequireFairProgress(Database& db, const Json& remoteOverrides, const std::string& player, const Json& progress);

} // namespace pitfold::server::ChainOffers
