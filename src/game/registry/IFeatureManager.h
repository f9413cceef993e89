#pragma once

#include "core/async/Task.h"
#include "core/data/OrderedMap.h"
#include "game/registry/FeatureLifetime.h"
#include "game/registry/StateType.h"

namespace pitfold {

class IFeatureItems;
class Json;
enum class SetTeamDataMode;

/// What the save, the backend and the level ask of the feature manager, which stands above them: the features that
/// take part in this game scene. `MetaFeatureManager` is the one, and says at start-up how it is reached.
class IFeatureManager {
public:
    using PlayerData = OrderedMap<std::string, std::string>;

    struct Hooks {
        std::function<IFeatureManager*()> current;
        std::function<IFeatureManager&()> getOrCreate;
    };

    /// The manager of this game scene, or null while there is none.
    static IFeatureManager* Current();
    /// The manager of this game scene, made if there is none yet.
    static IFeatureManager& GetOrCreate();
    /// For the manager to fill.
    static Hooks& Filled();

    /// Hands over the snapshots that the manager's next `Initialize` restores; empty when there are none.
    static void RestoreBackendData(PlayerData data) { _backendRestoredData = std::move(data); }

    /// Of every template feature, whether or not it takes part.
    virtual Task<> LoadOrCreateStatesAsync() = 0;
    /// Those of the template features that take part, each kept in a file of its own.
    virtual std::vector<StateType> GetStandaloneStateTypes() const = 0;
    virtual void OnPlayerSetTeamData(SetTeamDataMode mode) = 0;
    /// Adds the snapshots of the features that have changed since the last call.
    virtual void PrepareBackendData(PlayerData& data) = 0;
    virtual void AddBackendScores(Json& arguments) const = 0;
    /// Of the initialised template features, those that put items into levels, in the order that they are asked.
    virtual std::vector<std::shared_ptr<IFeatureItems>> ItemHandlers() const = 0;

    /// The first of that type, template or legacy; null when none takes part.
    template <class T>
    std::shared_ptr<T> GetFeature() const {
        for (const std::shared_ptr<FeatureLifetime>& feature : TakingPart())
            if (auto found = std::dynamic_pointer_cast<T>(feature)) return found;
        return nullptr;
    }

protected:
    ~IFeatureManager() = default;

    /// Every feature that takes part, template or legacy.
    virtual std::vector<std::shared_ptr<FeatureLifetime>> TakingPart() const = 0;

    static inline std::optional<PlayerData> _backendRestoredData;
};

} // namespace pitfold
