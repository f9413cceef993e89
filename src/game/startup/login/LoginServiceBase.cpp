#include "game/startup/login/LoginServiceBase.h"

#include "game/startup/identity/IPlayerIdentity.h"
#include "game/startup/identity/PfdPlayerIdentifier.h"
#include "game/startup/login/LoginAttemptResult.h"

namespace pitfold {

bool LoginServiceBase::IsLoggedIn() const {
    return _lastLoginResult && _lastLoginResult->IsSuccess;
}

void LoginServiceBase::FinishLoginProcess(std::shared_ptr<LoginAttemptResult> result) {
    if (result->IsSuccess) {
        _playerIdentity->SetPlayerId(result->Result.PlayerId);
        PfdPlayerIdentifier::SetPlayerIdentifier(result->Result.PlayerId);
    }
    _lastLoginResult = std::move(result);
}

} // namespace pitfold
