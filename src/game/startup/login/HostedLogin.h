#pragma once

#include "core/async/Task.h"
#include "game/backend/login/LoginAttemptResult.h"
#include "platform/hosted/HostedClient.h"

/// The hosted client's logins as tasks, for both login roads.
namespace pitfold::HostedLogin {

using Outcome = Task<std::shared_ptr<LoginAttemptResult>>;
template <class Request>
using LoginCall = void (*)(const Request&, HostedClient::OnResult<HostedLoginResult>, HostedClient::OnError);

/// What every login asks to be told about the account.
CombinedInfoRequest RequestParams();

template <class Request>
Outcome Send(LoginCall<Request> call, const Request& request) {
    const CompletionSource<std::shared_ptr<LoginAttemptResult>> ended;
    const auto finish = [ended](const auto& answer) { ended.SetResult(std::make_shared<LoginAttemptResult>(answer)); };
    call(request, finish, finish);
    return ended.GetTask();
}

/// A login whose credential is a token of this installation. `call` says what kind of id the service takes it for.
Outcome WithToken(bool createAccount, const std::string& loginToken, const CombinedInfoRequest& requestParams,
                  LoginCall<DeviceLoginRequest> call = HostedClient::LoginWithAndroidDeviceId);
/// Makes the account of a player who has a save here again, with the same token and id, on services that do not know
/// it (a fresh server, or one whose database was lost).
Outcome Recreate(const std::string& loginToken, const std::string& playerId, const CombinedInfoRequest& requestParams);

} // namespace pitfold::HostedLogin
