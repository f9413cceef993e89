#pragma once

#include "game/save/IGameState.h"
#include "game/save/migration/SaveMigrations.h"

namespace pitfold {

/// Moves a member, by the name that it is saved under, from one state to another.
class FieldMoveRule : public ISaveMigrationRule {
public:
    using Transform = std::function<Json(Json)>;

    FieldMoveRule(std::string versionAdded, StateType sourceStateType, std::string sourceMemberName,
                  StateType destinationStateType, std::string destinationMemberName, bool clearSourceAfterMove,
                  Transform transform = {});

    const std::string& VersionAdded() const override { return _versionAdded; }
    /// Whether both states are loaded and have their members. What is missing is logged.
    bool IsApplicable(const ISaveGame& saveGame) const;
    /// A source that is empty, or as a new player has it, never replaces a value in the destination.
    Task<> ApplyAsync(ISaveGame& saveGame) override;

private:
    std::string _versionAdded;
    StateType _sourceStateType;
    std::string _sourceMemberName;
    StateType _destStateType;
    std::string _destMemberName;
    bool _clearSourceAfterMove;
    Transform _transform;
};

} // namespace pitfold
