#pragma once

#include "engine/ui/Sprite.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/template/ui/MetaFeatureScreenViewModels.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Button;
class Image;
class TextLabel;
class UITimer;

// The widgets of each screen, wired in the screen's template.

class UIMetaFeatureMainScreenView : public Component {
public:
    void Describe(Fields& fields) override;
    Ref<Button> InfoButton, CloseButton;
    Ref<UITimer> Timer;
};

class UIMetaFeatureInfoScreenView : public Component {
public:
    void Describe(Fields& fields) override;
    Ref<Button> ContinueButton;
};

class UIMetaFeatureOnboardingScreenView : public Component {
public:
    void Describe(Fields& fields) override;
    Ref<UITimer> Timer;
    /// What holds the start button.
    Ref<Node> StartButtonContainer;
    Ref<Button> StartButton, CloseButton;
};

class UIMetaFeatureCooldownScreenView : public Component {
public:
    void Describe(Fields& fields) override;
    Ref<UITimer> Timer;
    Ref<Button> CloseButton;
};

class UIMetaFeatureFinishedScreenView : public Component {
public:
    void Describe(Fields& fields) override;
    Ref<Button> CloseButton, ContinueButton;
};

/// One reward on the reward screen: its picture and how much of it.
class UIMetaFeatureRewardScreenItem : public Component {
public:
    void Describe(Fields& fields) override;
    virtual Task<> SetReward(RewardSettings reward);
    void SetReward(AssetRef<Sprite> sprite, const std::string& amountText);

private:
    Ref<Image> _rewardImage;
    Ref<TextLabel> _rewardText;
};

class UIMetaFeatureRewardScreenView : public Component {
public:
    void Describe(Fields& fields) override;
    Ref<Button> ClaimButton;
    /// Lays out the rows.
    Ref<Node> RewardsParent;
    /// Made in the template; the screen shows as many as there are rewards.
    std::vector<Ref<UIMetaFeatureRewardScreenItem>> GridPool;
};

/// A feature's screen, opened with its view model: it skips its animations when the view model says so.
template <class TViewModel>
class UIMetaFeatureScreen : public UIScreenBaseOf<TViewModel> {
public:
    void Close() override {
        UIScreenBaseOf<TViewModel>::Close();
        _untilClose.End();
    }

protected:
    /// What the screen's buttons are heard by: from the opening that first asks until the close begins.
    Owner UntilClose() { return _untilClose.Continue(); }

    bool ShouldSkipOpenAnimation() const override {
        return this->ViewModel && this->ViewModel->ShouldSkipOpenAnimation();
    }
    bool ShouldSkipCloseAnimation() const override {
        return this->ViewModel && this->ViewModel->ShouldSkipCloseAnimation();
    }

private:
    OwnerSpan _untilClose;
};

/// The feature's own screen: its countdown, and the way to the info screen.
class UIMetaFeatureMainScreen : public UIMetaFeatureScreen<MetaFeatureMainScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<MetaFeatureMainScreenViewModel> viewModel) override;
    void Close() override;

protected:
    virtual void SubscribeToButtonEvents();
    virtual void UnsubscribeToButtonEvents();
    virtual void OnInfoButtonClicked();
    /// Records that the player has seen the end of the event.
    Task<> ActionAfterClose() override;

    Ref<UIMetaFeatureMainScreenView> View;
};

class UIMetaFeatureInfoScreen : public UIMetaFeatureScreen<MetaFeatureInfoScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<MetaFeatureInfoScreenViewModel> viewModel) override;
    void Close() override;

protected:
    Ref<UIMetaFeatureInfoScreenView> View;
};

/// The invitation: start, or decline. When its countdown runs out only the way out is left.
class UIMetaFeatureOnboardingScreen : public UIMetaFeatureScreen<MetaFeatureOnboardingScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<MetaFeatureOnboardingScreenViewModel> viewModel) override;
    void Close() override;

protected:
    virtual void OnStartButton();
    virtual void OnCloseButton();
    virtual void OnTimeElapsed();

    Ref<UIMetaFeatureOnboardingScreenView> View;
};

/// Until the next event; it closes by itself when the wait is over.
class UIMetaFeatureCooldownScreen : public UIMetaFeatureScreen<MetaFeatureCooldownScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<MetaFeatureCooldownScreenViewModel> viewModel) override;

protected:
    Ref<UIMetaFeatureCooldownScreenView> View;

private:
    void OnTimeElapsed();
};

class UIMetaFeatureFinishedScreen : public UIMetaFeatureScreen<MetaFeatureFinishedScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<MetaFeatureFinishedScreenViewModel> viewModel) override;

protected:
    Ref<UIMetaFeatureFinishedScreenView> View;
};

/// What the player has won, and the claim; once closed, the coins and lives fly to their counters.
class UIMetaFeatureRewardScreen : public UIMetaFeatureScreen<MetaFeatureRewardScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<MetaFeatureRewardScreenViewModel> viewModel) override;

protected:
    virtual Task<> UpdateRewards(std::shared_ptr<MetaFeatureRewardScreenViewModel> viewModel);
    virtual void OnClaimButtonClicked();
    Task<> ActionAfterClose() override;

    Ref<UIMetaFeatureRewardScreenView> View;
};

} // namespace pitfold
