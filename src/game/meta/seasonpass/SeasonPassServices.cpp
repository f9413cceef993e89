#include "game/meta/seasonpass/SeasonPassServices.h"

#include "game/backend/hosted/PlayfabChatModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/IPopupManager.h"
#include "game/gameflow/Bootstrapper.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIScreenManager.h"
#include "game/ui/widgets/buttons/FrameEventsBroadcaster.h"
#include "platform/store/IStore.h"

namespace pitfold {

const std::shared_ptr<ABTestManager>& SeasonPassServices::Tunables() {
    return ABTestManager::Instance;
}

Ref<Bootstrapper> SeasonPassServices::Boot() {
    return Bootstrapper::Instance();
}

Ref<FrameEventsBroadcaster> SeasonPassServices::FrameEvents() {
    return FrameEventsBroadcaster::Instance();
}

const std::shared_ptr<IGameResourcesManager>& SeasonPassServices::Resources() {
    return IGameResourcesManager::Instance;
}

const std::shared_ptr<IIAPCatalogService>& SeasonPassServices::Catalogue() {
    return IIAPCatalogService::Instance;
}

const std::shared_ptr<IStore>& SeasonPassServices::Store() {
    return IStore::Instance;
}

const std::shared_ptr<IPopupManager>& SeasonPassServices::Popups() {
    return IPopupManager::Instance;
}

IPlayfabManager* SeasonPassServices::Backend() {
    return IPlayfabManager::Instance();
}

Ref<PlayfabManager> SeasonPassServices::BackendComponent() {
    return PlayfabManager::Instance();
}

Ref<PlayfabChatModule> SeasonPassServices::Chat() {
    return PlayfabChatModule::Instance();
}

Ref<StateSyncService> SeasonPassServices::Sync() {
    return StateSyncService::Instance;
}

Ref<UIManager> SeasonPassServices::Screens() {
    return UIManager::Instance();
}

Ref<IUIService> SeasonPassServices::ScreenService() {
    return Ref<IUIService>(UIScreenManager::Instance());
}

} // namespace pitfold
