#pragma once

#include "core/async/Task.h"

namespace pitfold {

enum class SignInStatus { Success, InternalError, Canceled };

/// Stands in for a phone's games sign-in. The account is a file in the data folder, so copying that file to another
/// data folder signs the same person in on a second device. Main thread only.
namespace GamesSignIn {

inline constexpr const char* AccountFileName = "games_account.json";

void Activate(bool debugLogEnabled);
/// Signs in silently, which works only if the device has an account.
Task<SignInStatus> Authenticate();
/// Where a phone would ask the player, this makes an account, unless the file says `"Declined": true`.
Task<SignInStatus> ManuallyAuthenticate();
bool IsAuthenticated();
/// Empty while signed out, like the code below.
std::string PlayerId();
/// A code that proves the player's identity to the local services.
Task<std::string> RequestServerSideAccess();

} // namespace GamesSignIn
} // namespace pitfold
