#pragma once

#include "game/backend/login/IAuthProvider.h"

namespace pitfold {

class LoginToken;

/// The provider that every installation has: its credential is the stored login token.
class CustomIdAuthProvider final : public ICreateAccountAuthProvider {
public:
    explicit CustomIdAuthProvider(std::shared_ptr<LoginToken> loginToken) : _loginToken(std::move(loginToken)) {}

    std::string Name() const override { return "CustomId"; }
    Task<> InitAsync() override { return {}; }
    Task<std::shared_ptr<LoginAttemptResult>> LoginAsync(CombinedInfoRequest requestParams) override;
    Task<LinkAttemptResult> LinkAsync() override { return Task<LinkAttemptResult>::Completed(LinkAttemptResult()); }
    bool IsAlreadyLinked(const HostedAccountInfo& accountInfo) const override { return true; }
    bool IsAuthenticated() const override { return true; }
    Task<bool> ManualAuthenticationAsync() override { return Task<bool>::Completed(true); }
    bool IsAvailable() const override { return true; }
    /// With a new token, which the login service stores once the account exists.
    Task<std::shared_ptr<LoginAttemptResult>> CreateAccountAsync(CombinedInfoRequest requestParams) override;
    /// With the stored token, which so stays the same.
    Task<std::shared_ptr<LoginAttemptResult>> RecreateAccountAsync(CombinedInfoRequest requestParams,
                                                                   std::string playerId) override;

private:
    std::string Token() const;

    std::shared_ptr<LoginToken> _loginToken;
};

} // namespace pitfold
