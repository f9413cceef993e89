#pragma once

#include "game/startup/pipeline/IInitStep.h"

namespace pitfold {

class IPlatformPreferences;
class IPlayerIdentity;

/// Finds out whose installation this is, so that the login reaches the same account as before. It looks wherever any
/// version of the game has kept the credential, newest place first.
class GetPlayerIdentityInitStep final : public IInitStep {
public:
    /// An empty token means "not found".
    struct IdentitySearchResult {
        bool Success() const { return !ConnectionId.empty(); }

        std::string ConnectionId;
        std::string PlayerId;
        std::optional<std::string> PlayerName;
        int Level = 0;
        int Coins = 0;
    };

    GetPlayerIdentityInitStep(std::shared_ptr<IPlayerIdentity> playerIdentity,
                              std::shared_ptr<IPlatformPreferences> platformPreferences)
        : _playerIdentity(std::move(playerIdentity)), _platformPreferences(std::move(platformPreferences)) {}

    std::string Name() const override { return "Get Player Identity"; }
    Task<> ExecuteAsync() override;

private:
    void ForgetImplausibleLocalValues();
    bool TryRetrieveIdentityFromSharedPrefs();
    Task<bool> TryRetrieveIdentityFromSaves();
    /// False, with nothing changed, for a search that found nothing.
    bool SetIdentity(const IdentitySearchResult& searchResult, const char* metricName);
    void Announce(std::string_view how);

    std::shared_ptr<IPlayerIdentity> _playerIdentity;
    std::shared_ptr<IPlatformPreferences> _platformPreferences;
};

} // namespace pitfold
