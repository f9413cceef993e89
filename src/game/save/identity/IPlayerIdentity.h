#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pitfold {

struct AccountInfo;

/// Who plays on this installation. It is kept outside the save files, since it names their folder.
class IPlayerIdentity {
public:
    static inline std::shared_ptr<IPlayerIdentity> Default;

    virtual ~IPlayerIdentity() = default;

    /// Whether there is a login token.
    virtual bool HasIdentity() const = 0;
    virtual std::string GetToken() const = 0;
    virtual void SetToken(const std::string& loginToken) = 0;
    /// The hosted service's id of the account; empty before the first login.
    virtual std::string GetPlayerId() const = 0;
    virtual void SetPlayerId(const std::string& id) = 0;
    virtual const AccountInfo& GetAccountInfo() const = 0;
    virtual void SetAccountInfo(std::optional<std::string> playerName, int level, int coins) = 0;
    virtual void CreateNewIdentity() = 0;
    /// For the log: the token is masked.
    virtual std::string ToString() const = 0;
};

} // namespace pitfold
