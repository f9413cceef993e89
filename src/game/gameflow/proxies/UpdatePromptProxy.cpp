/*
 * Reads the text through the A/B test manager on every call, so that instance must exist first.
 */
#include "game/gameflow/proxies/UpdatePromptProxy.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/GameFlowTunables.h"

namespace pitfold {

std::string UpdatePromptProxy::Config() {
    return GameFlowTunables::UpdatePromptConfig(*ABTestManager::Instance);
}

} // namespace pitfold
