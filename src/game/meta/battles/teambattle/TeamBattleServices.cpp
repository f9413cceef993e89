/*
 * Hands out the backend client's shared instance by reference, with no null check.
 */
#include "game/meta/battles/teambattle/TeamBattleServices.h"

#include "game/backend/BackendService.h"

namespace pitfold {

const Ref<BackendService>& TeamBattleServices::GameBackend() {
    return BackendService::Instance;
}

} // namespace pitfold
