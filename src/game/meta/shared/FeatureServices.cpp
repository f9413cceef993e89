/*
 * Forwards each getter to a static accessor or static field of the service's own class and keeps
 * nothing here, so a service that was replaced is seen at the next call. Getters that return a
 * reference hand out the owner's pointer itself, and those that return a raw pointer give the
 * caller no share in the service's lifetime. The `Has...` checks and the time and connectivity
 * questions need no service pointer from the caller. The header only declares the service types,
 * so code that calls into a service includes that service's own header as well.
 */
#include "game/meta/shared/FeatureServices.h"

#include "game/backend/ConnectivityManager.h"
#include "game/backend/IConnectivityManager.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/config/IGameManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/IPopupManager.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/gameflow/Bootstrapper.h"
#include "game/gameflow/GameManager.h"
#include "game/gameflow/SessionStart.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/badges/UIBannerManager.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/util/ITime.h"
#include "platform/store/IStore.h"
#include "sdk/foundation/INetworkInformation.h"

namespace pitfold {

const std::shared_ptr<ABTestManager>& FeatureServices::Tunables() {
    return ABTestManager::Instance;
}

Ref<AlertMessage> FeatureServices::Alerts() {
    return AlertMessage::Instance();
}

Ref<Bootstrapper> FeatureServices::Boot() {
    return Bootstrapper::Instance();
}

// The interface here and the component in the next getter come from separate accessors, so test
// for null the pointer that is going to be used, not the other one.
IPlayfabManager* FeatureServices::Backend() {
    return IPlayfabManager::Instance();
}

Ref<PlayfabManager> FeatureServices::BackendComponent() {
    return PlayfabManager::Instance();
}

IConnectivityManager* FeatureServices::Connectivity() {
    return IConnectivityManager::Instance();
}

Ref<ConnectivityManager> FeatureServices::ConnectivityComponent() {
    return ConnectivityManager::Instance();
}

const std::shared_ptr<IIAPCatalogService>& FeatureServices::Catalogue() {
    return IIAPCatalogService::Instance;
}

const std::shared_ptr<MetaFeatureManager>& FeatureServices::Features() {
    return MetaFeatureManager::Instance;
}

IGameManager* FeatureServices::Game() {
    return IGameManager::Instance();
}

Ref<GameManager> FeatureServices::GameComponent() {
    return GameManager::Instance();
}

Ref<LevelManager> FeatureServices::Levels() {
    return LevelManager::Instance();
}

const std::shared_ptr<IPopupManager>& FeatureServices::Popups() {
    return IPopupManager::Instance;
}

// The raw pointer taken with `get()` keeps nothing alive: use it at once and ask again next time
// instead of storing it.
IProgressionService* FeatureServices::Progression() {
    return ProgressionService::Instance().get();
}

const std::shared_ptr<IGameResourcesManager>& FeatureServices::Resources() {
    return IGameResourcesManager::Instance;
}

const std::shared_ptr<ISaveGame>& FeatureServices::Save() {
    return PfdSaveGame::Instance;
}

Ref<UIBannerManager> FeatureServices::Banners() {
    return UIBannerManager::Instance();
}

Ref<UIManager> FeatureServices::Screens() {
    return UIManager::Instance();
}

SessionStart* FeatureServices::Session() {
    return SessionStart::Instance();
}

const std::shared_ptr<IStore>& FeatureServices::Store() {
    return IStore::Instance;
}

const Ref<StateSyncService>& FeatureServices::Sync() {
    return StateSyncService::Instance;
}

bool FeatureServices::HasScreens() {
    return UIManager::HasInstance();
}

bool FeatureServices::HasBanners() {
    return UIBannerManager::HasInstance();
}

// This asks `GameManager`, the class behind `GameComponent()`, and not the interface behind
// `Game()`.
bool FeatureServices::HasGame() {
    return GameManager::HasInstance();
}

bool FeatureServices::HasBackend() {
    return IPlayfabManager::HasInstance();
}

// Whoever holds on to the reference follows a swap of the clock, while whoever copies the pointer
// goes on reading the old one.
const std::shared_ptr<ITime>& FeatureServices::Clock() {
    return ITime::Default;
}

// Compare this with UTC moments only, and `ServerLocalTime()` with local ones. On a device at
// UTC+2, 12:00 here is 14:00 there, so mixing them would move the edge of a window by two hours.
DateTime FeatureServices::ServerTime() {
    return IPlayfabManager::GetSecuredDateTime();
}

DateTime FeatureServices::ServerLocalTime() {
    return IPlayfabManager::GetSecuredLocalDateTime();
}

const std::shared_ptr<IPlayerIdentity>& FeatureServices::Identity() {
    return IPlayerIdentity::Default;
}

bool FeatureServices::IsOnline() {
    return IConnectivityManager::IsOnline();
}

// Returned by value, so the caller shares ownership for as long as it keeps the result.
std::shared_ptr<INetworkInformation> FeatureServices::Network() {
    return INetworkInformation::Default();
}

bool FeatureServices::AwaitsTheServicesCopy(std::string_view stateKey) {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    // Without a player state there is nothing to ask, and the answer is false: a caller then goes
    // on as if no copy were awaited.
    return player && player->AwaitsServicesCopySince(stateKey);
}

} // namespace pitfold
