#include "game/meta/template/MetaFeatureStateMigrator.h"

#include "game/save/PfdSaveGame.h"

namespace pitfold {

bool MetaFeatureStoredStateMigrator::ShouldMigrate() const {
    return GetOldState() != nullptr;
}

std::shared_ptr<IGameState> MetaFeatureStoredStateMigrator::GetOldState() const {
    return PfdSaveGame::Instance ? PfdSaveGame::Instance->Get(_old) : nullptr;
}

Task<std::shared_ptr<IGameState>> MetaFeatureStoredStateMigrator::GetNewStateAsync() {
    const auto save = Require(PfdSaveGame::Instance, "the save");
    co_await save->LoadOrCreateNewAsync(_new);
    co_return save->Get(_new);
}

void MetaFeatureStoredStateMigrator::DeleteOldState() {
    Require(PfdSaveGame::Instance, "the save")->Delete(_old);
}

} // namespace pitfold
