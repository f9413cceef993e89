/*
 * Appends each call to a queue and, at the 51st, drops the oldest, so that 50 remain.
 */
#include "game/backend/hosted/PlayfabDebugModule.h"

namespace pitfold {

REGISTER_TYPE(PlayfabDebugModule);

void PlayfabDebugModule::AddRequestCall(int index, std::string name, Json args) {
    _requests.push_back({index, std::move(name), std::move(args)});
    if (_requests.size() > MaxRequests) _requests.pop_front();
}

} // namespace pitfold
