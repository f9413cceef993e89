/*
 * Builds the login requests for the hosted client and hands them to Send, which turns the client's
 * two callbacks into one task. Success and failure both complete that task with a
 * LoginAttemptResult, so callers look at the result to tell them apart. WithToken serves logins
 * and plain account creation; Recreate serves an account that must get a given player id.
 */
#include "game/startup/login/HostedLogin.h"

#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold::HostedLogin {

// The read-only data is narrowed to the one key that LoginAttemptResult names, so another entry
// has to be added to the key list before a login brings it along.
CombinedInfoRequest RequestParams() {
    return {.GetPlayerProfile = true,
            .GetUserAccountInfo = true,
            .GetUserReadOnlyData = true,
            .UserReadOnlyDataKeys = {LoginAttemptResult::DeletionRequestedAtKey},
            .ProfileConstraints = {.ShowCreated = true,
                                   .ShowDisplayName = true,
                                   .ShowLastLogin = true,
                                   .ShowLocations = true,
                                   .ShowOrigination = true}};
}

Outcome WithToken(bool createAccount, const std::string& loginToken, const CombinedInfoRequest& requestParams,
                  LoginCall<DeviceLoginRequest> call) {
    return Send(call, DeviceLoginRequest{.Id = loginToken,
                                         .DeviceModel = ApplicationInfo::DeviceModel(),
                                         .DeviceOs = ApplicationInfo::DeviceOs(),
                                         .CreateAccount = createAccount,
                                         .InfoRequestParameters = requestParams});
}

// Unlike WithToken, this sets PlayerId and fixes both the call and CreateAccount.
Outcome Recreate(const std::string& loginToken, const std::string& playerId, const CombinedInfoRequest& requestParams) {
    return Send(HostedClient::LoginWithAndroidDeviceId,
                DeviceLoginRequest{.Id = loginToken,
                                   .DeviceModel = ApplicationInfo::DeviceModel(),
                                   .DeviceOs = ApplicationInfo::DeviceOs(),
                                   .CreateAccount = true,
                                   .InfoRequestParameters = requestParams,
                                   .PlayerId = playerId});
}

} // namespace pitfold::HostedLogin
