#pragma once

#include "core/object/Event.h"
#include "game/meta/seasonpass/SeasonPassEvents.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class Animator;
class Button;
class Image;
class Timer;
class SeasonPassModel;
class TextLabel;
class UITimer;
class UISeasonPassReward;
class BasePassReward;

/// Asks the player to join the season. The first season has no close button: joining is the only way on.
class UISeasonPassOnBoardingScreen final : public UIScreenBase {
public:
    static constexpr const char* SeasonPassUIModel = "SEASON_PASS_UI_MODEL";
    static constexpr const char* IsFirstSeasonPass = "IS_FIRST_SEASON_PASS";
    static constexpr const char* OnContinueClickActionAction = "OnContinueClickActionAction";
    static constexpr const char* OnCloseButtonClickedAction = "OnCloseClickedAction";

    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void ContinueClicked();
    void OnCloseButtonClicked() override;

private:
    void RetrievingScreenDataFromParameters() override;
    /// Without a season there is nothing to invite to: the screen closes as soon as it opens, and shows nothing.
    bool ShouldSkipOpenAnimation() const override { return !_model; }
    bool ShouldSkipCloseAnimation() const override { return !_model; }
    void SetState();
    void OnTimerEnd();

    Ref<UITimer> timer;
    Ref<Node> finishedText;
    Ref<TextLabel> descText;
    Ref<Node> closeButton;
    Ref<Button> joinButton;
    std::shared_ptr<SeasonPassModel> _model;
    std::shared_ptr<Timer> _countdown;
    bool _isFirstSeasonPass = false;
    bool _closedByTimer = false;
};

/// Offers the premium path of the season, at the store's price.
class UISeasonPassPurchasePremiumScreen final : public UIScreenBase {
public:
    static constexpr const char* SeasonPassUIModel = "season_pass_model";
    static constexpr const char* PlayerName = "player_name";
    static constexpr const char* PlayerAvatar = "player_avatar";
    static constexpr const char* EntryPoint = "entryPoint";

    /// The buy button, with where the screen was opened from.
    static inline Event<std::string> OnSeasonPassActivatePremiumClicked;

    UISeasonPassPurchasePremiumScreen();
    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void OnClickPurchaseButton();
    const std::string& EntryPointText() const { return _entryPoint; }

private:
    class SeasonPassListener final : public ScopedSeasonPassListener<UISeasonPassPurchasePremiumScreen> {
    public:
        using ScopedSeasonPassListener::ScopedSeasonPassListener;
        void OnPremiumPassPurchased() override;
    };

    void RetrievingScreenDataFromParameters() override;

    Ref<TextLabel> _priceLabel;
    Ref<UITimer> _uiTimer;
    Ref<TextLabel> playerName;
    Ref<Image> playerAvatar;
    std::string _entryPoint = "None";
    std::shared_ptr<SeasonPassModel> _model;
    SeasonPassListener _seasonPassListener{this};
};

/// Says that the premium path is open. All it shows is in its template.
class UISeasonPassPurchaseConfirmation final : public UIScreenBase {};

/// How the season works.
class UISeasonPassInfoScreen final : public UIScreenBase {
public:
    static constexpr const char* OnClose = "OnClose";
    static constexpr const char* PlayerName = "player_name";
    static constexpr const char* PlayerAvatar = "player_avatar";

    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void Close() override;

private:
    Ref<TextLabel> playerName;
    Ref<Image> playerAvatar;
};

/// The previous season's rewards that were left unclaimed, merged by type; closing it claims them.
class UISeasonPassUnclaimedRewardsScreen final : public UIScreenBase {
public:
    static constexpr const char* SeasonPassUnclaimedRewards = "SeasonPassUnclaimedRewards";
    static constexpr const char* OnClose = "OnClose";

    /// Nothing raises it: the rewards are claimed through the "OnClose" action.
    static inline Event<> OnClaimScreenCloses;

    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void Close() override;
    const std::vector<RewardSettings>& Rewards() const { return _rewards; }

private:
    void RetrievingScreenDataFromParameters() override;
    void UpdateRewards();

    Ref<Node> rewardsParent;
    std::vector<Ref<UISeasonPassReward>> gridPool;
    std::vector<RewardSettings> _rewards;
};

/// Pays the previous season's bank: the vault opens, then its coins are collected.
class UISeasonPassBonusBankScreen final : public UIScreenBase {
public:
    static constexpr const char* AmountOfCoins = "AmountOfCoins";
    static constexpr const char* OnClose = "OnClose";
    static constexpr const char* OpenVaultTrigger = "OpenVault";

    static inline Event<> OnBonusVaultClaimReward;

    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void OnOpenVaultClicked();
    void OnClaimClicked();

private:
    Task<> OpenVault();
    void RetrievingScreenDataFromParameters() override;

    Ref<Animator> animator;
    Ref<TextLabel> amountOfCoinsText;
    Ref<Node> openVaultButton;
    Ref<Node> claimVaultButton;
    int _currentAmountOfCoins = 0;
};

} // namespace pitfold
