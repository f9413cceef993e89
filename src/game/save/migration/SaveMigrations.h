#pragma once

#include "core/async/Task.h"

namespace pitfold {

class ISaveGame;

/// A change that saves from before some version need.
class ISaveMigrationRule {
public:
    virtual ~ISaveMigrationRule() = default;
    virtual const std::string& VersionAdded() const = 0;
    virtual Task<> ApplyAsync(ISaveGame& saveGame) = 0;
};

namespace SaveMigrations {

std::vector<std::shared_ptr<ISaveMigrationRule>> Rules();
/// Throws if either text is not a version.
bool IsVersionGreaterOrEqual(std::string_view first, std::string_view second);
/// Applies the rules that this save has not had yet, and records `applicationVersion` in it, failures or not.
Task<> Run(std::shared_ptr<ISaveGame> saveGame, std::string applicationVersion);

} // namespace SaveMigrations
} // namespace pitfold
