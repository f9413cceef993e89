#pragma once

#include <memory>

#include "core/object/Ref.h"

namespace pitfold {

class ABTestManager;
class Bootstrapper;
class FrameEventsBroadcaster;
class IGameResourcesManager;
class IIAPCatalogService;
class IPlayfabManager;
class IPopupManager;
class IStore;
class IUIService;
class PlayfabChatModule;
class PlayfabManager;
class StateSyncService;
class UIManager;

/// Where the season pass finds each service it uses. Most of them live in the game scene, or come after the pass is
/// set up, or change with the scene, so each is looked up when asked and never kept; every getter may answer null.
struct SeasonPassServices {
    static const std::shared_ptr<ABTestManager>& Tunables();
    static Ref<Bootstrapper> Boot();
    static Ref<FrameEventsBroadcaster> FrameEvents();
    static const std::shared_ptr<IGameResourcesManager>& Resources();
    static const std::shared_ptr<IIAPCatalogService>& Catalogue();
    static const std::shared_ptr<IStore>& Store();
    static const std::shared_ptr<IPopupManager>& Popups();
    static IPlayfabManager* Backend();
    /// The backend's component itself, for the pieces that hang on it such as the chat's listener of the pass.
    static Ref<PlayfabManager> BackendComponent();
    static Ref<PlayfabChatModule> Chat();
    static Ref<StateSyncService> Sync();
    static Ref<UIManager> Screens();
    static Ref<IUIService> ScreenService();
};

} // namespace pitfold
