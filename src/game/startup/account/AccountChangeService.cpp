/*
 * Keeps the last player id in memory and in local preferences, so that a login can be compared
 * with it.
 */
#include "game/startup/account/AccountChangeService.h"

#include "game/save/identity/IPlayerIdentity.h"
#include "sdk/foundation/IPlatformPreferences.h"

namespace pitfold {

void AccountChangeService::Initialize() {
    if (_lastPlayerId.empty()) _lastPlayerId = _platformPreferences->GetLocal(LastPlayerIdKey).value_or("");
    if (!_lastPlayerId.empty()) return;
    // On a first run, or after a resolution cleared the id, the present identity becomes the
    // remembered account.
    _lastPlayerId = _playerIdentity->GetPlayerId();
    _platformPreferences->SetLocal(LastPlayerIdKey, _lastPlayerId);
}

void AccountChangeService::MarkResolution(bool chooseRemote) {
    ConflictResolvedWithRemote = chooseRemote;
    _platformPreferences->DeleteLocal(LastPlayerIdKey);
    _lastPlayerId.clear();
}

} // namespace pitfold
