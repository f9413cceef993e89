#pragma once

#include "core/async/Task.h"
#include "core/time/DateTime.h"
#include "game/config/tunables/FeatureId.h"
#include "game/registry/FeatureLifetime.h"

namespace pitfold {

class IFeatureItems;
struct Notification;
struct StateType;
enum class SetTeamDataMode;

/// What `MetaFeatureManager` needs of every feature. The manager ends its lifetime when the game scene goes.
class IManagedFeature : public FeatureLifetime {
public:
    virtual ~IManagedFeature() = default;

    /// A legacy feature has a `LegacyFeatureId`, a template feature a `FeatureId`.
    virtual std::variant<FeatureId, LegacyFeatureId> Id() const = 0;
    bool IsLegacy() const { return std::holds_alternative<LegacyFeatureId>(Id()); }
    std::string Name() const {
        return std::visit([](auto id) { return EnumName(id); }, Id());
    }

    /// Of one group, only one feature runs at a time; 0 is no group.
    virtual int FeatureGroupId() const = 0;
    /// Of the current event.
    virtual DateTime StartDate() const = 0;
    virtual bool HasPendingRewards() const = 0;

    virtual Task<> PreInitializeAsync() = 0;
    /// Asked between the two stages: whether it takes part in this run.
    virtual bool ShouldBeInitialized() const = 0;
    virtual Task<> InitializeAsync() = 0;
};

/// A feature that is built on the feature template. Callers skip one that is not initialised.
class IMetaFeatureController : public IManagedFeature {
public:
    virtual bool IsEnabled() const = 0;
    virtual bool IsInitialized() const = 0;
    /// Null for a feature that puts nothing into levels.
    virtual std::shared_ptr<IFeatureItems> ItemHandler() const = 0;

    virtual Task<> OnHomeScreenRefreshAsync(bool forced) = 0;
    virtual Task<> CheckScreensToOpenAsync() = 0;
    virtual Task<> OnPlayerSetTeamData(SetTeamDataMode mode) = 0;

    virtual Task<> LoadOrCreateStateAsync() = 0;
    virtual StateType GetStateType() const = 0;

    /// Its key in the backend's player data: "teamBattle".
    virtual std::string BackendIdentifier() const = 0;
    virtual std::string GetBackendSnapshot() const = 0;
    virtual void RestoreFromBackend(const std::string& data) = 0;
    /// An object, or null.
    virtual Json GetBackendScore() const = 0;

    /// The feature's local notifications, as of now.
    virtual std::vector<Notification> ScheduleNotifications() = 0;
};

} // namespace pitfold
