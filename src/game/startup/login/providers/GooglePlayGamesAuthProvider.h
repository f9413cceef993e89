#pragma once

#include "game/backend/login/IAuthProvider.h"

namespace pitfold {

/// Identifies the player by the platform's games account, through a code that the hosted service redeems.
class GooglePlayGamesAuthProvider final : public Service, public IAuthProvider {
public:
    std::string Name() const override { return "GooglePlayGames"; }
    Task<> InitAsync() override;
    Task<std::shared_ptr<LoginAttemptResult>> LoginAsync(CombinedInfoRequest requestParams) override;
    /// A games account that belongs to another player is not taken over.
    Task<LinkAttemptResult> LinkAsync() override;
    bool IsAlreadyLinked(const HostedAccountInfo& accountInfo) const override;
    bool IsAuthenticated() const override;
    Task<bool> ManualAuthenticationAsync() override;
    bool IsAvailable() const override { return true; }
    /// Empty when the platform gives none.
    static Task<std::string> GetServerAuthenticationCode();
};

} // namespace pitfold
