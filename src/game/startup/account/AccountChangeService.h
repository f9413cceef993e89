#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pitfold {

class IPlatformPreferences;
class IPlayerIdentity;

/// Remembers which account this installation played with, and what the player chose when a login led to another.
class AccountChangeService {
public:
    static constexpr const char* LastPlayerIdKey = "LastPlayerId";

    AccountChangeService(std::shared_ptr<IPlayerIdentity> playerIdentity,
                         std::shared_ptr<IPlatformPreferences> platformPreferences)
        : _playerIdentity(std::move(playerIdentity)), _platformPreferences(std::move(platformPreferences)) {}

    /// Before any login of this start-up.
    void Initialize();
    bool HasPlayFabAccountChanged(const std::string& id) const { return !_lastPlayerId.empty() && _lastPlayerId != id; }
    const std::string& GetLastUsedId() const { return _lastPlayerId; }
    void NotifyAccountChangeInSession() { HasAccountChangedInCurrentSession = true; }
    /// Records the choice and forgets the earlier account. Until then the question comes back at every start.
    void MarkResolution(bool chooseRemote);

    bool HasAccountChangedInCurrentSession = false;
    /// Nothing until the player has chosen.
    std::optional<bool> ConflictResolvedWithRemote;

private:
    std::shared_ptr<IPlayerIdentity> _playerIdentity;
    std::shared_ptr<IPlatformPreferences> _platformPreferences;
    std::string _lastPlayerId;
};

} // namespace pitfold
