/*
 * Answers what the level-end screens ask about the solo race and shows the points at stake in a
 * loss row and a warning popup. The view model asks the manager anew on each call and falls back
 * to false or 0 when there is none. The row and the popup take their figures from that view model,
 * so a debug one can stand in for it.
 */
#include "game/meta/races/solorace/RaceSoloEndOfLevel.h"

#include "engine/ui/text/TextLabel.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/RaceSoloServices.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {

namespace {

const LocalizedString LossPoints{"@race_solo_loss_points"};

} // namespace

REGISTER_TYPE(UIRaceSoloLossWarningInfoItem);
REGISTER_TYPE(UIRaceSoloLossWarningPopup);

bool RaceSoloEndOfLevelScreenViewModel::IsActive() const {
    const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
    return manager && manager->IsActive();
}

int RaceSoloEndOfLevelScreenViewModel::PointsPlayerWillLoseIfTheyLoseLevel() const {
    const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
    return manager ? manager->GetPointsPlayerWillLoseIfTheyLoseLevel() : 0;
}

// The saved value is a count of progression entries, so the last one shown sits at the count minus
// one: a count of 3 reads index 2. The save is checked first because the count is read from it.
int RaceSoloEndOfLevelScreenViewModel::GetCurrentScore() const {
    const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
    if (!manager || !RaceSoloServices::Save()) return 0;
    const int shown = PfdSaveGame::Get<RaceSoloEventState>().ScreenState.ScoreProgressionCount;
    return RaceSoloUtils::GetScoreAt(manager->CurrentEntryScoreProgression(), shown - 1);
}

// Takes the index of the last checkpoint reached and steps one further. With checkpoints at 10, 20
// and 30, a reached index of 0 gives 20, while index 2 leads past the end and gives 0.
int RaceSoloEndOfLevelScreenViewModel::GetLastCheckpointPoints() const {
    const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
    if (!manager) return 0;
    const auto& checkpoints = manager->CurrentEntryCheckpoints();
    const int next = RaceSoloUtils::GetLastCheckpointReachedIndex(GetCurrentScore(), checkpoints) + 1;
    return next >= 0 && next < int(checkpoints.size()) ? checkpoints[size_t(next)].PointsRequired : 0;
}

void UIRaceSoloLossWarningInfoItem::OnCreate() {
    // The row comes with the loss list, before the race may have bound its own view model to it.
    if (!ViewModel) ViewModel = std::make_shared<RaceSoloEndOfLevelScreenViewModel>();
}

// The tunable hides the row on the loss screen only, as the quit screen's check does not read it.
// Without tunables the row depends on the points alone.
bool UIRaceSoloLossWarningInfoItem::ShouldShowLossInfo() const {
    if (const auto& tunables = RaceSoloServices::Tunables(); tunables && tunables->EolFailScreenPriorityToggle())
        return false;
    return ShouldShowLossInfoInQuitScreen();
}

// Gives an empty text instead of "0" when no points are at stake.
std::string UIRaceSoloLossWarningInfoItem::GetLossInfoString() const {
    const int points = ViewModel ? ViewModel->PointsPlayerWillLoseIfTheyLoseLevel() : 0;
    return points >= 1 ? std::to_string(points) : std::string();
}

void UIRaceSoloLossWarningPopup::Describe(Fields& fields) {
    UILossWarningBase::Describe(fields);
    fields("_pointsText", _pointsText);
}

int UIRaceSoloLossWarningPopup::GetOrderIndex() const {
    if (!ViewModel) return -1;
    // Distances must stay in ascending order, because the first match wins. With 1 point left the
    // rank is 40, with 2 left it is 80, and with 5 left neither matches and it is 120. If the 3
    // came first, 1 point left would also give 80.
    constexpr std::pair<int, int> RankOfDistance[] = {{1, 40}, {3, 80}};
    for (auto [pointsLeft, rank] : RankOfDistance)
        if (ViewModel->IsCloseToNextCheckpoint(pointsLeft)) return rank;
    return 120;
}

// The points are written before the base class opens the popup. If the label or the view model is
// missing, the text stays as it is and the opening still goes on.
void UIRaceSoloLossWarningPopup::OnOpening() {
    if (_pointsText && ViewModel)
        _pointsText->SetText(LossPoints.Format(ViewModel->PointsPlayerWillLoseIfTheyLoseLevel()));
    UILossWarningBase::OnOpening();
}

} // namespace pitfold
