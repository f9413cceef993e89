#pragma once

#include "core/async/Task.h"
#include "core/time/DateTime.h"

namespace pitfold {

class IPlayfabInventory;
class IPlayfabLoading;
class IPlayfabSocialEvents;
class IPlayfabTeam;
class PlayfabRewardsModule;
class PlayfabTeamEventModule;
struct BackendRequestFailureDetails;
struct ExecuteFunctionResult;

using FunctionSuccessCallback = std::function<void(const ExecuteFunctionResult&)>;
using FunctionFailureCallback = std::function<void(const BackendRequestFailureDetails&)>;
/// The player's data on the backend, every value as text.
using PlayerDataMap = OrderedMap<std::string, std::string>;

/// What the game asks of the backend manager without holding the component: its clock, cloud functions, the
/// once-a-second timer and the modules that callers only ask something. `PlayfabManager` is the one that answers; a
/// file that sets up or drives the modules includes that.
class IPlayfabManager {
public:
    virtual ~IPlayfabManager() = default;

    /// The running manager, or null while there is none.
    static IPlayfabManager* Instance();
    static bool HasInstance();

    /// The backend's time. These need no instance.
    static DateTime GetSecuredDateTime();
    static DateTime GetSecuredLocalDateTime();

    static bool IsLoggedInPlayfab();
    /// Queues a cloud function; `args` is an object or null. Without a login, or once the game is closing, `onFailure`
    /// runs before this returns, and a call still queued when the game begins to close fails then: none of them went.
    static void CallServer(std::string functionName, Json args, FunctionSuccessCallback onSuccess,
                           FunctionFailureCallback onFailure);
    /// The same for `owner`: once it has ended, the call still runs in its turn, but neither callback does.
    static void CallServer(Owner owner, std::string functionName, Json args, FunctionSuccessCallback onSuccess,
                           FunctionFailureCallback onFailure);

    /// Called at once, and then every second for as long as `owner` lives.
    virtual SubscriptionId RegisterTimerCallback(Owner owner, std::function<void(DateTime)> callback) = 0;
    virtual void UnregisterTimerCallback(SubscriptionId id) = 0;
    virtual void UnregisterTimerCallback(Owner owner) = 0;
    /// The player's data under these keys; nothing on any failure.
    virtual Task<std::optional<Json>> GetUserDataAsync(std::vector<std::string> keys) = 0;
    /// The backend has answered with its time: the launch is counted once.
    virtual void OnServerTimeResponse() = 0;
    /// Null when the team events are not served.
    virtual PlayfabTeamEventModule* TeamEvents() const = 0;
    /// The rewards that the backend holds for the player.
    virtual PlayfabRewardsModule* Rewards() const = 0;
    /// The uploads of the player's data; null when the manager has none.
    virtual IPlayfabInventory* Inventory() const = 0;
    /// Whether the player's data has come; null when the manager has no loading module.
    virtual IPlayfabLoading* Loading() const = 0;
    /// The features' competitions; empty when the manager has none.
    virtual Ref<IPlayfabSocialEvents> SocialEvents() const = 0;
    /// The player's team; empty when the manager has none.
    virtual Ref<IPlayfabTeam> Team() const = 0;
};

} // namespace pitfold
