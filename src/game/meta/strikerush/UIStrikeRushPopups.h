#pragma once

#include "engine/ui/text/Strings.h"
#include "game/config/RewardsForward.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {

class StrikeRushModel;
class StrikeRushViewModel;
class TextLabel;
class Timer;
class UITimer;
class VisualRewardInLeaderboard;

/// The invitation of a player who has not joined: what the event is and its countdown while joining is possible, or
/// that it is too late. It does not enrol: it tells its opener which of its two answers the player gave.
class UIStrikeRushOnboardingScreen final : public UIScreenBase {
public:
    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void OnCloseButtonClicked() override;
    void ContinueClicked();

protected:
    void RetrievingScreenDataFromParameters() override;

private:
    enum class State { Joinable, Late, Finished };

    void OnEnable() override;
    void SetState();
    void Show(State state);
    void TimerOnTimerEnd();

    Ref<UITimer> timer;
    Ref<Node> timerGo;
    Ref<TextLabel> descText;
    Ref<TextLabel> buttonText;
    LocalizedString onboardingDesc;
    LocalizedString startedDesc;
    LocalizedString lateJoinDesc;
    LocalizedString finishedDesc;
    LocalizedString continueText;
    LocalizedString gotItText;

    std::shared_ptr<StrikeRushModel> _model;
    std::shared_ptr<Timer> _strikeRushTimer;
    Action _onContinue;
    Action _onClose;
    bool _hasSeenOnboardingPopup = false;
    bool _canJoinState = false;
};

/// The rules, with the ladder filled from the event's multipliers.
class UIStrikeRushInfoPopup final : public UIScreenBase {
public:
    static constexpr const char* StrikeRushViewModelKey = "STRIKE_RUSH_VIEW_MODEL";
    static constexpr const char* StrikeRushCloseActionKey = "STRIKE_RUSH_CLOSE";

    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;
    void Close() override;
    void Initialize(std::shared_ptr<StrikeRushViewModel> viewModel) { ViewModel = std::move(viewModel); }

    std::shared_ptr<StrikeRushViewModel> ViewModel;

protected:
    void RetrievingScreenDataFromParameters() override;

private:
    void InitializeMultipliers();

    std::vector<Ref<TextLabel>> multipliersTexts;
    Ref<TextLabel> activeMultiplierText;
    Action _onClose;
};

/// The rewards about to be claimed, one cell for each kind; the claim happens when it closes. The leaderboard's also
/// calls its "OnClose" action once shut.
class UIStrikeRushUnclaimedRewardsScreen : public UIScreenBase {
public:
    void Describe(Fields& fields) override;
    Task<> Open(std::optional<ScreenParameters> parameters = {}) override;

protected:
    void RetrievingScreenDataFromParameters() override;
    virtual std::string_view ParameterKey() const { return "StrikeRushUnclaimedRewards"; }
    Task<> FillCells();

private:
    Ref<Node> rewardsParent;
    std::vector<Ref<VisualRewardInLeaderboard>> gridPool;
    std::vector<RewardSettings> _rewards;
};

class UIStrikeRushUnclaimedLeaderboardRewardsScreen final : public UIStrikeRushUnclaimedRewardsScreen {
public:
    void Close() override;

protected:
    void RetrievingScreenDataFromParameters() override;
    std::string_view ParameterKey() const override { return "StrikeRushUnclaimedLeaderboardRewards"; }

private:
    Action _onClose;
};

} // namespace pitfold
