/*
 * Runs the strike rush's countdown on the secured clock of `StrikeRushProxy`.
 */
#include "game/meta/strikerush/StrikeRushTimer.h"

#include "game/meta/strikerush/StrikeRushProxy.h"

namespace pitfold {

DateTime StrikeRushTimer::GetCurrentDateTime() const {
    return StrikeRushProxy::GetSecuredDateTime();
}

} // namespace pitfold
