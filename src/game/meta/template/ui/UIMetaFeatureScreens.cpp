/*
 * Connects the six screens of a feature to their view models: buttons, countdowns, reward rows and
 * what follows a closing. Each OpenViewModel goes through the base opening, after which the
 * ViewModel member is used. Handlers are dropped again on closing, either by clearing the button
 * or by tying them to UntilClose, since a screen can be opened more than once. The reward screen
 * does the most around this: it fills its rows before opening and plays the home screen's collect
 * animations after closing.
 */
#include "game/meta/template/ui/UIMetaFeatureScreens.h"

#include "core/async/Wait.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/home/collect/UITimer.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

/// How often the reward screen looks whether a collect animation is over.
constexpr int64_t PollMilliseconds = 100;

// Setting the same timer again is avoided, so reopening a screen leaves a running countdown widget
// as it is.
void BindTimer(const Ref<UITimer>& widget, std::shared_ptr<Timer> timer) {
    if (widget->GetTimer() != timer) widget->SetTimer(std::move(timer));
}

// The flag is shared with the animation's callback, so it stays valid whichever side finishes
// first. The wait ends at the first poll after the callback, up to about 100 ms late, and at once
// if the flag is already set.
Task<> WaitForFlag(std::shared_ptr<bool> flag) {
    while (!*flag)
        co_await Delay(PollMilliseconds);
}

} // namespace

REGISTER_TYPE(UIMetaFeatureMainScreenView);
REGISTER_TYPE(UIMetaFeatureInfoScreenView);
REGISTER_TYPE(UIMetaFeatureOnboardingScreenView);
REGISTER_TYPE(UIMetaFeatureCooldownScreenView);
REGISTER_TYPE(UIMetaFeatureFinishedScreenView);
REGISTER_TYPE(UIMetaFeatureRewardScreenItem);
REGISTER_TYPE(UIMetaFeatureRewardScreenView);
REGISTER_TYPE(UIMetaFeatureMainScreen);
REGISTER_TYPE(UIMetaFeatureInfoScreen);
REGISTER_TYPE(UIMetaFeatureOnboardingScreen);
REGISTER_TYPE(UIMetaFeatureCooldownScreen);
REGISTER_TYPE(UIMetaFeatureFinishedScreen);
REGISTER_TYPE(UIMetaFeatureRewardScreen);

void UIMetaFeatureMainScreenView::Describe(Fields& fields) {
    fields("_infoButton", InfoButton);
    fields("_closeButton", CloseButton);
    fields("_timer", Timer);
}

void UIMetaFeatureInfoScreenView::Describe(Fields& fields) {
    fields("_continueButton", ContinueButton);
}

void UIMetaFeatureOnboardingScreenView::Describe(Fields& fields) {
    fields("_uITimer", Timer);
    fields("_startButtonContainer", StartButtonContainer);
    fields("_startButton", StartButton);
    fields("_closeButton", CloseButton);
}

void UIMetaFeatureCooldownScreenView::Describe(Fields& fields) {
    fields("_uiTimer", Timer);
    fields("_closeButton", CloseButton);
}

void UIMetaFeatureFinishedScreenView::Describe(Fields& fields) {
    fields("_closeButton", CloseButton);
    fields("_continueButton", ContinueButton);
}

void UIMetaFeatureRewardScreenItem::Describe(Fields& fields) {
    fields("rewardImage", _rewardImage);
    fields("rewardText", _rewardText);
}

// The reward is taken by value because the text is awaited and the caller's object might not last
// that long. Picture and text are then set together, so a row never pairs a new picture with an
// old amount.
Task<> UIMetaFeatureRewardScreenItem::SetReward(RewardSettings reward) {
    AssetRef<Sprite> sprite = IApp::Settings().GetRewardSprite(reward.Type);
    const std::string text = co_await RewardQuantityTextHelper::GetRewardQuantityTextAsync(reward);
    SetReward(std::move(sprite), text);
}

void UIMetaFeatureRewardScreenItem::SetReward(AssetRef<Sprite> sprite, const std::string& amountText) {
    _rewardImage->SetSprite(std::move(sprite));
    _rewardText->SetText(amountText);
}

void UIMetaFeatureRewardScreenView::Describe(Fields& fields) {
    fields("_claimButton", ClaimButton);
    fields("_rewardsParent", RewardsParent);
    fields("_gridPool", GridPool);
}

void UIMetaFeatureMainScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("View", View);
}

Task<> UIMetaFeatureMainScreen::OpenViewModel(std::shared_ptr<MetaFeatureMainScreenViewModel> viewModel) {
    // The buttons are wired before the base opening is awaited, so the player can close the screen
    // while it is still opening.
    SubscribeToButtonEvents();
    co_await UIMetaFeatureScreen::OpenViewModel(std::move(viewModel));
    // Outside the Ongoing status the widget shows its finished text instead of a countdown.
    if (ViewModel->ShouldShowTimer())
        BindTimer(View->Timer, ViewModel->Timer());
    else
        View->Timer->SetFinishedText();
}

