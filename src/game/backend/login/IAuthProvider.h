#pragma once

#include "core/async/Task.h"
#include "game/backend/login/LoginAttemptResult.h"

namespace pitfold {

/// One way of proving to the hosted service who the player is. Failures come back as results.
class IAuthProvider {
public:
    virtual ~IAuthProvider() = default;

    virtual std::string Name() const = 0;
    /// Includes a silent sign-in, where the platform has one.
    virtual Task<> InitAsync() = 0;
    /// Never creates an account.
    virtual Task<std::shared_ptr<LoginAttemptResult>> LoginAsync(CombinedInfoRequest requestParams) = 0;
    /// Adds this provider's credential to the account that is logged in.
    virtual Task<LinkAttemptResult> LinkAsync() = 0;
    virtual bool IsAlreadyLinked(const HostedAccountInfo& accountInfo) const = 0;
    virtual bool IsAuthenticated() const = 0;
    /// A sign-in that may ask the player.
    virtual Task<bool> ManualAuthenticationAsync() = 0;
    virtual bool IsAvailable() const = 0;
};

/// A provider that can also create accounts.
class ICreateAccountAuthProvider : public IAuthProvider {
public:
    virtual Task<std::shared_ptr<LoginAttemptResult>> CreateAccountAsync(CombinedInfoRequest requestParams) = 0;
    /// Makes the account of `playerId`, whose save is on this device, again under this provider's credential, on
    /// services that do not know it.
    virtual Task<std::shared_ptr<LoginAttemptResult>> RecreateAccountAsync(CombinedInfoRequest requestParams,
                                                                           std::string playerId) = 0;
};

} // namespace pitfold
