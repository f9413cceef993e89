/*
 * Counts the team-battle items picked up in a level and warns the player of losing them. The item
 * handler, the end-of-level view model and both warning widgets work from one number,
 * ItemsCollectedDuringLevel in the battle state: pickups raise it, and the widgets read it through
 * the view model. TeamBattleLogicService clears it when a level starts or fails and adds it to the
 * battle's total when progress is made.
 */
#include "game/meta/battles/teambattle/TeamBattleItems.h"

#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/meta/battles/teambattle/TeamBattleServices.h"
#include "game/progression/LevelData.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {

REGISTER_TYPE(UITeamBattleLossWarningPopup);
REGISTER_TYPE(UITeamBattleLossWarningInfoItem);

// The base is built before _model, so it must get a copy of the pointer; moving it there would
// leave _model empty.
TeamBattleItemHandler::TeamBattleItemHandler(std::shared_ptr<MetaFeatureAssetProvider> assetProvider,
                                             std::shared_ptr<TeamBattleModel> model)
    : MetaFeatureItemHandler(std::move(assetProvider), model), _model(std::move(model)) {}

int TeamBattleItemHandler::CurrentCollectedItems() const {
    return _model->BattleState().ItemsCollectedDuringLevel;
}

int TeamBattleItemHandler::ItemsAmountPerLevel() const {
    const Ref<LevelManager> level = TeamBattleServices::Levels();
    // Outside a level there is no difficulty to look up, so the amount is 0.
    if (!level || !level->CurrentLevel) return 0;
    return _model->BattleConfig().GetItemsAmountPerLevel(level->CurrentLevel->Difficulty());
}

// Beyond the base's own conditions, this needs a current event, a player whose items count and a
// team with an id. CanMyPlayerContribute comes from the last successful fetch.
bool TeamBattleItemHandler::ShouldSpawnItems(int availableItems) const {
    const TeamBattleState& state = _model->BattleState();
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    return MetaFeatureItemHandler::ShouldSpawnItems(availableItems) && !state.CurrentEventId.empty() &&
           state.CanMyPlayerContribute && team && !team->TeamID.empty();
}

void TeamBattleItemHandler::OnItemPickup(Ref<FallingItem>) {
    ++_model->BattleState().ItemsCollectedDuringLevel;
}

TeamBattleEndOfLevelViewModel::TeamBattleEndOfLevelViewModel(std::shared_ptr<TeamBattleModel> model)
    : MetaFeatureEndOfLevelViewModel(model), _model(std::move(model)) {}

int TeamBattleEndOfLevelViewModel::ItemsAmount() const {
    return _model->BattleState().ItemsCollectedDuringLevel;
}

void UITeamBattleLossWarningPopup::Describe(Fields& fields) {
    UIMetaFeatureLossWarningPopup::Describe(fields);
    fields("_progressionText", _progressionText);
}

void UITeamBattleLossWarningPopup::OnOpening() {
    UIMetaFeatureLossWarningPopup::OnOpening();
    // With another kind of view model, or no label bound, the text stays as it was.
    if (const auto battle = std::dynamic_pointer_cast<TeamBattleEndOfLevelViewModel>(ViewModel); battle && _progressionText)
        _progressionText->SetText(std::to_string(battle->ItemsAmount()));
}

bool UITeamBattleLossWarningInfoItem::ShouldShowLossInfoInQuitScreen() const {
    const auto battle = std::dynamic_pointer_cast<TeamBattleEndOfLevelViewModel>(ViewModel);
    return battle && battle->IsActive() && battle->ItemsAmount() > 0;
}

// Gives "0" when the view model is not a team-battle one, a case in which
// ShouldShowLossInfoInQuitScreen is already false.
std::string UITeamBattleLossWarningInfoItem::GetLossInfoString() const {
    const auto battle = std::dynamic_pointer_cast<TeamBattleEndOfLevelViewModel>(ViewModel);
    return std::to_string(battle ? battle->ItemsAmount() : 0);
}

} // namespace pitfold
