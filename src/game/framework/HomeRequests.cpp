/*
 * Passes a request on only while the home visit lasts, and otherwise logs and ends normally, so
 * that the caller sees no error.
 */
#include "game/framework/HomeRequests.h"

#include "game/config/IGameManager.h"
#include "game/framework/IPopupManager.h"

namespace pitfold {

bool HomeRequests::IsHomeOver() {
    // With no game manager the answer is false; the requests then depend on their own manager's
    // null check.
    IGameManager* const game = IGameManager::Instance();
    return game && (game->IsLeaving() || game->IsBeingDestroyed());
}

Task<> HomeRequests::Popup(AutoPopupRequest request) {
    // Kept for the whole request, which a shutdown meanwhile must not pull from under it.
    const std::shared_ptr<IPopupManager> manager = IPopupManager::Instance;
    if (!manager || IsHomeOver()) {
        Log::Info("[Home Animation] {} is not asked for: the home visit is over.", request.Entry().ToString());
        co_return;
    }
    co_await manager->RegisterRequest(std::move(request));
}

Task<> HomeRequests::Tutorial(IHomeTutorialManager::Request tutorial) {
    // A copy, so that `Destroy` cannot free the manager while the request is still awaited.
    const std::shared_ptr<IHomeTutorialManager> manager = IHomeTutorialManager::Instance;
    if (!manager || IsHomeOver()) {
        Log::Info("[Home Animation] A tutorial is not asked for: the home visit is over.");
        co_return;
    }
    co_await manager->RegisterRequest(std::move(tutorial));
}

} // namespace pitfold
