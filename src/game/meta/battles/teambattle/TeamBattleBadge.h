#pragma once

#include "game/meta/battles/teambattle/TeamBattleLogicService.h"
#include "game/meta/template/online/OnlineFeatureBadgeViewModel.h"
#include "game/meta/template/ui/UIMetaFeatureBadge.h"

namespace pitfold {

/// The template's online badge, which also knows the team's place while the battle runs.
class TeamBattleBadgeViewModel final : public OnlineFeatureBadgeViewModel {
public:
    TeamBattleBadgeViewModel(std::shared_ptr<MetaFeatureModel> model, std::shared_ptr<TeamBattleLogicService> logic);

    /// From 1: in the fetched battle, else as last shown; 0 without either.
    int TeamRank() const;

private:
    std::shared_ptr<TeamBattleModel> _battleModel;
};

/// The badge, with the team's place on it while the battle runs.
class UITeamBattleBadge final : public UIMetaFeatureBadge {
public:
    void Describe(Fields& fields) override;
    void Init(std::shared_ptr<IMetaFeatureBadgeViewModel> viewModel) override;
    void OnTeamBattleRankUpdate(int rank);

protected:
    void Refresh() override;
    Task<> ProcessAnimationsAsync() override;

private:
    void UpdateTeamRank();

    Ref<Node> _teamRankObject;
    Ref<TextLabel> _teamRankLabel;
    std::shared_ptr<TeamBattleBadgeViewModel> _battleViewModel;
};

} // namespace pitfold
