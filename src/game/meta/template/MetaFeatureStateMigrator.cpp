/*
 * Finds a state stored under an old type, loads or creates the one that replaces it, and deletes
 * the old one as a separate step.
 */
#include "game/meta/template/MetaFeatureStateMigrator.h"

#include "game/meta/template/MetaFeatureServices.h"
#include "game/save/ISaveGame.h"

namespace pitfold {

bool MetaFeatureStoredStateMigrator::ShouldMigrate() const {
    return GetOldState() != nullptr;
}

// Without a save there is no old state, so `ShouldMigrate` answers false.
std::shared_ptr<IGameState> MetaFeatureStoredStateMigrator::GetOldState() const {
    const auto& save = MetaFeatureServices::Save();
    return save ? save->Get(_old) : nullptr;
}

Task<std::shared_ptr<IGameState>> MetaFeatureStoredStateMigrator::GetNewStateAsync() {
    const auto save = Require(MetaFeatureServices::Save(), "the save");
    co_await save->LoadOrCreateNewAsync(_new);
    co_return save->Get(_new);
}

void MetaFeatureStoredStateMigrator::DeleteOldState() {
    Require(MetaFeatureServices::Save(), "the save")->Delete(_old);
}

} // namespace pitfold
