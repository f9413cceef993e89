/*
 * Blacklists `DebugState` by its exact type, so a class derived from it is not covered.
 */
#include "game/save/store/IStatesBlacklist.h"

#include "game/save/states/DebugState.h"

namespace pitfold {

bool PfdStatesBlacklist::IsStateBlacklisted(const std::type_info& type) const {
    return type == typeid(DebugState);
}

} // namespace pitfold
