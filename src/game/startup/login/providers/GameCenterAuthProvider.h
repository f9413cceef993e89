#pragma once

#include "game/backend/login/IAuthProvider.h"

namespace pitfold {

/// The platform's signed statement of who the player is.
struct GameCenterServerSignature {
    std::string ToString() const;

    std::string TeamPlayerID;
    std::string Signature;
    std::string Salt;
    std::string PublicKeyURL;
    uint64_t Timestamp = 0;
};

/// Identifies the player by a signature, on the platform that can make one. Here it is never available; a port
/// overrides the four questions that go to the platform.
class GameCenterAuthProvider : public Service, public IAuthProvider {
public:
    std::string Name() const override { return "GameCenter"; }
    Task<> InitAsync() override { return {}; }
    Task<std::shared_ptr<LoginAttemptResult>> LoginAsync(CombinedInfoRequest requestParams) override;
    Task<LinkAttemptResult> LinkAsync() override;
    bool IsAlreadyLinked(const HostedAccountInfo& accountInfo) const override;
    Task<bool> ManualAuthenticationAsync() override { return Task<bool>::Completed(true); }

    bool IsAuthenticated() const override { return false; }
    bool IsAvailable() const override { return false; }
    virtual std::string GetPlayerId() const { return {}; }
    virtual Task<std::optional<GameCenterServerSignature>> GenerateSignature() { co_return std::nullopt; }

private:
    Task<std::optional<GameCenterProof>> GetProof();
};

} // namespace pitfold
