/*
 * Stores the login flow's token in the shared and the local preferences under one key. Reads
 * prefer the shared copy and fall back to the local one, while writes and deletions go to both.
 * SaveLoginToken takes the token from a login's account info and writes it only if it differs from
 * the stored one.
 */
#include "game/startup/login/LoginToken.h"

#include "game/backend/login/LoginAttemptResult.h"
#include "game/backend/login/LoginSystemLogger.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "sdk/foundation/IPlatformPreferences.h"

namespace pitfold {

LoginToken::LoginToken(const IPlayerIdentity& playerIdentity, std::shared_ptr<IPlatformPreferences> platformPreferences)
    : _platformPreferences(std::move(platformPreferences)) {
    // A token that is already stored wins; the identity's is copied only when neither scope has
    // one.
    if (!TryGet() && playerIdentity.HasIdentity()) Set(playerIdentity.GetToken());
}

std::optional<std::string> LoginToken::TryGet() const {
    // An empty string counts as missing, so an empty shared value still leads to the local copy.
    std::string token = _platformPreferences->GetShared(LoginTokenKey).value_or("");
    if (token.empty()) token = _platformPreferences->GetLocal(LoginTokenKey).value_or("");
    return token.empty() ? std::nullopt : std::optional(token);
}

void LoginToken::Set(const std::string& token) {
    _platformPreferences->SetShared(LoginTokenKey, token);
    _platformPreferences->SetLocal(LoginTokenKey, token);
}

void LoginToken::Delete() {
    _platformPreferences->DeleteShared(LoginTokenKey);
    _platformPreferences->DeleteLocal(LoginTokenKey);
}

void LoginToken::SaveLoginToken(const LoginAttemptResult& loginAttemptResult) {
    const std::string token = GetTokenFromLoginResult(loginAttemptResult.Credentials());
    if (token.empty())
        return LoginSystemLogger::LogError(
            "Couldn't find the token in the login result after successful login. This scenario shouldn't happen.");

    const std::optional<std::string> stored = TryGet();
    // An empty optional never equals a string, so a first login passes this check and reaches Set
    // without the message about a changed token.
    if (stored == token) return;
    if (stored)
        LoginSystemLogger::LogError("Login token has changed after login. Previous token will be replaced. "
                                    "This scenario is not covered yet.");
    Set(token);
}

// Takes the first id that is not empty, in the order Android, iOS, custom. With only a custom id
// set, that one is returned; with none set, the result is empty and SaveLoginToken stores nothing.
std::string LoginToken::GetTokenFromLoginResult(const HostedAccountInfo& accountInfo) {
    if (!accountInfo.AndroidDeviceId.empty()) return accountInfo.AndroidDeviceId;
    return accountInfo.IosDeviceId.empty() ? accountInfo.CustomId : accountInfo.IosDeviceId;
}

} // namespace pitfold
