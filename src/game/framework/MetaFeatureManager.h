#pragma once

#include "game/framework/IManagedFeature.h"
#include "game/registry/IFeatureManager.h"

namespace pitfold {

/// Owns the live features for one run of the game scene: it makes one of each registered feature that has a factory,
/// decides which of them take part, initialises those in two stages, and relays the home screen's and the backend's
/// hooks to them. It catches nothing.
class MetaFeatureManager final : public Service, public IFeatureManager {
public:
    using FeatureList = std::vector<std::shared_ptr<IManagedFeature>>;

    /// Null until `GetOrCreate`, and after `Dispose`.
    static inline std::shared_ptr<MetaFeatureManager> Instance;
    static MetaFeatureManager& GetOrCreate();

    MetaFeatureManager();

    Task<> LoadOrCreateStatesAsync() override;
    /// Waits for the remote configuration and for `RestoreBackendData`.
    Task<> Initialize();
    void Dispose();

    /// Those that take part, which is only settled once `Initialize` has ended.
    std::vector<std::shared_ptr<IMetaFeatureController>> Features() const;
    FeatureList LegacyFeatures() const;
    std::vector<StateType> GetStandaloneStateTypes() const override;
    std::vector<std::shared_ptr<IFeatureItems>> ItemHandlers() const override;

    Task<> OnHomeScreenEnterAsync();
    Task<> CheckScreensToOpenAsync();
    void OnPlayerSetTeamData(SetTeamDataMode mode) override;

    void RegisterStateChangeForBackend(FeatureId featureId) { _pendingFeaturesForBackendSync.insert(featureId); }
    void PrepareBackendData(PlayerData& data) override;
    void AddBackendScores(Json& arguments) const override;

private:
    std::vector<std::shared_ptr<FeatureLifetime>> TakingPart() const override;
    void RegisterEnabledFeatures();
    void ApplyRestoredStates();
    FeatureList Registered(bool legacy) const;
    Task<> PreInitialize(FeatureList features);
    void ApplyFeatureGrouping();

    FeatureList _features;
    FeatureList _registered;
    std::set<FeatureId> _pendingFeaturesForBackendSync;
};

} // namespace pitfold
