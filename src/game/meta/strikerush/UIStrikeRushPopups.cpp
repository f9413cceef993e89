/*
 * Holds the event's pop-ups: the invitation to join, the rules with the multipliers, and the lists
 * of rewards still to claim. Each reads its model, lists and callbacks from the screen parameters
 * in RetrievingScreenDataFromParameters, and Open fills the view after the base class has opened.
 * Missing data is logged and not thrown, so the later steps test what they use. The callbacks tell
 * the opener how the screen was left.
 */
#include "game/meta/strikerush/UIStrikeRushPopups.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/GameSettings.h"
#include "game/config/HeldRewardList.h"
#include "game/config/IApp.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushModel.h"
#include "game/meta/strikerush/StrikeRushViewModel.h"
#include "game/progression/RewardUtils.h"
#include "game/ui/home/collect/UITimer.h"
#include "game/ui/widgets/rewards/VisualRewardInLeaderboard.h"

namespace pitfold {

REGISTER_TYPE(UIStrikeRushOnboardingScreen);
REGISTER_TYPE(UIStrikeRushInfoPopup);
REGISTER_TYPE(UIStrikeRushUnclaimedRewardsScreen);
REGISTER_TYPE(UIStrikeRushUnclaimedLeaderboardRewardsScreen);
REGISTER_HANDLER(UIStrikeRushOnboardingScreen, ContinueClicked);

// ---- Onboarding -----------------------------------------------------------------------------------------------------

void UIStrikeRushOnboardingScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("timer", timer);
    fields("timerGo", timerGo);
    fields("descText", descText);
    fields("buttonText", buttonText);
    fields("onboardingDesc", onboardingDesc);
    fields("startedDesc", startedDesc);
    fields("lateJoinDesc", lateJoinDesc);
    fields("finishedDesc", finishedDesc);
    fields("continueText", continueText);
    fields("gotItText", gotItText);
}

// The parameters are read in order of need, and a missing model or timer ends the reading. The
// callbacks then stay unset, which is why they are tested before being called.
void UIStrikeRushOnboardingScreen::RetrievingScreenDataFromParameters() {
    UIScreenBase::RetrievingScreenDataFromParameters();
    _model = GetParameter<std::shared_ptr<StrikeRushModel>>("STRIKE_RUSH_UI_MODEL");
    if (!_model) return Log::Error("The Strike Rush model couldn't be retrieved.");
    _strikeRushTimer = GetParameter<std::shared_ptr<Timer>>("STRIKE_RUSH_TIMER");
    if (!_strikeRushTimer) return Log::Error("The Strike Rush timer couldn't be retrieved.");
    _onContinue = GetParameter<Action>("OnContinueClickActionAction");
    _onClose = GetParameter<Action>("OnCloseClickedAction");
    _hasSeenOnboardingPopup = GetParameter<bool>("HasSeenOnboardingPopup");
}

// The texts are set only after the base has opened, and without a model they are left as they are,
// because SetState dereferences it.
Task<> UIStrikeRushOnboardingScreen::Open(std::optional<ScreenParameters> parameters) {
    co_await UIScreenBase::Open(std::move(parameters));
    if (!_model) co_return;
    if (_strikeRushTimer && timer) timer->Initialize(_strikeRushTimer);
    SetState();
}

// The subscription is tied to the time the screen is enabled, so a countdown that runs out while
// it is open changes the text at once.
void UIStrikeRushOnboardingScreen::OnEnable() {
    if (timer) timer->OnTimerEnd.Subscribe(WhileEnabled(), this, &UIStrikeRushOnboardingScreen::TimerOnTimerEnd);
}

// Finished is tested before joinable, so an event that is over is not offered for joining. What is
// left is an event still running that can no longer be joined.
void UIStrikeRushOnboardingScreen::SetState() {
    if (_model->IsFinished()) return Show(State::Finished);
    if (_model->CanEnroll()) return Show(State::Joinable);
    Show(State::Late);
}

// Sets the text, the button and the countdown together, and records in _canJoinState what the
// button will do. The countdown shows only while joining is possible.
void UIStrikeRushOnboardingScreen::Show(State state) {
    _canJoinState = state == State::Joinable;
    if (timerGo) timerGo->SetActive(state == State::Joinable);
    const LocalizedString& description = state == State::Joinable
                                             ? (_hasSeenOnboardingPopup ? onboardingDesc : startedDesc)
                                             : (state == State::Late ? lateJoinDesc : finishedDesc);
    if (descText) descText->SetText(description.Get());
    if (buttonText) buttonText->SetText(state == State::Joinable ? continueText.Get() : gotItText.Get());
}

// Goes straight to the finished state without asking the model again.
void UIStrikeRushOnboardingScreen::TimerOnTimerEnd() {
    Show(State::Finished);
}

// The same button joins or merely dismisses, by the state last shown: if the countdown ends while
// the screen is open, a press calls _onClose instead of _onContinue.
void UIStrikeRushOnboardingScreen::ContinueClicked() {
    Close();
    const Action chosen = _canJoinState ? _onContinue : _onClose;
    if (chosen) chosen();
}

void UIStrikeRushOnboardingScreen::OnCloseButtonClicked() {
    if (_onClose) _onClose();
    UIScreenBase::OnCloseButtonClicked();
}

