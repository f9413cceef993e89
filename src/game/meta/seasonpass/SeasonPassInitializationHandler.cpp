/*
 * Builds the controller when the proxy reports the pass available, and otherwise returns null.
 */
#include "game/meta/seasonpass/SeasonPassInitializationHandler.h"

#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"

namespace pitfold::SeasonPassInitializationHandler {

std::shared_ptr<SeasonPassController> Initialize(Ref<IUIService> uiService, Owner lifetime) {
    if (SeasonPassProxy::IsAvailable()) return std::make_shared<SeasonPassController>(uiService, lifetime);
    // A pass that is enabled but not available leaves the frame alone.
    if (!SeasonPassProxy::IsFeatureEnabled()) SeasonPassController::HandleGoldenFrameRemoval();
    return nullptr;
}

} // namespace pitfold::SeasonPassInitializationHandler
