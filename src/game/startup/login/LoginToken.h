#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pitfold {

class IPlatformPreferences;
class IPlayerIdentity;
struct HostedAccountInfo;
struct LoginAttemptResult;

/// The login flow's credential. It is kept apart from the identity's, in both scopes, so that it can be shared.
class LoginToken {
public:
    static constexpr const char* LoginTokenKey = "LoginFlowLoginTokenKey";

    /// An installation that logged in before the login flow was switched on keeps its identity's token.
    LoginToken(const IPlayerIdentity& playerIdentity, std::shared_ptr<IPlatformPreferences> platformPreferences);

    std::optional<std::string> TryGet() const;
    void Set(const std::string& token);
    void Delete();
    /// Stores the token of the account that was just logged in.
    void SaveLoginToken(const LoginAttemptResult& loginAttemptResult);
    static std::string GetTokenFromLoginResult(const HostedAccountInfo& accountInfo);

private:
    std::shared_ptr<IPlatformPreferences> _platformPreferences;
};

} // namespace pitfold
