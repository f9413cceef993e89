/*
 * Signs a player in from an account file and keeps the result in memory for the queries below.
 * Both sign-in calls run one routine and differ only in whether it may create a missing account;
 * `Activate` has to come first, or they end in `InternalError`.
 */
#include "platform/signin/GamesSignIn.h"

#include "core/Log.h"
#include "core/io/Digest.h"
#include "core/io/Files.h"
#include "platform/device/KeyValueFile.h"

namespace pitfold::GamesSignIn {
namespace {

constexpr size_t PlayerIdBytes = 8;

struct Account {
    std::string PlayerId;
    std::string Secret;
};

std::optional<Account> signedIn;
bool isActive = false;
bool logsDetails = false;

SignInStatus SignIn(bool mayCreateAccount) {
    // Cleared first, so an attempt that fails leaves the player signed out, even after an earlier
    // success.
    signedIn.reset();
    if (!isActive) return SignInStatus::InternalError;
    try {
        KeyValueFile file(AccountFileName);
        // A refusal counts even when the file holds an account.
        if (file.Get("Declined").BoolOr(false)) return SignInStatus::Canceled;
        if (file.Get("PlayerId").StringOr().empty()) {
            if (!mayCreateAccount) return SignInStatus::Canceled;
            file.Set("PlayerId", "g" + Digest::RandomToken(PlayerIdBytes));
            file.Set("Secret", Digest::RandomToken());
            // Saved before `signedIn` is set, so that a FileError here signs nobody in with an id
            // that the next run would not find.
            file.Save();
        }
        signedIn = {file.Get("PlayerId").StringOr(), file.Get("Secret").StringOr()};
    } catch (const FileError& error) {
        Log::Warning("Games sign-in failed: {}", error.what());
        return SignInStatus::InternalError;
    }
    if (logsDetails) Log::Info("Signed in to the games account {}.", signedIn->PlayerId);
    return SignInStatus::Success;
}

} // namespace

void Activate(bool debugLogEnabled) {
    isActive = true;
    logsDetails = debugLogEnabled;
}

Task<SignInStatus> Authenticate() {
    co_return SignIn(false);
}

Task<SignInStatus> ManuallyAuthenticate() {
    co_return SignIn(true);
}

bool IsAuthenticated() {
    return signedIn.has_value();
}

std::string PlayerId() {
    return signedIn ? signedIn->PlayerId : "";
}

Task<std::string> RequestServerSideAccess() {
    // `&&` binds before `?:`, so a missing secret gives the empty string too, not "id:".
    co_return signedIn && !signedIn->Secret.empty() ? signedIn->PlayerId + ":" + signedIn->Secret : "";
}

} // namespace pitfold::GamesSignIn
