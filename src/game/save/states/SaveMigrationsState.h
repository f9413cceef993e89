#pragma once

#include "game/save/IGameState.h"

namespace pitfold {

/// The version up to which this save has been migrated.
class SaveMigrationsState : public IGameState {
public:
    std::string_view ServerStateKey() const override { return "SaveMigrations"; }
    std::string_view LegacyNamespace() const override { return "Tarvo.Pitfold.States"; }
    void Describe(Fields& fields) override;

    /// Empty before the first run.
    std::string AppliedMigrationsVersion;
};

} // namespace pitfold
