#pragma once

#include "game/framework/IHomeTutorialManager.h"
#include "game/framework/popups/AutoPopupRequest.h"

namespace pitfold {

/// How a feature asks for an automatic popup or a home tutorial. A hard reload shuts the application down, and the two
/// managers with it, while the old game scene is still there under the new one's loading view, and there are none
/// again until the next game scene boots. A check of the old home that is still under way then, as when a popup that
/// it waited on goes with its scene, asks for nothing: the home visit that it belonged to is over.
class HomeRequests {
public:
    /// Ends as the pop-up manager's request does.
    static Task<> Popup(AutoPopupRequest request);
    /// Ends as the tutorial manager's request does.
    static Task<> Tutorial(IHomeTutorialManager::Request tutorial);
    /// Whether the game scene is being left or taken down, so that its home takes no more requests.
    static bool IsHomeOver();
};

} // namespace pitfold
