#include "game/gameflow/proxies/UpdatePromptProxy.h"

#include "game/config/tunables/ABTestManager.h"

namespace pitfold {

std::string UpdatePromptProxy::Config() {
    return ABTestManager::Instance->UpdatePromptConfig();
}

} // namespace pitfold
