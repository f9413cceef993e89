#pragma once

#include "game/backend/login/ILoginService.h"

namespace pitfold {

class IPlayerIdentity;

/// What both login roads keep of their logins.
class LoginServiceBase : public Service, public ILoginService {
public:
    using Outcome = Task<std::shared_ptr<LoginAttemptResult>>;

    bool IsLoggedIn() const override;
    std::shared_ptr<LoginAttemptResult> LastLoginResult() const override { return _lastLoginResult; }
    int TotalLoginAttempts() const override { return _totalLoginAttempts; }
    void ResetLoginAttempts() override { _totalLoginAttempts = 0; }
    void Logout() override { _lastLoginResult = nullptr; }

protected:
    explicit LoginServiceBase(std::shared_ptr<IPlayerIdentity> playerIdentity)
        : _playerIdentity(std::move(playerIdentity)) {}

    /// Keeps the result, and after a success stores and publishes the player's id.
    void FinishLoginProcess(std::shared_ptr<LoginAttemptResult> result);
    /// The player of the last login, if this device holds their save; empty otherwise. When the services do not know
    /// that player's token, their account is made again rather than a new one, which would start the player over.
    std::string PlayerWithSave() const;

    std::shared_ptr<IPlayerIdentity> _playerIdentity;
    std::shared_ptr<LoginAttemptResult> _lastLoginResult;
    int _totalLoginAttempts = 0;
};

} // namespace pitfold
