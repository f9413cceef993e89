#pragma once

#include "game/startup/login/LoginServiceBase.h"

namespace pitfold {

/// Logs in with the token of the player's identity.
class LoginService final : public LoginServiceBase {
public:
    explicit LoginService(std::shared_ptr<IPlayerIdentity> playerIdentity)
        : LoginServiceBase(std::move(playerIdentity)) {}

    Outcome LoginOrCreate(bool forceCreateUser) override;
    /// An identity without a token tries the device's id, as the oldest accounts were made with that.
    Outcome TryLoginExistingUser();
    /// The identity keeps its old token until the new account exists.
    Outcome CreateNewUser();
    /// After "no such account": makes the account of the player whose save is here again, with the same token, or
    /// else a new one.
    Outcome RecreateOrCreateUser();
    /// While a login runs, another shares its result, whatever the arguments.
    Outcome Login(bool createAccount, std::string loginToken);

private:
    /// `recreatedPlayer` asks for that id for the account that it creates.
    Outcome RunLogin(bool createAccount, std::string loginToken, std::string recreatedPlayer = {});

    Outcome _activeLoginAttempt;
};

} // namespace pitfold