void UIMetaFeatureMainScreen::SubscribeToButtonEvents() {
    // Clearing first means that a second opening leaves one handler per button, so one tap does
    // not act twice.
    UnsubscribeToButtonEvents();
    View->CloseButton->OnClick.Subscribe(this, &UIMetaFeatureMainScreen::Close);
    View->InfoButton->OnClick.Subscribe(this, &UIMetaFeatureMainScreen::OnInfoButtonClicked);
}

void UIMetaFeatureMainScreen::UnsubscribeToButtonEvents() {
    View->CloseButton->OnClick.Clear();
    View->InfoButton->OnClick.Clear();
}

void UIMetaFeatureMainScreen::OnInfoButtonClicked() {
    (void)ViewModel->ShowInfoScreenAsync();
}

void UIMetaFeatureMainScreen::Close() {
    // The handlers go before the base closes, so further taps cannot start another close or open
    // the info screen.
    UnsubscribeToButtonEvents();
    UIMetaFeatureScreen::Close();
}

// Closing the main screen of a finished feature records that its finished state has been shown.
// The flag makes this happen once: later closings find it set and save nothing.
Task<> UIMetaFeatureMainScreen::ActionAfterClose() {
    const std::shared_ptr<MetaFeatureState>& state = ViewModel->Model->State;
    if (ViewModel->Model->GetCurrentFeatureStatus() == MetaFeatureStatus::Finished && !state->ShownFinishedBadge) {
        state->ShownFinishedBadge = true;
        state->SetAsDirty();
        state->TrySave();
    }
    return UIMetaFeatureScreen::ActionAfterClose();
}

void UIMetaFeatureInfoScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("View", View);
}

Task<> UIMetaFeatureInfoScreen::OpenViewModel(std::shared_ptr<MetaFeatureInfoScreenViewModel> viewModel) {
    co_await UIMetaFeatureScreen::OpenViewModel(std::move(viewModel));
    // The button gets its handler only after the opening has been awaited, so taps during the
    // opening do nothing.
    View->ContinueButton->OnClick.Subscribe(this, &UIMetaFeatureInfoScreen::Close);
}

void UIMetaFeatureInfoScreen::Close() {
    UIMetaFeatureScreen::Close();
    View->ContinueButton->OnClick.Clear();
}

void UIMetaFeatureOnboardingScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("View", View);
}

Task<> UIMetaFeatureOnboardingScreen::OpenViewModel(std::shared_ptr<MetaFeatureOnboardingScreenViewModel> viewModel) {
    co_await UIMetaFeatureScreen::OpenViewModel(std::move(viewModel));
    // OnTimeElapsed may have hidden both during an earlier showing, so they are switched on again
    // here.
    View->Timer->GetNode()->SetActive(true);
    View->StartButtonContainer->SetActive(true);
    View->StartButton->OnClick.Subscribe(this, &UIMetaFeatureOnboardingScreen::OnStartButton);
    View->CloseButton->OnClick.Subscribe(this, &UIMetaFeatureOnboardingScreen::OnCloseButton);
    BindTimer(View->Timer, ViewModel ? ViewModel->Timer() : nullptr);
    // Subscribing again on a later opening changes nothing, so the end of the countdown is handled once.
    View->Timer->OnTimerEnd.Subscribe(this, &UIMetaFeatureOnboardingScreen::OnTimeElapsed);
}

void UIMetaFeatureOnboardingScreen::OnStartButton() {
    // The callback runs before the screen closes, and an unset one is skipped so that the button
    // still closes the screen.
    if (ViewModel->OnStart) ViewModel->OnStart();
    Close();
}

void UIMetaFeatureOnboardingScreen::OnCloseButton() {
    if (ViewModel->OnDecline) ViewModel->OnDecline();
    Close();
}

// When time runs out the player can no longer start, but the screen stays open. The close button
// remains, and using it still raises OnDecline.
void UIMetaFeatureOnboardingScreen::OnTimeElapsed() {
    View->Timer->GetNode()->SetActive(false);
    View->StartButtonContainer->SetActive(false);
}

void UIMetaFeatureOnboardingScreen::Close() {
    UIMetaFeatureScreen::Close();
    View->StartButton->OnClick.Clear();
    View->CloseButton->OnClick.Clear();
}

void UIMetaFeatureCooldownScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("View", View);
}

Task<> UIMetaFeatureCooldownScreen::OpenViewModel(std::shared_ptr<MetaFeatureCooldownScreenViewModel> viewModel) {
    co_await UIMetaFeatureScreen::OpenViewModel(std::move(viewModel));
    View->Timer->GetNode()->SetActive(true);
    BindTimer(View->Timer, ViewModel ? ViewModel->Timer() : nullptr);
    View->Timer->OnTimerEnd.Subscribe(this, &UIMetaFeatureCooldownScreen::OnTimeElapsed);
    // UntilClose limits the handler to this showing, which is why this screen has no Close of its
    // own to clear the button.
    View->CloseButton->OnClick.Subscribe(UntilClose(), this, &UIMetaFeatureCooldownScreen::OnCloseButtonClicked);
}

