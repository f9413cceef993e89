#pragma once

#include "game/ui/screens/IUIService.h"
#include "game/util/async/BaseCommand.h"

namespace pitfold {

class SeasonPassController;
class SeasonPassModel;
class SeasonPassState;
class SeasonPassViewModel;

/// Plays the home badge's update.
class CheckBadgeCommand final : public BaseCommand {
protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;
};

/// Joining the season. It stops the chain when there is nothing to join and nothing pending from the last season.
class OnboardingRequiredCommand final : public BaseCommand {
public:
    /// Default shows the screen at once, Tutorial always goes on, AutoPopup hands the screen to the pop-up manager.
    enum class OnboardingType { Default = 0, Tutorial = 1, AutoPopup = 2 };

    OnboardingRequiredCommand(std::shared_ptr<SeasonPassModel> model, std::shared_ptr<SeasonPassState> state,
                              OnboardingType onboardingType);

    /// The previous season has unclaimed rewards or an unpaid bank.
    bool HasPendingRewards() const;

protected:
    void CleanUp() override { *_userInteracted = false; }
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    static Task<bool> OpenOnboardingScreenAsync(std::shared_ptr<SeasonPassModel> model, std::shared_ptr<bool> answered,
                                                bool isFirstSeasonPass);
    /// The pop-up manager's callback: the invitation, and after a join the rest of the chain, which the home check
    /// that asked no longer waits for.
    static Task<bool> ShowThenContinueAsync(std::shared_ptr<SeasonPassModel> model, std::shared_ptr<bool> answered,
                                            bool isFirstSeasonPass, std::shared_ptr<BaseCommand> next);
    static void EnrollInSeasonPass(std::shared_ptr<SeasonPassModel> model, std::shared_ptr<bool> answered);
    static void SkipEnrollment(std::shared_ptr<bool> answered);
    static Task<> FinishEnrollment(int64_t enrollmentDate);

    std::shared_ptr<SeasonPassModel> _model;
    std::shared_ptr<SeasonPassState> _state;
    OnboardingType _onboardingType;
    /// Shared with the screen's actions, which may outlive a run.
    std::shared_ptr<bool> _userInteracted = std::make_shared<bool>(false);
};

/// Opens the invitation bare, with no season and no answers; the screen then has nothing to show and closes.
class OpenOnboardingPopupCommand final : public BaseCommand {
protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;
};

class OpenSeasonPassActivatePremiumScreenCommand final : public BaseCommand {
public:
    explicit OpenSeasonPassActivatePremiumScreenCommand(std::shared_ptr<SeasonPassModel> model);

    Ref<UIScreenBase> Screen;
    ScreenParameters Parameters;

protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    std::shared_ptr<SeasonPassModel> _model;
};

class OpenSeasonPassBonusBankScreenCommand final : public BaseCommand {
public:
    Ref<UIScreenBase> Screen;

protected:
    void CleanUp() override;
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    std::shared_ptr<bool> _isPopupClosed = std::make_shared<bool>(false);
};

class OpenSeasonPassConfirmationSeasonPassPurchasedCommand final : public BaseCommand {
protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;
};

class OpenSeasonPassInfoScreenCommand final : public BaseCommand {
protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;
};

/// Opens the main screen of an enrolled season, at its last place or scrolled to the bottom.
class OpenSeasonPassScreenCommand : public BaseCommand {
public:
    OpenSeasonPassScreenCommand(std::shared_ptr<SeasonPassModel> model, std::shared_ptr<SeasonPassViewModel> viewModel,
                                bool scrolledToBottom = false);

    Ref<UIScreenBase> Screen;

protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    std::shared_ptr<SeasonPassModel> _model;
    std::shared_ptr<SeasonPassViewModel> _seasonPassViewModel;
    bool _scrolledToBottom;
};

class OpenSeasonPassScreenScrolledToBottomCommand final : public OpenSeasonPassScreenCommand {
public:
    OpenSeasonPassScreenScrolledToBottomCommand(std::shared_ptr<SeasonPassModel> model,
                                                std::shared_ptr<SeasonPassViewModel> viewModel)
        : OpenSeasonPassScreenCommand(std::move(model), std::move(viewModel), true) {}
};

class OpenSeasonPassUnclaimedRewardsPopUpCommand final : public BaseCommand {
public:
    explicit OpenSeasonPassUnclaimedRewardsPopUpCommand(SeasonPassController* controller) : _controller(controller) {}

    Ref<UIScreenBase> Screen;

protected:
    void CleanUp() override;
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    SeasonPassController* _controller;
    std::shared_ptr<bool> _isPopupClosed = std::make_shared<bool>(false);
};

class ScrollToTopCommand final : public BaseCommand {
protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;
};

/// Flies in the coins, lives and unlimited lives that were granted outside a level and not shown yet.
class TriggerPendingRewardAnimationCommand final : public BaseCommand {
protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;
};

class TriggerSeasonPassJoinCheckpointCommand final : public BaseCommand {
protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;
};

namespace SeasonPassScreenWaits {

/// Until `answered` is set or the screen has closed, whichever comes first; at once without a screen.
Task<> WaitForAnswer(Ref<UIScreenBase> screen, std::shared_ptr<bool> answered);

} // namespace SeasonPassScreenWaits
} // namespace pitfold
