#pragma once

#include "game/ui/level/end/EndOfLevelViewModelBase.h"
#include "game/ui/level/end/UIEndOfLevelScreenBase.h"

namespace pitfold {

class AnalyticsButton;
class RectTransform;
class TextLabel;

/// A popup that says what a lost level would cost, and sells more time, or another life after an explosion.
class UILossWarningBase : public UIEndOfLevelScreenBase {
public:
    enum class LossType { OutOfTime, Malus };

    void Describe(Fields& fields) override;

    virtual bool CanOpen() const = 0;
    /// Lower comes first; -1 for a warning without a rank.
    virtual int GetOrderIndex() const = 0;
    virtual void BindViewModel(std::shared_ptr<EndOfLevelViewModelBase> viewModel) {}

    /// One that cannot open passes straight on to the next.
    void OpenWithType(LossType type);
    void Open() override;
    void OnBuy();
    void OnDecline();

protected:
    /// Its part of its buttons' analytics ids, and its name among the loss screens.
    virtual std::string AnalyticsButtonPopupName() const = 0;
    virtual std::string AnalyticsRevivePopupName() const = 0;
    virtual int GetPrice() const;
    virtual void OnPlayerBuyExtraTime() {}
    virtual void OnPlayerBuyExtraLife() {}

    void OnOpening() override;
    void OnClosed() override;
    bool IsOutOfTime() const { return _type == LossType::OutOfTime; }

private:
    void SkipPopup();
    void BuyExtraTime();
    void BuyExtraLife();

    Ref<RectTransform> _tivvyContainer;
    Ref<Node> _titleTimeUp;
    Ref<Node> _titleBoom;
    Ref<AnalyticsButton> _acceptButtonAnalytics;
    Ref<AnalyticsButton> _declineButtonAnalytics;
    Ref<TextLabel> _priceText;
    LossType _type = LossType::OutOfTime;
};

} // namespace pitfold
