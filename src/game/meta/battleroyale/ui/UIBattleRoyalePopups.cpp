/*
 * Drives the onboarding, reward, info and cooldown popups of the battle royale. An opening first
 * hands the view model to the base, then fills the widgets and subscribes the handlers under
 * `_untilClose`, which Close ends. Onboarding and cooldown compare the server's time with the view
 * model's `Time` and start a timer only while some is left. The start, claim and continue handlers
 * call the view model's callback before closing, and a reward shown after a level puts up the
 * loading view as part of its close.
 */
#include "game/meta/battleroyale/ui/UIBattleRoyalePopups.h"

#include "core/Log.h"
#include "core/text/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/gameflow/GameLoadingModule.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"
#include "game/progression/download/ILoadingView.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/telemetry/liveops/AnalyticsEvents.h"
#include "game/ui/home/collect/UITimer.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/screens/UIScreenAnimations.h"
#include "game/util/async/Timer.h"

namespace pitfold {

REGISTER_TYPE(UIBattleRoyaleOnboardingScreen);
REGISTER_TYPE(UIBattleRoyaleRewardScreen);
REGISTER_TYPE(UIBattleRoyaleInfoScreen);
REGISTER_TYPE(UIBattleRoyaleCooldownScreen);

// Uses the loading view that is already registered, and starts the loading module only when there
// is none. Both paths are awaited, so the caller goes on only after the chosen call has finished.
Task<> ShowLoadingView() {
    if (ILoadingView::Current)
        co_await ILoadingView::Current->Show();
    else
        co_await GameLoadingModule::StartLoading();
}

void UIBattleRoyaleOnboardingScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("uiTimer", uiTimer);
    fields("descriptionTextLabel", descriptionTextLabel);
    fields("descriptionTextLocale", descriptionTextLocale);
    fields("startButton", startButton);
}

Task<> UIBattleRoyaleOnboardingScreen::OpenViewModel(std::shared_ptr<VM> viewModel) {
    co_await UIScreenBaseOf::OpenViewModel(std::move(viewModel));
    // One owner serves both the button and the timer's end, so the single End in Close drops both
    // subscriptions.
    const Owner open = _untilClose.Begin();
    startButton->OnClick.Subscribe(open, this, &UIBattleRoyaleOnboardingScreen::OnStartButton);
    if (BattleRoyaleServices::ServerTime() < ViewModel->Time) {
        uiTimer->GetNode()->SetActive(true);
        // A timer left from an earlier opening is stopped before its pointer is overwritten; after
        // that nothing here could stop it.
        StopTimer();
        _timer = Timer::StartNew(ViewModel->Time);
        uiTimer->SetTimer(_timer);
        uiTimer->OnTimerEnd.Subscribe(open, this, &UIBattleRoyaleOnboardingScreen::OnTimeElapsed);
    } else {
        // A time that is already reached, equality included, takes the same path as a timer
        // running out, so the timer widget is hidden from the start.
        OnTimeElapsed();
    }
    OnDescriptionTextUpdate(descriptionTextLocale.Get());
}

void UIBattleRoyaleOnboardingScreen::OnDescriptionTextUpdate(const std::string& text) {
    // The text is a pattern that receives the number of levels, or 0 while there is no view model.
    descriptionTextLabel->SetPlainText(Text::Format(text, ViewModel ? ViewModel->LevelsAmount : 0));
}

void UIBattleRoyaleOnboardingScreen::OnStartButton() {
    // Presses that arrive once closing has begun are dropped, so the callback and the analytics
    // event are not repeated.
    if (!ViewModel || IsClosing()) return;
    if (ViewModel->OnStartButtonClicked) ViewModel->OnStartButtonClicked();
    AnalyticsEvents::RaiseCtaClicked();
    Close();
}

void UIBattleRoyaleOnboardingScreen::OnCloseButtonClicked() {
    if (ViewModel && ViewModel->OnCloseButtonClicked) ViewModel->OnCloseButtonClicked();
    UIScreenBaseOf::OnCloseButtonClicked();
}

// Works with no timer running, which OpenViewModel, OnTimeElapsed and Close rely on. The timer is
// stopped before the pointer is dropped because `uiTimer` was given it too, so letting go here
// need not end the countdown.
void UIBattleRoyaleOnboardingScreen::StopTimer() {
    if (_timer) _timer->StopTimer();
    _timer.reset();
}

// Only the countdown goes away: unlike the cooldown popup, this one stays open and its start
// button keeps working.
void UIBattleRoyaleOnboardingScreen::OnTimeElapsed() {
    StopTimer();
    uiTimer->SetFinishedText();
    uiTimer->GetNode()->SetActive(false);
}

void UIBattleRoyaleOnboardingScreen::Close() {
    UIScreenBaseOf::Close();
    _untilClose.End();
    StopTimer();
}

void UIBattleRoyaleRewardScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("totalPrizeLabel", totalPrizeLabel);
    fields("playerPrizeLabel", playerPrizeLabel);
    fields("infoPrizeLabel", infoPrizeLabel);
    fields("winnersAvatarRow1", winnersAvatarRow1);
    fields("winnersAvatarRow2", winnersAvatarRow2);
    fields("claimButtonContainer", claimButtonContainer);
    fields("claimButton", claimButton);
    fields("infoPrizeLocale", infoPrizeLocale);
    fields("infoPrizeOneWinnerLocale", infoPrizeOneWinnerLocale);
    fields("infoPrizePaidAlreadyLocale", infoPrizePaidAlreadyLocale);
    fields("_opaqueBackgroundOpenAnimation", _opaqueBackgroundOpenAnimation);
}

void UIBattleRoyaleRewardScreen::OnCreate() {
    UIScreenBaseOf::OnCreate();
    // Remembered before ActionBeforeOpen can replace it, so that a later opening outside the level
    // flow gets it back.
    _createdOpenAnimation = OpenAnimation();
}

Task<> UIBattleRoyaleRewardScreen::ActionBeforeOpen() {
    const bool levelComplete = ViewModel && ViewModel->IsLevelCompleteFlow;
    // Set at each opening, not just for the level flow; otherwise the opaque animation would carry
    // over to the next ordinary opening. It also falls back to the created one when no opaque
    // animation is assigned.
    SetOpenAnimation(levelComplete && _opaqueBackgroundOpenAnimation ? _opaqueBackgroundOpenAnimation
                                                                     : _createdOpenAnimation);
    co_await UIScreenBaseOf::ActionBeforeOpen();
}

Task<> UIBattleRoyaleRewardScreen::OpenViewModel(std::shared_ptr<VM> viewModel) {
    co_await UIScreenBaseOf::OpenViewModel(std::move(viewModel));
    totalPrizeLabel->SetPlainText(std::to_string(ViewModel->TotalPrizeAmount));
    playerPrizeLabel->SetPlainText(std::to_string(ViewModel->PlayerPrizeAmount));
    claimButton->OnClick.Subscribe(_untilClose.Begin(), this, &UIBattleRoyaleRewardScreen::OnClaimButton);
    // This count includes the player, while the text speaks of the others: 5 winners put 4 into
    // it. A count of 0 or 1 takes the single-winner text, and a pot already paid overrides both.
    const int winners = int(ViewModel->WinnersData.size());
    if (ViewModel->PotPaidAlready)
        infoPrizeLabel->SetPlainText(infoPrizePaidAlreadyLocale.Get());
    else
        infoPrizeLabel->SetPlainText(winners <= 1 ? infoPrizeOneWinnerLocale.Get()
                                                  : infoPrizeLocale.Format(winners - 1));
    ShowWinners();
}

std::pair<int, int> UIBattleRoyaleRewardScreen::RowCounts(int winners, int firstRowWidgets, int secondRowWidgets) {
    const int shown = std::min(winners, firstRowWidgets + secondRowWidgets);
    if (shown <= 0) return {0, 0};
    // Splits the winners evenly, the odd one going to the first row, with each half capped by its
    // own row. For 5 winners and two rows of 4 this gives 3 and 2. The two counts never add up to
    // more than `winners`, which the indexing in ShowWinners depends on.
    return {std::min((shown + 1) / 2, firstRowWidgets), std::min(shown / 2, secondRowWidgets)};
}

void UIBattleRoyaleRewardScreen::ShowWinners() {
    // Everything is hidden first, so an opening with fewer winners shows no avatars left from the
    // one before.
    for (const auto* row : {&winnersAvatarRow1, &winnersAvatarRow2})
        for (const Ref<UIAvatar>& avatar : *row)
            if (avatar) avatar->GetNode()->SetActive(false);
    // A copy, because the player and empty entries are erased from it while the view model's list
    // has to stay whole.
    SocialEventPlayers others = ViewModel->WinnersData;
    const std::string playerId =
        BattleRoyaleServices::Identity() ? BattleRoyaleServices::Identity()->GetPlayerId() : std::string();
    // Without this check an unknown player id would match, and remove, any winner whose own id is
    // empty.
    if (!playerId.empty())
        std::erase_if(others, [&](const auto& winner) { return winner && winner->Id() == playerId; });
    // The player's own record may carry no id here; it is the one marked as local.
    std::erase_if(others, [](const auto& winner) { return !winner || winner->IsLocalPlayer(); });
    // Counted after the erasing, so the rows are balanced over the avatars really shown and the
    // entries dereferenced below are not null.
    const auto [first, second] =
        RowCounts(int(others.size()), int(winnersAvatarRow1.size()), int(winnersAvatarRow2.size()));
    const auto fill = [&](const Ref<UIAvatar>& avatar, const SocialEventPlayersData& winner) {
        if (!avatar) return;
        avatar->FromSocialEventData(winner);
        avatar->GetNode()->SetActive(true);
    };
    for (int i = 0; i < first; ++i)
        fill(winnersAvatarRow1[size_t(i)], *others[size_t(i)]);
    // Carries on where the first row stopped: with counts of 3 and 2, the first row takes entries
    // 0 to 2 and this one 3 and 4.
    for (int i = 0; i < second; ++i)
        fill(winnersAvatarRow2[size_t(i)], *others[size_t(first + i)]);
}

