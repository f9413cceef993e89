#pragma once

#include "game/ui/level/end/LossInfoList.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class TextLabel;

/// Asks whether the player really wants to leave the level, and shows what that would cost.
class UIQuitConfirm final : public UIPopup {
public:
    void Describe(Fields& fields) override;

    Ref<LossInfoList> LossInfo() const { return _lossInfo; }
    template <class TLossWarningInfoItem>
    void InitializeLossInfoItem(std::shared_ptr<EndOfLevelViewModelBase> viewModel) {
        _lossInfo->InitializeLossInfoItem<TLossWarningInfoItem>(std::move(viewModel));
    }

    void OnDeclineQuit();
    Task<> OnConfirmQuit();

private:
    void OnOpening() override;

    Ref<LossInfoList> _lossInfo;
    Ref<TextLabel> _message;
};

} // namespace pitfold
