#pragma once

#include <memory>
#include <string_view>

#include "core/object/Ref.h"

namespace pitfold {

class ABTestManager;
class AlertMessage;
class Bootstrapper;
class ConnectivityManager;
class DateTime;
class GameManager;
class IConnectivityManager;
class IGameManager;
class IGameResourcesManager;
class IIAPCatalogService;
class INetworkInformation;
class IPlayerIdentity;
class IPlayfabManager;
class IPopupManager;
class IProgressionService;
class ISaveGame;
class IStore;
class ITime;
class LevelManager;
class MetaFeatureManager;
class PlayfabManager;
class SessionStart;
class StateSyncService;
class UIBannerManager;
class UIManager;

/// The services that several features use. A feature reads them through a struct of its own folder that derives
/// from this one, such as `SeasonPassServices`, and adds there what only it uses, so that each feature looks its
/// services up in one place. Many of them live in the game scene, come after the feature is set up or change with
/// the scene, so each is looked up when asked and never kept; every getter may answer null.
struct FeatureServices {
    static const std::shared_ptr<ABTestManager>& Tunables();
    static Ref<AlertMessage> Alerts();
    static Ref<Bootstrapper> Boot();
    static IPlayfabManager* Backend();
    /// The backend's component itself, for what only the component offers, such as its modules.
    static Ref<PlayfabManager> BackendComponent();
    static IConnectivityManager* Connectivity();
    /// The connectivity component itself, for its events.
    static Ref<ConnectivityManager> ConnectivityComponent();
    static const std::shared_ptr<IIAPCatalogService>& Catalogue();
    static const std::shared_ptr<MetaFeatureManager>& Features();
    static IGameManager* Game();
    /// The game manager's component itself, for what only the component offers.
    static Ref<GameManager> GameComponent();
    static Ref<LevelManager> Levels();
    static const std::shared_ptr<IPopupManager>& Popups();
    static IProgressionService* Progression();
    static const std::shared_ptr<IGameResourcesManager>& Resources();
    static const std::shared_ptr<ISaveGame>& Save();
    static Ref<UIBannerManager> Banners();
    static Ref<UIManager> Screens();
    static SessionStart* Session();
    static const std::shared_ptr<IStore>& Store();
    static const Ref<StateSyncService>& Sync();

    /// Whether the screens, the banners and the game manager are up yet. These never search the scene, whereas
    /// `Screens()`, `Banners()` and `GameComponent()` search it for as long as there is none.
    static bool HasScreens();
    static bool HasBanners();
    static bool HasGame();
    /// Whether the backend's manager is up yet: the same answer as asking `Backend()` for null.
    static bool HasBackend();

    /// The clock that events, timers and cooldowns go by. It may be swapped for another at any time, so the field
    /// itself is handed out, and whoever asks again sees the new one.
    static const std::shared_ptr<ITime>& Clock();
    /// The backend's time, in UTC and in the device's zone, which every event window goes by. They need no backend
    /// manager.
    static DateTime ServerTime();
    static DateTime ServerLocalTime();
    /// Who plays on this installation; null until the start-up has read it.
    static const std::shared_ptr<IPlayerIdentity>& Identity();
    /// Whether the connectivity manager is up and sees the services; false while there is none.
    static bool IsOnline();
    /// Whether the device has any network at all. Never null.
    static std::shared_ptr<INetworkInformation> Network();
    /// Whether the synced state of that key was lost from its file and waits for the services' copy: the state that
    /// stands in knows nothing of what was paid in it, so a feature that has no way to fold what is paid there into
    /// the copy offers nothing until the copy comes.
    static bool AwaitsTheServicesCopy(std::string_view stateKey);
};

} // namespace pitfold
