#pragma once

#include "engine/scene/Component.h"
#include "game/ui/level/end/EndOfLevelViewModelBase.h"

namespace pitfold {

class TextLabel;

/// A small picture of one thing that losing or leaving the level would cost.
class UILossWarningInfoItemBase : public Component {
public:
    void Describe(Fields& fields) override;

    virtual bool ShouldShowLossInfo() const = 0;
    virtual bool ShouldShowLossInfoInQuitScreen() const = 0;
    /// Lower comes first.
    virtual int GetOrderIndex() const = 0;
    virtual std::string GetLossInfoString() const = 0;
    virtual void SetLossInfoText();
    virtual void BindViewModel(std::shared_ptr<EndOfLevelViewModelBase> viewModel) {}

private:
    Ref<TextLabel> _quantityText;
};

/// The super hole.
class UISBHLossWarningInfoItem final : public WithViewModel<UILossWarningInfoItemBase, EndOfLevelViewModelBase> {
public:
    bool ShouldShowLossInfo() const override;
    bool ShouldShowLossInfoInQuitScreen() const override { return ShouldShowLossInfo(); }
    int GetOrderIndex() const override { return 100; }
    std::string GetLossInfoString() const override { return {}; }
};

} // namespace pitfold
