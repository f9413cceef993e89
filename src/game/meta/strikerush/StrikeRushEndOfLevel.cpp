/*
 * Answers the level-end screens from the running strike rush and decides whether its loss warning
 * appears in the info row or as a popup. Both ask the view model, which takes activity from the
 * controller and the rest from the model it holds; without them the answers fall to false or 0.
 * One tunable divides the work: switched on, it keeps the row off the lose screen and lets the
 * popup open only with a rank, and switched off it lets both show.
 */
#include "game/meta/strikerush/StrikeRushEndOfLevel.h"

#include "engine/ui/text/TextLabel.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushModel.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushServices.h"

namespace pitfold {

REGISTER_TYPE(UIStrikeRushLossWarningInfoItem);
REGISTER_TYPE(UIStrikeRushLossWarningPopup);

bool StrikeRushEndOfLevelScreenViewModel::IsActive() const {
    const std::shared_ptr<StrikeRushController> controller = StrikeRushProxy::Controller();
    return controller && controller->IsActive();
}

bool StrikeRushEndOfLevelScreenViewModel::IsFinished() const {
    return _model && _model->IsFinished();
}

int StrikeRushEndOfLevelScreenViewModel::MultiplierIndex() const {
    return _model ? _model->ClampedMultiplierIndex() : 0;
}

int StrikeRushEndOfLevelScreenViewModel::MultiplierValue() const {
    return _model ? _model->GetMultiplier() : 0;
}

int StrikeRushEndOfLevelScreenViewModel::MultiplierValuesCount() const {
    return _model ? int(_model->MultiplierValues.size()) : 0;
}

// On a ladder of 5 with the index at 3, a `fromEnd` of 1 gives 5 - 1 - 1 = 3 and matches. Without
// a model the index and the count are both 0, so no distance of 0 or more can match.
bool StrikeRushEndOfLevelScreenViewModel::IsStrikeRushMultiplierIndexFromEnd(
    const std::vector<int>& indexesFromEnd) const {
    const int index = MultiplierIndex();
    const int count = MultiplierValuesCount();
    return std::ranges::any_of(indexesFromEnd, [&](int fromEnd) { return index == count - 1 - fromEnd; });
}

// Index 0 is the step a loss falls back to, so there is nothing to warn about there. The quit
// screen asks this directly and so ignores the tunable.
bool UIStrikeRushLossWarningInfoItem::ShouldShowLossInfoInQuitScreen() const {
    return ViewModel && ViewModel->IsActive() && !ViewModel->IsFinished() && ViewModel->MultiplierIndex() > 0;
}

bool UIStrikeRushLossWarningInfoItem::ShouldShowLossInfo() const {
    const auto& tunables = StrikeRushServices::Tunables();
    if (tunables && tunables->EolFailScreenPriorityToggle()) return false;
    return ShouldShowLossInfoInQuitScreen();
}

std::string UIStrikeRushLossWarningInfoItem::GetLossInfoString() const {
    return fmt::format("x{}", ViewModel ? ViewModel->MultiplierValue() : 0);
}

void UIStrikeRushLossWarningPopup::Describe(Fields& fields) {
    UILossWarningBase::Describe(fields);
    fields("_multiplierText", _multiplierText);
    fields("_markerAnchors", _markerAnchors);
    fields("_marker", _marker);
}

// Without the tunable, a multiplier too far down the ladder to have a rank still opens the popup.
bool UIStrikeRushLossWarningPopup::CanOpen() const {
    if (!ViewModel || !ViewModel->IsActive() || ViewModel->IsFinished() || ViewModel->MultiplierIndex() <= 0)
        return false;
    const auto& tunables = StrikeRushServices::Tunables();
    const bool ranked = tunables && tunables->EolFailScreenPriorityToggle();
    return !ranked || GetOrderIndex() != -1;
}

int UIStrikeRushLossWarningPopup::GetOrderIndex() const {
    if (!ViewModel) return -1;
    constexpr std::pair<int, int> RankByStepsFromTop[] = {{0, 20}, {1, 60}, {2, 100}, {3, 100}};
    // On a ladder of 5, index 2 fails the first two distances and matches 5 - 1 - 2, which gives
    // 100; index 0 stands four from the top and gets -1.
    for (const auto [fromTop, rank] : RankByStepsFromTop)
        if (ViewModel->IsStrikeRushMultiplierIndexFromEnd({fromTop})) return rank;
    return -1;
}

void UIStrikeRushLossWarningPopup::OnOpening() {
    if (ViewModel && _multiplierText) _multiplierText->SetPlainText(fmt::format("x{}", ViewModel->MultiplierValue()));
    // The marker stands on the step below the one at stake.
    const int step = ViewModel ? ViewModel->MultiplierIndex() - 1 : -1;
    // An index of 3 picks the anchor at 2. With no such anchor the marker stays where the layout
    // put it.
    if (_marker && step >= 0 && step < int(_markerAnchors.size()) && _markerAnchors[size_t(step)]) {
        // On the step's top right corner, clear of its label.
        constexpr Vec3 Corner(62, 36, 0);
        // The parent comes first, because the corner is measured from the new anchor.
        _marker->SetParent(_markerAnchors[size_t(step)], Keep::LocalPose);
        _marker->SetLocalPosition(Corner);
    }
    UILossWarningBase::OnOpening();
}

} // namespace pitfold
