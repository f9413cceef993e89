/*
 * Turns a platform signature into a proof of identity and uses it to log in or to link an account.
 * Both paths start at GetProof(), which calls the overridable GenerateSignature() and
 * GetPlayerId(), and both end early with ErrorRequestingServerSignature when there is no proof.
 * With the base class's own answers that is how each attempt ends.
 */
#include "game/startup/login/providers/GameCenterAuthProvider.h"

#include "game/startup/login/HostedLogin.h"

namespace pitfold {

// The value printed after "Payload" is the Signature field.
std::string GameCenterServerSignature::ToString() const {
    return fmt::format("TeamPlayerID: {} - PublicKeyURL: {} - Payload: {} - Salt: {} - Timestamp: {}", TeamPlayerID,
                       PublicKeyURL, Signature, Salt, Timestamp);
}

HostedLogin::Outcome GameCenterAuthProvider::LoginAsync(CombinedInfoRequest requestParams) {
    const std::optional<GameCenterProof> proof = co_await GetProof();
    if (!proof)
        co_return std::make_shared<LoginAttemptResult>(ErrorTypes::ErrorRequestingServerSignature,
                                                       "Failed to generate server signature.");
    const GameCenterLoginRequest request{.Proof = *proof, .InfoRequestParameters = requestParams};
    co_return co_await HostedLogin::Send(HostedClient::LoginWithGameCenter, request);
}

Task<LinkAttemptResult> GameCenterAuthProvider::LinkAsync() {
    const std::optional<GameCenterProof> proof = co_await GetProof();
    if (!proof)
        co_return {ErrorTypes::ErrorRequestingServerSignature,
                   "Failed to generate GameCenter server signature, skipping linking."};

    // The callbacks hold copies of this source, and a result set through a copy completes the task
    // awaited below. Each callback must set one, or the wait would not end.
    const CompletionSource<LinkAttemptResult> linked;
    HostedClient::LinkGameCenterAccount(
        {.Proof = *proof}, [linked](const HostedLinkResult&) { linked.SetResult(LinkAttemptResult()); },
        [linked](const HostedError& error) { linked.SetResult(LinkAttemptResult(error)); });
    co_return co_await linked.GetTask();
}

// The empty test matters because GetPlayerId() is empty by default and would otherwise equal the
// id of an account with no link.
bool GameCenterAuthProvider::IsAlreadyLinked(const HostedAccountInfo& accountInfo) const {
    return !accountInfo.GameCenterId.empty() && accountInfo.GameCenterId == GetPlayerId();
}

Task<std::optional<GameCenterProof>> GameCenterAuthProvider::GetProof() {
    const std::optional<GameCenterServerSignature> signature = co_await GenerateSignature();
    // A signature object with an empty Signature counts as none, so callers have one failure to
    // handle.
    if (!signature || signature->Signature.empty()) co_return std::nullopt;
    co_return GameCenterProof{.PlayerId = GetPlayerId(),
                              .PublicKeyUrl = signature->PublicKeyURL,
                              .Salt = signature->Salt,
                              .Signature = signature->Signature,
                              .Timestamp = std::to_string(signature->Timestamp)};
}

} // namespace pitfold
