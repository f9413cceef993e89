#pragma once

#include "core/async/Task.h"
#include "game/save/IGameState.h"

namespace pitfold {

class MetaFeatureState;

/// Carries a feature's data over from a state class of an older design, once, before its model is built.
class MetaFeatureStateMigrator {
public:
    struct Outcome {
        bool Success = false;
        std::string Reason;
    };

    virtual ~MetaFeatureStateMigrator() = default;
    /// Whether there is old data to carry over.
    virtual bool ShouldMigrate() const = 0;
    virtual Task<Outcome> TryMigrateAsync(std::shared_ptr<MetaFeatureState> targetState) = 0;
};

/// A migrator between two states of the store. The conversion itself is the feature's, and so is deleting the old
/// state: until it does, the migration is tried again at every start.
class MetaFeatureStoredStateMigrator : public MetaFeatureStateMigrator {
public:
    MetaFeatureStoredStateMigrator(StateType oldState, StateType newState) : _old(oldState), _new(newState) {}

    bool ShouldMigrate() const override;

protected:
    virtual std::shared_ptr<IGameState> GetOldState() const;
    virtual Task<std::shared_ptr<IGameState>> GetNewStateAsync();
    virtual void DeleteOldState();

private:
    StateType _old;
    StateType _new;
};

} // namespace pitfold
