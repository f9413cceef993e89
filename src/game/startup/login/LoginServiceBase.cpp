/*
 * Keeps the state that both login services share: the last result, and the player id that outlives
 * it. FinishLoginProcess writes both, and PlayerWithSave later reads the id to decide whether an
 * account can be made again.
 */
#include "game/startup/login/LoginServiceBase.h"

#include "core/io/Files.h"
#include "game/backend/login/LoginAttemptResult.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/MultiFileHandler.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/identity/PfdPlayerIdentifier.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

bool LoginServiceBase::IsLoggedIn() const {
    return _lastLoginResult && _lastLoginResult->IsSuccess;
}

// A failure replaces the last result but leaves the stored player id alone, so PlayerWithSave can
// still find the earlier player.
void LoginServiceBase::FinishLoginProcess(std::shared_ptr<LoginAttemptResult> result) {
    if (result->IsSuccess) {
        _playerIdentity->SetPlayerId(result->Result.PlayerId);
        PfdPlayerIdentifier::SetPlayerIdentifier(result->Result.PlayerId);
    }
    _lastLoginResult = std::move(result);
}

std::string LoginServiceBase::PlayerWithSave() const {
    const std::string player = _playerIdentity->GetPlayerId();
    if (player.empty()) return {};
    // The file name is derived from the type's name, so renaming PlayerState would make existing
    // saves look absent here.
    const std::string file = TypeName(typeid(PlayerState)) + MultiFileHandler::SaveFileExtension;
    return Files::Exists(PfdSaveGame::PlayerFolder(player) / file) ? player : std::string();
}

} // namespace pitfold