void UIBattleRoyaleRewardScreen::OnClaimButton() {
    if (!ViewModel || IsClosing()) return;
    // A claim callback that throws a standard exception is logged and the popup still closes;
    // otherwise the player would be left in front of it.
    try {
        if (ViewModel->OnClaimButtonClicked) ViewModel->OnClaimButtonClicked();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
    Close();
}

Task<> UIBattleRoyaleRewardScreen::ActionBeforeClose() {
    // Awaited, so after a level the loading view has been shown before this step of the close
    // completes.
    if (ViewModel && ViewModel->IsLevelCompleteFlow) co_await ShowLoadingView();
}

void UIBattleRoyaleRewardScreen::Close() {
    UIScreenBaseOf::Close();
    _untilClose.End();
}

void UIBattleRoyaleInfoScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("continueButton", continueButton);
    fields("defeatPlayersLabel", defeatPlayersLabel);
    fields("grandPrizeLabel", grandPrizeLabel);
    fields("defeatPlayersLocale", defeatPlayersLocale);
    fields("participantAvatars", participantAvatars);
}

Task<> UIBattleRoyaleInfoScreen::OpenViewModel(std::shared_ptr<VM> viewModel) {
    // The base calls the view model's `OnOpen` and, at closing, its `OnClose`: calling them here too would open what
    // follows twice.
    co_await UIScreenBaseOf::OpenViewModel(std::move(viewModel));
    continueButton->OnClick.Subscribe(_untilClose.Begin(), this, &UIBattleRoyaleInfoScreen::OnContinueButton);
    for (const Ref<UIAvatar>& avatar : participantAvatars)
        if (avatar) avatar->GetNode()->SetActive(false);
    // Limits the avatars only. The label below gets the full number of participants, so 100
    // participants with 8 widgets still read as 100.
    const size_t shown = std::min(ViewModel->ParticipantsData.size(), participantAvatars.size());
    for (size_t i = 0; i < shown; ++i)
        if (participantAvatars[i] && ViewModel->ParticipantsData[i]) {
            participantAvatars[i]->FromSocialEventData(*ViewModel->ParticipantsData[i]);
            participantAvatars[i]->GetNode()->SetActive(true);
        }
    defeatPlayersLabel->SetPlainText(defeatPlayersLocale.Format(ViewModel->ParticipantsData.size()));
}

void UIBattleRoyaleInfoScreen::OnContinueButton() {
    if (!ViewModel || IsClosing()) return;
    if (ViewModel->OnContinueButtonClicked) ViewModel->OnContinueButtonClicked();
    Close();
}

void UIBattleRoyaleInfoScreen::Close() {
    // Ended before the base starts closing, so no further press reaches OnContinueButton from then
    // on.
    _untilClose.End();
    UIScreenBaseOf::Close();
}

void UIBattleRoyaleCooldownScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("uiTimer", uiTimer);
}

Task<> UIBattleRoyaleCooldownScreen::OpenViewModel(std::shared_ptr<VM> viewModel) {
    co_await UIScreenBaseOf::OpenViewModel(std::move(viewModel));
    // With no time left the popup closes during its own opening, before a timer or subscription of
    // this opening exists, so Close has to cope with an empty `_timer`.
    if (BattleRoyaleServices::ServerTime() >= ViewModel->Time) co_return OnTimeUp();
    uiTimer->GetNode()->SetActive(true);
    if (_timer) _timer->StopTimer();
    _timer = Timer::StartNew(ViewModel->Time);
    uiTimer->SetTimer(_timer);
    uiTimer->OnTimerEnd.Subscribe(_untilClose.Begin(), this, &UIBattleRoyaleCooldownScreen::OnTimeUp);
}

// Reached both from an opening that comes too late and from the timer's end; either way the popup
// closes without any press.
void UIBattleRoyaleCooldownScreen::OnTimeUp() {
    uiTimer->GetNode()->SetActive(false);
    Close();
}

void UIBattleRoyaleCooldownScreen::Close() {
    UIScreenBaseOf::Close();
    _untilClose.End();
    if (_timer) _timer->StopTimer();
    _timer.reset();
}

} // namespace pitfold