// Unlike the onboarding screen, this one closes by itself, as it has nothing to show once the
// countdown is over.
void UIMetaFeatureCooldownScreen::OnTimeElapsed() {
    View->Timer->GetNode()->SetActive(false);
    Close();
}

void UIMetaFeatureFinishedScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("View", View);
}

Task<> UIMetaFeatureFinishedScreen::OpenViewModel(std::shared_ptr<MetaFeatureFinishedScreenViewModel> viewModel) {
    co_await UIMetaFeatureScreen::OpenViewModel(std::move(viewModel));
    View->CloseButton->OnClick.Subscribe(UntilClose(), this, &UIMetaFeatureFinishedScreen::OnCloseButtonClicked);
    // Both buttons do the same here: they close the screen.
    View->ContinueButton->OnClick.Subscribe(UntilClose(), this, &UIMetaFeatureFinishedScreen::OnCloseButtonClicked);
}

void UIMetaFeatureRewardScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("View", View);
}

Task<> UIMetaFeatureRewardScreen::OpenViewModel(std::shared_ptr<MetaFeatureRewardScreenViewModel> viewModel) {
    // The rows are filled before the screen opens, so the player does not see those of an earlier
    // showing. The view model is passed along because the ViewModel member is set by the base
    // opening that follows.
    co_await UpdateRewards(viewModel);
    co_await UIMetaFeatureScreen::OpenViewModel(std::move(viewModel));
    View->ClaimButton->OnClick.Subscribe(UntilClose(), this, &UIMetaFeatureRewardScreen::OnClaimButtonClicked);
}

Task<> UIMetaFeatureRewardScreen::UpdateRewards(std::shared_ptr<MetaFeatureRewardScreenViewModel> viewModel) {
    // Rewards returns a list of its own, so the rows stay consistent even if the pending rewards
    // change during the awaits below.
    const std::vector<RewardSettings> rewards = viewModel->Rewards();
    const std::vector<Ref<UIMetaFeatureRewardScreenItem>>& pool = View->GridPool;
    // More rewards than rows show as many as fit; the claim grants them all the same.
    const size_t shown = std::min(rewards.size(), pool.size());
    // With 2 rewards and 5 rows, the first two rows are filled and the last three hidden; with 7
    // rewards, five are shown. Rows are filled one after another, and each is activated only once
    // its picture and text are set.
    for (size_t i = 0; i < shown; ++i) {
        co_await pool[i]->SetReward(rewards[i]);
        pool[i]->GetNode()->SetActive(true);
    }
    for (size_t i = shown; i < pool.size(); ++i)
        pool[i]->GetNode()->SetActive(false);
    // The layout is rebuilt after the last row has been switched, because hidden rows change how
    // the visible ones are arranged.
    Layout::MarkGroupOn(*View->RewardsParent);
    Layout::RebuildNow();
}

void UIMetaFeatureRewardScreen::OnClaimButtonClicked() {
    // The claim is raised before closing, so its callback has been called by the time
    // ActionAfterClose reads the pending amounts.
    ViewModel->OnClaimButtonClicked();
    Close();
}

// Plays coins, lives and unlimited lives in that order, each waiting for the one before. With 50
// coins, no lives and 3600 seconds pending, the coins fly first and the unlimited lives follow.
Task<> UIMetaFeatureRewardScreen::ActionAfterClose() {
    // Without the home screens there is nothing to animate on, so closing ends here.
    if (!MetaFeatureServices::HasScreens()) co_return;
    const Ref<UIHomeCollectAnimations> collect = MetaFeatureServices::Screens()->HomeCollectAnimations;
    const Ref<Node> livesIcon = MetaFeatureServices::Screens()->Home->LivesIconTransform();
    // Each animation gets a fresh flag; a shared one would already be true for the second, which
    // would then not be waited for.
    const auto flag = [] { return std::make_shared<bool>(false); };
    if (UIHome::PendingCoins > 0) {
        const auto done = flag();
        // The callback holds its own reference to the flag, so it can write to it even after this
        // coroutine has gone.
        collect->GiveCoins({0, 0}, UIHome::PendingCoins, {}, [done] { *done = true; });
        co_await WaitForFlag(done);
    }
    if (UIHome::PendingLives > 0) {
        const auto done = flag();
        collect->GiveLives(UIHome::PendingLives, {}, livesIcon, {}, [done] { *done = true; });
        co_await WaitForFlag(done);
    }
    if (UIHome::PendingLivesTimer > 0) {
        const auto done = flag();
        collect->GiveUnlimitedLivesInSeconds(UIHome::PendingLivesTimer, {}, livesIcon, {}, [done] { *done = true; });
        co_await WaitForFlag(done);
    }
}

} // namespace pitfold
