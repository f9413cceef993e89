#pragma once

#include "engine/ui/text/Strings.h"
#include "game/framework/OwnerSpan.h"
#include "game/meta/battleroyale/ui/BattleRoyaleScreenModels.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Button;
class TextLabel;
class Timer;
class UIAnimation;
class UIAvatar;
class UIScreenAnimationBase;
class UITimer;

/// The invitation to a run: the time left in the window, how many levels to win in a row, and a start button.
class UIBattleRoyaleOnboardingScreen final : public UIScreenBaseOf<UIBattleRoyaleOnboardingScreenVM> {
public:
    using VM = UIBattleRoyaleOnboardingScreenVM;

    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<VM> viewModel) override;
    void OnStartButton();
    void OnCloseButtonClicked() override;
    void Close() override;
    /// The description, with the number of levels to win.
    void OnDescriptionTextUpdate(const std::string& text);

private:
    void OnTimeElapsed();
    void StopTimer();

    Ref<UITimer> uiTimer;
    Ref<TextLabel> descriptionTextLabel;
    LocalizedString descriptionTextLocale;
    Ref<Button> startButton;
    std::shared_ptr<Timer> _timer;
    /// The buttons and the countdown, from an opening until the close.
    OwnerSpan _untilClose;
};

/// A won run: the pot, the player's share, and the other winners in two rows.
class UIBattleRoyaleRewardScreen final : public UIScreenBaseOf<UIBattleRoyaleRewardScreenVM> {
public:
    using VM = UIBattleRoyaleRewardScreenVM;

    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<VM> viewModel) override;
    void OnClaimButton();
    void Close() override;

    /// How many of the other winners each row shows: the first row takes the odd one.
    static std::pair<int, int> RowCounts(int winners, int firstRowWidgets, int secondRowWidgets);

private:
    void OnCreate() override;
    Task<> ActionBeforeOpen() override;
    Task<> ActionBeforeClose() override;
    void ShowWinners();

    Ref<TextLabel> totalPrizeLabel;
    Ref<TextLabel> playerPrizeLabel;
    Ref<TextLabel> infoPrizeLabel;
    std::vector<Ref<UIAvatar>> winnersAvatarRow1;
    std::vector<Ref<UIAvatar>> winnersAvatarRow2;
    Ref<Node> claimButtonContainer;
    Ref<Button> claimButton;
    LocalizedString infoPrizeLocale;
    LocalizedString infoPrizeOneWinnerLocale;
    /// Said in place of the share of a pot paid already, in another run of the window.
    LocalizedString infoPrizePaidAlreadyLocale;
    /// After the last level the game reloads behind the screen: nothing of the level may show through.
    AssetRef<UIScreenAnimationBase> _opaqueBackgroundOpenAnimation;
    AssetRef<UIScreenAnimationBase> _createdOpenAnimation;
    /// The claim button, from an opening until the close.
    OwnerSpan _untilClose;
};

/// The rules of the run, with the field that the player is to face.
class UIBattleRoyaleInfoScreen final : public UIScreenBaseOf<UIBattleRoyaleInfoScreenVM> {
public:
    using VM = UIBattleRoyaleInfoScreenVM;

    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<VM> viewModel) override;
    void OnContinueButton();
    void Close() override;

private:
    Ref<Button> continueButton;
    Ref<TextLabel> defeatPlayersLabel;
    Ref<TextLabel> grandPrizeLabel;
    LocalizedString defeatPlayersLocale;
    std::vector<Ref<UIAvatar>> participantAvatars;
    /// The continue button, from an opening until the close.
    OwnerSpan _untilClose;
};

/// Counts down to the end of a cooldown, and closes itself then.
class UIBattleRoyaleCooldownScreen final : public UIScreenBaseOf<UIBattleRoyaleCooldownScreenVM> {
public:
    using VM = UIBattleRoyaleCooldownScreenVM;

    void Describe(Fields& fields) override;
    Task<> OpenViewModel(std::shared_ptr<VM> viewModel) override;
    void Close() override;

private:
    void OnTimeUp();

    Ref<UITimer> uiTimer;
    std::shared_ptr<Timer> _timer;
    /// The countdown, from an opening until the close.
    OwnerSpan _untilClose;
};

/// Shows what covers the game while it reloads, making one if there is none.
Task<> ShowLoadingView();

} // namespace pitfold
