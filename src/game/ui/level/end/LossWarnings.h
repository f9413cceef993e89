#pragma once

#include "game/ui/level/end/UILossWarningBase.h"

namespace pitfold {

/// A warning that opens to the sound of defeat, and keeps the hole still while it shows.
class UIPlayOnLossWarningBase : public UILossWarningBase {
protected:
    std::string AnalyticsButtonPopupName() const override { return IsOutOfTime() ? "extraTime" : "extraLife"; }
    void OnOpened() override;
    void OnClosing() override;
};

/// The first warning: how the level was lost, and what playing on brings.
class UIDeadLossWarningPopUp final : public UIPlayOnLossWarningBase {
public:
    /// A booster that comes with the extra time.
    struct ExtraBonus {
        void Describe(Fields& fields);
        void SetShown(bool shown) const;

        Ref<Node> plusObject;
        Ref<Node> bonusObject;
    };

    void Describe(Fields& fields) override;
    bool CanOpen() const override { return true; }
    int GetOrderIndex() const override { return 0; }

private:
    std::string AnalyticsRevivePopupName() const override { return "Play On"; }
    void OnOpening() override;
    void FillBonusArea();

    Ref<Node> _timeUpGo;
    Ref<Node> _boomGo;
    Ref<TextLabel> _timeText;
    Ref<Node> _bonusContainer;
    ExtraBonus _extraBonusLightning;
    ExtraBonus _extraBonusCompass;
    ExtraBonus _extraBonusMagnet;
};

/// Warns that the super hole would be lost.
class UISBHLossWarningPopUp final : public UIPlayOnLossWarningBase {
public:
    bool CanOpen() const override;
    int GetOrderIndex() const override { return 1; }

private:
    std::string AnalyticsRevivePopupName() const override { return "SBH Play On"; }
    void OnPlayerBuyExtraTime() override;
    void OnPlayerBuyExtraLife() override { OnPlayerBuyExtraTime(); }
};

/// The win streak as it stood before the level.
class TivvysBagEndOfLevelScreenViewModel : public EndOfLevelViewModelBase {
public:
    virtual int WinStreak() const;
    bool IsOnWinStreak() const { return WinStreak() > 0; }
    bool IsTivvysBagTierActive(int winStreak) const { return WinStreak() >= winStreak; }
};

/// Pretends a win streak, to try the warning out.
class DebugTivvysBagEndOfLevelScreenViewModel final : public TivvysBagEndOfLevelScreenViewModel {
public:
    explicit DebugTivvysBagEndOfLevelScreenViewModel(int winStreak) : _winStreak(winStreak) {}
    int WinStreak() const override { return _winStreak; }

private:
    int _winStreak;
};

/// Warns that the win streak's bag would be lost.
class UITivvyBagLossWarningPopup final : public WithViewModel<UILossWarningBase, TivvysBagEndOfLevelScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    bool CanOpen() const override { return ViewModel && ViewModel->IsOnWinStreak(); }
    int GetOrderIndex() const override;

private:
    std::string AnalyticsButtonPopupName() const override { return "_winstreak"; }
    std::string AnalyticsRevivePopupName() const override { return "Tivvy's Bag"; }
    void OnOpening() override;

    /// One look for each tier.
    std::vector<Ref<Node>> _winstreaks;
};

} // namespace pitfold
