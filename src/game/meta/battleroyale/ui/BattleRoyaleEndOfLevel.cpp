/*
 * Answers the level-end screens from the battle royale run: which stage is being played, and
 * whether a loss would cost it. The view model reads the model and state it was given and looks
 * the controller up on each call; the info line and the popup take their answers from it. A
 * tunable switches both to priority mode, where the line gives way and the popup opens under
 * stricter terms.
 */
#include "game/meta/battleroyale/ui/BattleRoyaleEndOfLevel.h"

#include "engine/ui/text/TextLabel.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/Bootstrapper.h"
#include "game/meta/battleroyale/BattleRoyaleController.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"

namespace pitfold {
namespace {

std::shared_ptr<BattleRoyaleController> Controller() {
    const Ref<Bootstrapper> bootstrapper = BattleRoyaleServices::Boot();
    return bootstrapper ? bootstrapper->Feature<BattleRoyaleController>() : nullptr;
}

bool IsPriorityMode() {
    const auto& tunables = BattleRoyaleServices::Tunables();
    return tunables && tunables->EolFailScreenPriorityToggle();
}

} // namespace

REGISTER_TYPE(UIBattleRoyaleLossWarningInfoItem);
REGISTER_TYPE(UIBattleRoyaleLossWarningPopup);

// Both pointers may be null, as the debug view model passes them; the getters then answer 0 or
// false.
BattleRoyaleEndOfLevelScreenViewModel::BattleRoyaleEndOfLevelScreenViewModel(const BattleRoyaleModel* model,
                                                                             const BattleRoyaleState* state,
                                                                             std::function<Task<>()> showRunEnd)
    : _model(model), _state(state) {
    TaskBeforeGameOverScreen = std::move(showRunEnd);
}

bool BattleRoyaleEndOfLevelScreenViewModel::IsActive() const {
    const auto controller = Controller();
    return controller && controller->IsActive();
}

int BattleRoyaleEndOfLevelScreenViewModel::ConsecutiveWins() const {
    return _state ? _state->LastConsecutiveWins : 0;
}

int BattleRoyaleEndOfLevelScreenViewModel::NumberOfStages() const {
    return _model ? _model->NumberOfStages : 0;
}

// Without a controller, or on a level that it skips, the model is told that the level does not
// count for the run.
bool BattleRoyaleEndOfLevelScreenViewModel::WillLoseProgress() const {
    if (!_model || !_state) return false;
    const auto controller = Controller();
    return _model->WillLoseProgress(*_state, controller && !controller->ShouldSkipCurrentLevel());
}

// Priority mode silences the line at the end of a level only; the quit screen asks the other
// method and still shows it.
bool UIBattleRoyaleLossWarningInfoItem::ShouldShowLossInfo() const {
    if (IsPriorityMode()) return false;
    return ShouldShowLossInfoInQuitScreen();
}

std::string UIBattleRoyaleLossWarningInfoItem::GetLossInfoString() const {
    if (!ViewModel) return {};
    // Wins count finished stages, so the one being played is one more: 2 wins of 7 show 3 and 7.
    return LocalizedStringsDatabase::LevelBarLevel.Format(ViewModel->ConsecutiveWins() + 1,
                                                          ViewModel->NumberOfStages());
}

void UIBattleRoyaleLossWarningPopup::Describe(Fields& fields) {
    UILossWarningBase::Describe(fields);
    fields("levelProgressionText", levelProgressionText);
}

// Priority mode also needs a stage already won: a run at 0 wins warns only outside it.
bool UIBattleRoyaleLossWarningPopup::CanOpen() const {
    if (!ViewModel) return false;
    if (IsPriorityMode())
        return ViewModel->IsActive() && ViewModel->WillLoseProgress() && ViewModel->IsInIntermediateStage() &&
               GetOrderIndex() != -1;
    return ViewModel->WillLoseProgress();
}

// The first threshold that fits wins, so they have to stay in ascending order. With 7 stages, 5
// wins leave 2 and give 10, 3 wins leave 4 and give 50, and 2 wins leave 5 and fall through to 90.
int UIBattleRoyaleLossWarningPopup::GetOrderIndex() const {
    if (!ViewModel) return -1;
    constexpr std::pair<int, int> RankOfStagesLeft[] = {{2, 10}, {4, 50}};
    for (auto [stagesLeft, rank] : RankOfStagesLeft)
        if (ViewModel->IsStagesThresholdBeforeFinalStage(stagesLeft)) return rank;
    return 90;
}

void UIBattleRoyaleLossWarningPopup::OnOpening() {
    if (levelProgressionText && ViewModel)
        levelProgressionText->SetText(LocalizedStringsDatabase::LevelBarLevel.Format(ViewModel->ConsecutiveWins() + 1,
                                                                                      ViewModel->NumberOfStages()));
    UILossWarningBase::OnOpening();
}

} // namespace pitfold
