/*
 * Logs the player in with the stored login token, or with the device's unique identifier when none
 * is stored. Login and re-creation both take their credential from Token(), while account creation
 * makes a new one. HostedLogin does the sending in each case.
 */
#include "game/startup/login/providers/CustomIdAuthProvider.h"

#include "core/text/Guid.h"
#include "game/backend/login/LoginSystemLogger.h"
#include "game/startup/login/HostedLogin.h"
#include "game/startup/login/LoginToken.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {

HostedLogin::Outcome CustomIdAuthProvider::LoginAsync(CombinedInfoRequest requestParams) {
    return HostedLogin::WithToken(false, Token(), requestParams);
}

HostedLogin::Outcome CustomIdAuthProvider::RecreateAccountAsync(CombinedInfoRequest requestParams,
                                                                std::string playerId) {
    return HostedLogin::Recreate(Token(), playerId, requestParams);
}

std::string CustomIdAuthProvider::Token() const {
    const std::optional<std::string> token = _loginToken->TryGet();
    if (!token)
        LoginSystemLogger::LogWarning("CustomIdAuthProvider: No login token found in identity. "
                                      "Falling back to DeviceUniqueIdentifier for login.");
    return token.value_or(ApplicationInfo::DeviceUniqueIdentifier());
}

// The new GUID is not written to _loginToken here, so until it is stored there Token() goes on
// returning the earlier credential.
HostedLogin::Outcome CustomIdAuthProvider::CreateAccountAsync(CombinedInfoRequest requestParams) {
    return HostedLogin::WithToken(true, Guid::NewGuid().ToString(), requestParams);
}

} // namespace pitfold
