/*
 * Declares the warning that lists the player's possible losses. Callers hand view models to the
 * list through this popup, while the base class runs the offer, the buttons and the closing.
 */
#pragma once

#include "game/ui/level/end/LossInfoList.h"
#include "game/ui/level/end/UILossWarningBase.h"

namespace pitfold {

class TextLabel;

/// The last warning, which lists all that is at stake.
class UIItemsLossWarningPopup final : public UILossWarningBase {
public:
    void Describe(Fields& fields) override;
    // With no condition here, OpenWithType never skips this warning.
    bool CanOpen() const override { return true; }
    int GetOrderIndex() const override { return 130; }

    Ref<LossInfoList> LossInfo() const { return _lossInfo; }
    // A template, so that the caller picks the item type and this popup need not know the kinds of
    // loss.
    template <class TLossWarningInfoItem>
    void InitializeLossInfoItem(std::shared_ptr<EndOfLevelViewModelBase> viewModel) {
        _lossInfo->InitializeLossInfoItem<TLossWarningInfoItem>(std::move(viewModel));
    }

private:
    // The base adds a prefix and a suffix: out of time, the accept button becomes
    // "accept_extraTimeConfirm_timeup".
    std::string AnalyticsButtonPopupName() const override {
        return IsOutOfTime() ? "extraTimeConfirm" : "extraLifeConfirm";
    }
    std::string AnalyticsRevivePopupName() const override { return "Item"; }
    void OnOpening() override;

    Ref<LossInfoList> _lossInfo;
    Ref<TextLabel> _message;
};

} // namespace pitfold
