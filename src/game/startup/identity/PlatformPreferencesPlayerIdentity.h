/*
 * Declares the preference-backed player identity, in which a non-empty token is what counts as
 * having an identity.
 */
#pragma once

#include "game/save/identity/AccountInfo.h"
#include "game/save/identity/IPlayerIdentity.h"

namespace pitfold {

class IPlatformPreferences;

/// The identity, in the local scope of the platform preferences.
class PlatformPreferencesPlayerIdentity final : public IPlayerIdentity {
public:
    explicit PlatformPreferencesPlayerIdentity(std::shared_ptr<IPlatformPreferences> platformPreferences);

    bool HasIdentity() const override { return !GetToken().empty(); }
    std::string GetToken() const override;
    void SetToken(const std::string& loginToken) override;
    std::string GetPlayerId() const override;
    void SetPlayerId(const std::string& id) override;
    const AccountInfo& GetAccountInfo() const override;
    void SetAccountInfo(std::optional<std::string> playerName, int level, int coins) override;
    void CreateNewIdentity() override;
    std::string ToString() const override;

private:
    std::shared_ptr<IPlatformPreferences> _platformPreferences;
    // Mutable because the const GetAccountInfo fills it on first use. Unset means "not read yet";
    // after that first read it holds a value even if nothing was stored.
    mutable std::optional<AccountInfo> _accountInfo;
};

} // namespace pitfold
