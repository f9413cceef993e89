#include "game/meta/strikerush/StrikeRushEndOfLevel.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushModel.h"
#include "game/meta/strikerush/StrikeRushProxy.h"

namespace pitfold {

REGISTER_TYPE(UIStrikeRushLossWarningInfoItem);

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

bool StrikeRushEndOfLevelScreenViewModel::IsStrikeRushMultiplierIndexFromEnd(const std::vector<int>& indexesFromEnd) const {
    const int index = MultiplierIndex();
    const int count = MultiplierValuesCount();
    return std::ranges::any_of(indexesFromEnd, [&](int fromEnd) { return index == count - 1 - fromEnd; });
}

bool UIStrikeRushLossWarningInfoItem::ShouldShowLossInfoInQuitScreen() const {
    return ViewModel && ViewModel->IsActive() && !ViewModel->IsFinished() && ViewModel->MultiplierIndex() > 0;
}

bool UIStrikeRushLossWarningInfoItem::ShouldShowLossInfo() const {
    if (ABTestManager::Instance && ABTestManager::Instance->EolFailScreenPriorityToggle()) return false;
    return ShouldShowLossInfoInQuitScreen();
}

std::string UIStrikeRushLossWarningInfoItem::GetLossInfoString() const {
    return fmt::format("x{}", ViewModel ? ViewModel->MultiplierValue() : 0);
}

} // namespace pitfold
