/*
 * Puts the team's place on the battle's badge. The view model works the place out, from the
 * fetched battle first and the kept record next, and the widget draws it on each refresh and
 * before its animations. A place of 0 means that none is known, and hides the object.
 */
#include "game/meta/battles/teambattle/TeamBattleBadge.h"

#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {

TeamBattleBadgeViewModel::TeamBattleBadgeViewModel(std::shared_ptr<MetaFeatureModel> model,
                                                   std::shared_ptr<TeamBattleLogicService> logic)
    : OnlineFeatureBadgeViewModel(std::static_pointer_cast<OnlineFeatureModel>(model), std::move(logic)),
      _battleModel(std::dynamic_pointer_cast<TeamBattleModel>(model)) {
    // The base was built with an unchecked cast, so a wrong model is stopped here, before the
    // badge can use it.
    if (!_battleModel) throw std::invalid_argument("Model type mismatch (model)");
}

int TeamBattleBadgeViewModel::TeamRank() const {
    TeamBattleState& state = _battleModel->BattleState();
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    // A battle that doesn't rank the team falls through to the record below, just as a missing
    // battle does.
    if (const std::shared_ptr<TeamBattleDTO> battle = state.CachedBattle(); battle && team)
        if (const std::optional<int> rank = battle->GetTeamRank(team->TeamID)) return *rank + 1;
    const auto record = state.BattleData(state.CurrentEventId);
    // The kept rank counts from 0 as well: a stored 2 shows as 3.
    return record ? record->LastKnownLeaderboardTeamRank + 1 : 0;
}

REGISTER_TYPE(UITeamBattleBadge);

void UITeamBattleBadge::Describe(Fields& fields) {
    UIMetaFeatureBadge::Describe(fields);
    fields("_teamRankObject", _teamRankObject);
    fields("_teamRankLabel", _teamRankLabel);
}

void UITeamBattleBadge::Init(std::shared_ptr<IMetaFeatureBadgeViewModel> viewModel) {
    _battleViewModel = std::dynamic_pointer_cast<TeamBattleBadgeViewModel>(viewModel);
    // A battle that shows only as locked, below its level, has no logic service and so the template's own view
    // model: it has no place to show.
    const auto plain = std::dynamic_pointer_cast<MetaFeatureBadgeViewModel>(viewModel);
    if (!_battleViewModel && !(plain && plain->FeatureStatus == MetaFeatureStatus::Locked))
        throw std::invalid_argument("ViewModel type mismatch (ViewModel)");
    // Comes last, as it moves away the pointer that both casts above read.
    UIMetaFeatureBadge::Init(std::move(viewModel));
}

void UITeamBattleBadge::Refresh() {
    UIMetaFeatureBadge::Refresh();
    UpdateTeamRank();
}

Task<> UITeamBattleBadge::ProcessAnimationsAsync() {
    // Done before the wait, so the place is already right while the animations play.
    UpdateTeamRank();
    co_await UIMetaFeatureBadge::ProcessAnimationsAsync();
}

void UITeamBattleBadge::UpdateTeamRank() {
    // The view model is null on a locked badge, so it is tested before its status.
    if (_battleViewModel && _battleViewModel->FeatureStatus == MetaFeatureStatus::Ongoing)
        OnTeamBattleRankUpdate(_battleViewModel->TeamRank());
    else if (_teamRankObject)
        _teamRankObject->SetActive(false);
}

void UITeamBattleBadge::OnTeamBattleRankUpdate(int rank) {
    if (!_teamRankObject) return;
    _teamRankObject->SetActive(rank > 0);
    if (_teamRankLabel) _teamRankLabel->SetText(rank > 0 ? std::to_string(rank) : std::string());
}

} // namespace pitfold