// ---- Rules ----------------------------------------------------------------------------------------------------------

void UIStrikeRushInfoPopup::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("multipliersTexts", multipliersTexts);
    fields("activeMultiplierText", activeMultiplierText);
}

// A missing view model is only logged; InitializeMultipliers then leaves the texts alone, and the
// close action is still read.
void UIStrikeRushInfoPopup::RetrievingScreenDataFromParameters() {
    UIScreenBase::RetrievingScreenDataFromParameters();
    ViewModel = GetParameter<std::shared_ptr<StrikeRushViewModel>>(StrikeRushViewModelKey);
    if (!ViewModel) StrikeRushLogger::LogScreen("Strike Rush View Model could not be retrieved.");
    _onClose = GetParameter<Action>(StrikeRushCloseActionKey);
}

Task<> UIStrikeRushInfoPopup::Open(std::optional<ScreenParameters> parameters) {
    co_await UIScreenBase::Open(std::move(parameters));
    InitializeMultipliers();
}

// The action is taken out of the member before it is called, so a second Close does not run it
// again.
void UIStrikeRushInfoPopup::Close() {
    UIScreenBase::Close();
    if (const Action closed = std::exchange(_onClose, {})) closed();
}

// Prints the configured multipliers into the labels one to one, so the configuration and the
// screen must have the same number of them. On a mismatch no label is changed.
void UIStrikeRushInfoPopup::InitializeMultipliers() {
    if (!ViewModel) return;
    const std::vector<int>& values = ViewModel->MultiplierValues();
    if (values.size() != multipliersTexts.size())
        return StrikeRushLogger::LogError("The number of Config multipliers and Info multipliers is different");
    for (size_t i = 0; i < values.size(); ++i)
        if (multipliersTexts[i]) multipliersTexts[i]->SetPlainText(fmt::format("x{}", values[i]));
    // The highlighted sample is the middle entry: with 5 values the index is 5 / 2 = 2, the third.
    // The sizes are equal by now, so the index is in range once the list is not empty.
    if (activeMultiplierText && !values.empty())
        activeMultiplierText->SetPlainText(fmt::format("x{}", values[multipliersTexts.size() / 2]));
}

// ---- Rewards to claim -----------------------------------------------------------------------------------------------

void UIStrikeRushUnclaimedRewardsScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("rewardsParent", rewardsParent);
    fields("gridPool", gridPool);
}

// The key comes from ParameterKey(). Rewards are combined here, before FillCells matches them to
// cells, so a cell stands for a combined reward.
void UIStrikeRushUnclaimedRewardsScreen::RetrievingScreenDataFromParameters() {
    UIScreenBase::RetrievingScreenDataFromParameters();
    const auto rewards = GetParameter<HeldRewardList>(ParameterKey());
    if (rewards.Empty()) return Log::Error("The Unclaimed Rewards list could not be retrieved.");
    _rewards = RewardUtils::CombineRewards(GameSettings::UnpackRewards(rewards));
}

Task<> UIStrikeRushUnclaimedRewardsScreen::Open(std::optional<ScreenParameters> parameters) {
    co_await UIScreenBase::Open(std::move(parameters));
    (void)FillCells();
}

// Open does not wait for this task, so errors are caught and logged here; nobody else would see
// them.
Task<> UIStrikeRushUnclaimedRewardsScreen::FillCells() {
    try {
        // Each opening shows exactly its own rewards: cells are shown as they are filled, and the rest hidden.
        const size_t shown = std::min(_rewards.size(), gridPool.size());
        // With 3 rewards and 8 cells, cells 0 to 2 are filled and 3 to 7 hidden below; with 10
        // rewards and 8 cells, the first 8 are shown.
        for (size_t i = 0; i < shown; ++i) {
            // A copy, so the wait for the text does not depend on the list staying as it is.
            const RewardSettings reward = _rewards[i];
            const std::string text = co_await RewardQuantityTextHelper::GetRewardQuantityTextAsync(reward);
            if (!gridPool[i]) continue;
            gridPool[i]->SetReward(IApp::Settings().GetRewardSprite(reward.Type), text);
            gridPool[i]->GetNode()->SetActive(true);
        }
        for (size_t i = shown; i < gridPool.size(); ++i)
            if (gridPool[i]) gridPool[i]->GetNode()->SetActive(false);
        // Comes last, since cells were switched on and off above and the grid has to be laid out
        // for the final set.
        Layout::RebuildNow();
    } catch (const std::exception& error) {
        Log::Exception(error, "UIStrikeRushUnclaimedRewardsScreen");
    }
}

// The close action is read even when the base finds no rewards and returns early, so the opener
// still hears that the screen closed.
void UIStrikeRushUnclaimedLeaderboardRewardsScreen::RetrievingScreenDataFromParameters() {
    UIStrikeRushUnclaimedRewardsScreen::RetrievingScreenDataFromParameters();
    _onClose = GetParameter<Action>("OnClose");
}

// The base closes first and the action runs after it, at most once for each time it was set.
void UIStrikeRushUnclaimedLeaderboardRewardsScreen::Close() {
    UIScreenBase::Close();
    if (const Action closed = std::exchange(_onClose, {})) closed();
}

} // namespace pitfold
