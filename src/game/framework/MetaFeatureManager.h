#pragma once

#include "game/framework/IManagedFeature.h"

namespace pitfold {

/// Owns the live features for one run of the game scene: it makes one of each registered feature that has a factory,
/// decides which of them take part, initialises those in two stages, and relays the home screen's and the backend's
/// hooks to them. It catches nothing.
class MetaFeatureManager final : public Service {
public:
    using PlayerData = OrderedMap<std::string, std::string>;
    using FeatureList = std::vector<std::shared_ptr<IManagedFeature>>;

    /// Null until `GetOrCreate`, and after `Dispose`.
    static inline std::shared_ptr<MetaFeatureManager> Instance;
    static MetaFeatureManager& GetOrCreate();

    MetaFeatureManager();

    /// Of every template feature, whether or not it takes part.
    Task<> LoadOrCreateStatesAsync();
    /// Waits for the remote configuration and for `RestoreBackendData`.
    Task<> Initialize();
    void Dispose();

    /// Those that take part, which is only settled once `Initialize` has ended.
    std::vector<std::shared_ptr<IMetaFeatureController>> Features() const;
    FeatureList LegacyFeatures() const;
    /// The first of that type, template or legacy; null when none takes part.
    template <class T>
    std::shared_ptr<T> GetFeature() const {
        for (const auto& feature : _registered)
            if (auto found = std::dynamic_pointer_cast<T>(feature)) return found;
        return nullptr;
    }
    std::vector<StateType> GetStandaloneStateTypes() const;

    Task<> OnHomeScreenEnterAsync();
    Task<> CheckScreensToOpenAsync();
    void OnPlayerSetTeamData(SetTeamDataMode mode);

    void RegisterStateChangeForBackend(FeatureId featureId) { _pendingFeaturesForBackendSync.insert(featureId); }
    /// Adds the snapshots of the features that have changed since the last call.
    void PrepareBackendData(PlayerData& data);
    void AddBackendScores(Json& arguments) const;
    /// Hands over the snapshots that the next `Initialize` restores; empty when there are none.
    static void RestoreBackendData(PlayerData data) { _backendRestoredData = std::move(data); }

private:
    void RegisterEnabledFeatures();
    void ApplyRestoredStates();
    FeatureList Registered(bool legacy) const;
    Task<> PreInitialize(FeatureList features);
    void ApplyFeatureGrouping();

    static inline std::optional<PlayerData> _backendRestoredData;

    FeatureList _features;
    FeatureList _registered;
    std::set<FeatureId> _pendingFeaturesForBackendSync;
};

} // namespace pitfold
