/*
 * Draws the ladder popup from the manager's state and stores none of the progress itself.
 * BuildSteps makes a LadderStep per configured step and subscribes to the manager's Changed event;
 * from then on a change runs Refresh, which redraws the gauge and hands the current reward index
 * down to the steps. Opening scrolls to the current step and ties the countdown to the backend's
 * timer, which closing releases again. The manager may be absent, so its users check for it first.
 */
#include "game/meta/ladder/LadderPanel.h"

#include "core/async/Wait.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/GameSettings.h"
#include "game/config/HeldReward.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/RewardType.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/meta/ladder/LadderAnalyticsHandler.h"
#include "game/meta/ladder/LadderHomeButton.h"
#include "game/meta/ladder/LadderManager.h"
#include "game/meta/ladder/LadderServices.h"
#include "game/ui/level/InfoPopups.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/progress/ProgressBar.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

constexpr float InfoFadeSeconds = 0.3f;
// Counted from the end of the fade-in: hiding starts 0.3 + 3.3 = 3.6 seconds after the tap.
constexpr float InfoShownSeconds = 3.3f;
constexpr int FocusDelayMilliseconds = 100;

LadderManager* Manager() {
    return LadderServices::Manager();
}

} // namespace

REGISTER_TYPE(LadderStep);
REGISTER_TYPE(LadderPanel);
REGISTER_HANDLER(LadderStep, ClickOnStep);
REGISTER_HANDLER(LadderPanel, ClickOnInfosButton);

void LadderStep::Describe(Fields& fields) {
    fields("rewardIcon", rewardIcon);
    fields("descTmp", descTmp);
    fields("descLocalizedString", descLocalizedString);
    fields("rewardAmountTmp", rewardAmountTmp);
    fields("lockedIcon", lockedIcon);
    fields("unlockedIcon", unlockedIcon);
    fields("checkMarkIcon", checkMarkIcon);
    fields("rewardIndexTmp", rewardIndexTmp);
    fields("glow", glow);
    fields("unlimitedIcon", unlimitedIcon);
    fields("defaultInfoPopUp", defaultInfoPopUp);
    fields("x2InfoPopUp", x2InfoPopUp);
    fields("lines", lines);
}

// A step that is enabled again starts with both bubbles hidden and can be tapped, whatever state
// it was left in.
void LadderStep::OnEnable() {
    defaultInfoPopUp->Alpha = 0;
    x2InfoPopUp->Alpha = 0;
    showingInfoPopUp = false;
}

void LadderStep::Init(const LadderStepData& stepData, int stepIndex, bool isLastStep) {
    _stepIndex = stepIndex;
    // Remembered because InfoGroup picks the bubble by it, both when showing and when hiding.
    _isX2 = stepData.rewardInfos.Type() == RewardType::SpecialItem_x2;
    // Indices count from 0, the labels from 1.
    rewardIndexTmp->SetText(std::to_string(stepIndex + 1));
    rewardIcon->SetSprite(IApp::Settings().GetRewardSprite(stepData.rewardInfos.Type()));
    rewardAmountTmp->SetText(RewardQuantityTextHelper::GetRewardQuantityText(stepData.rewardInfos));
    unlimitedIcon->SetActive(false);
    lines->SetActive(!isLastStep);
    // The item's name goes into the text here and not in UpdateStep, so a different special item
    // shows in the steps only after they are built again.
    const std::string id = Manager() ? Manager()->CurrentSpecialItemId() : std::string();
    descTmp->SetText(descLocalizedString.Format(stepData.numberOfItemsToGet, Strings::Get(id)));
}

void LadderStep::UpdateStep(int currentStep) {
    // The step being filled still counts as locked. With currentStep 2, steps 0 and 1 show the
    // check mark, step 2 is locked and glows, and step 3 is locked without a glow.
    locked = _stepIndex >= currentStep;
    lockedIcon->SetActive(locked);
    unlockedIcon->SetActive(!locked);
    checkMarkIcon->SetActive(!locked);
    rewardIndexTmp->GetNode()->SetActive(locked);
    glow->SetActive(_stepIndex == currentStep);
}

Ref<CanvasGroup> LadderStep::InfoGroup() const {
    return _isX2 ? x2InfoPopUp : defaultInfoPopUp;
}

void LadderStep::ClickOnStep() {
    // Paid steps ignore taps, and so does a step whose bubble is still up, which keeps a second
    // hide from being scheduled for the same bubble.
    if (showingInfoPopUp || !locked) return;
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Bubble);
    showingInfoPopUp = true;
    UiTween::Fade(InfoGroup(), 1, InfoFadeSeconds);
    Tween::After(this, InfoFadeSeconds + InfoShownSeconds, [this] { HideInfoPopUp(); });
}

void LadderStep::HideInfoPopUp() {
    // The flag drops only once the fade-out has finished, so a tap during the fade does nothing.
    UiTween::Fade(InfoGroup(), 0, InfoFadeSeconds).OnComplete([this] { showingInfoPopUp = false; });
}

void LadderPanel::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("timerTmp", timerTmp);
    fields("specialItemIcon", specialItemIcon);
    fields("specialItemAmountProgressTmp", specialItemAmountProgressTmp);
    fields("progressBar", progressBar);
    fields("rewardIcon", rewardIcon);
    fields("rewardAmountTmp", rewardAmountTmp);
    fields("stepsRoot", stepsRoot);
    fields("ladderScrollRect", ladderScrollRect);
    fields("stepTemplate", stepTemplate);
    fields("gaugeRoot", gaugeRoot);
    fields("everythingUnlockedRoot", everythingUnlockedRoot);
    fields("backgroundImage", backgroundImage);
    fields("backgroundImageDefault", backgroundImageDefault);
}

void LadderPanel::OnCreate() {
    _instance = this;
    // A panel that starts closed is switched off here; OnPanelHidden does the same after later
    // closings.
    if (State() == States::Closed) SetActive(false);
}

void LadderPanel::ApplyTheme(AssetRef<Sprite> background) {
    backgroundImage->SetSprite(background ? background : backgroundImageDefault);
}

// The manager's config and special item must be in place before this runs, as the steps take their
// rewards and texts from them.
void LadderPanel::BuildSteps() {
    for (auto step = ladderSteps.rbegin(); step != ladderSteps.rend(); ++step)
        if (*step) (*step)->GetNode()->Destroy();
    ladderSteps.clear();
    if (!Manager()) return;
    const std::vector<LadderStepData>& steps = Manager()->CurrentLadderData().ladderSteps;
    // The last step is at the top.
    for (int cell = 0; cell < int(steps.size()); ++cell) {
        // With four steps, cell 0 gets index 3 and cell 3 gets index 0. ladderSteps keeps this
        // reversed order, and FocusOnCurrentReward counts on it.
        const int index = int(steps.size()) - 1 - cell;
        const Ref<LadderStep> step = stepTemplate.Instantiate(stepsRoot);
        step->GetNode()->SetName(fmt::format("step{}", index + 1));
        step->Init(steps[size_t(index)], index, index == int(steps.size()) - 1);
        step->UpdateStep(Manager()->CurrentRewardIndex());
        ladderSteps.push_back(step);
    }
    Manager()->Changed.Subscribe(this, [this] { Refresh(); });
    Refresh();
}

void LadderPanel::Refresh() {
    LadderManager* manager = Manager();
    if (!manager) return;
    const bool done = manager->HasReachedMaxSteps();
    gaugeRoot->SetActive(!done);
    everythingUnlockedRoot->SetActive(done);
    if (const auto item = manager->CurrentSpecialItem()) specialItemIcon->SetSprite(item->Icon);
    // Null once all steps are paid; the icon and amount then keep their old content, under a gauge
    // that was hidden above.
    if (const RewardSettings* reward = manager->CurrentReward()) {
        rewardIcon->SetSprite(IApp::Settings().GetRewardSprite(RewardTypeOf(*reward)));
        rewardAmountTmp->SetText(RewardQuantityTextHelper::GetRewardQuantityText(*reward));
    }
    const int target = manager->CurrentSpecialNumberOfItemsToGet();
    const int progress = manager->CurrentItemsProgress();
    specialItemAmountProgressTmp->SetText(fmt::format("{}/{}", progress, target));
    // 3 of 12 items fill the bar to 0.25. A target of 0 shows a full bar instead of dividing by
    // zero.
    progressBar->SetValue(target > 0 ? float(progress) / float(target) : 1.0f);
    UpdateLadder();
}

void LadderPanel::UpdateLadder() {
    if (!Manager()) return;
    for (const Ref<LadderStep>& step : ladderSteps)
        if (step) step->UpdateStep(Manager()->CurrentRewardIndex());
}

void LadderPanel::FocusOnCurrentReward() {
    // A single step would make the divisor below zero, and there is nothing to scroll to anyway.
    if (!Manager() || ladderSteps.size() < 2) return;
    const int steps = int(ladderSteps.size());
    // With five steps and reward index 1 the cell is 3 and the position 1 - 3/4 = 0.25. When all
    // are paid, cell 0 gives 1, the top; an index of 5 would otherwise give cell -1.
    const int cell = Manager()->HasReachedMaxSteps() ? 0 : steps - 1 - Manager()->CurrentRewardIndex();
    ladderScrollRect->SetVerticalPosition(1 - float(cell) / float(steps - 1));
}

Task<> LadderPanel::FocusOnCurrentRewardWithDelay(int milliseconds) {
    // Dividing by 1000.0 keeps the fraction: 100 milliseconds become 0.1 seconds, where integer
    // division would give 0.
    co_await WaitSeconds(milliseconds / 1000.0);
    FocusOnCurrentReward();
}

void LadderPanel::OnOpening() {
    UIPopup::OnOpening();
    FocusOnCurrentReward();
    FocusOnCurrentRewardWithDelay(FocusDelayMilliseconds);
    if (IPlayfabManager* backend = LadderServices::Backend())
        backend->RegisterTimerCallback(this, [this](DateTime) {
            if (Manager()) timerTmp->SetText(Manager()->GetFormattedTimeUntilEndOfLadder());
        });
    // Sets the countdown right away, so that the label does not show old text until the timer
    // first calls back.
    if (Manager()) timerTmp->SetText(Manager()->GetFormattedTimeUntilEndOfLadder());
    Refresh();
}

void LadderPanel::OnOpened() {
    UIPopup::OnOpened();
    if (!_popupTimeTracker) _popupTimeTracker = std::make_unique<PopupTimeTracker>();
    _popupTimeTracker->StartTracking();
}

void LadderPanel::OnClosed() {
    UIPopup::OnClosed();
    // Pairs with the registration in OnOpening, under the same key, so the countdown is not
    // updated while the panel is closed.
    if (IPlayfabManager* backend = LadderServices::Backend()) backend->UnregisterTimerCallback(this);
    if (Manager()) {
        if (const Ref<LadderHomeButton> button = Manager()->HomeButton())
            button->CompleteTreasureItemOnboardingIfVisible();
        // The elapsed time is read before tracking stops below; a panel closed without a tracker
        // reports 0.
        LadderAnalyticsHandler::TrackMenuClosed(Manager()->CurrentLadderData().ladderSteps,
                                                _popupTimeTracker ? _popupTimeTracker->GetElapsedSeconds() : 0);
    }
    if (_popupTimeTracker) _popupTimeTracker->StopTracking();
}

void LadderPanel::OnDestroy() {
    // Cleared only if it still points here, so that destroying an old panel does not drop a newer
    // one that has registered since.
    if (_instance == this) _instance = {};
    _popupTimeTracker.reset();
    UIPopup::OnDestroy();
}

void LadderPanel::OnPanelHidden() {
    GetNode()->SetActive(false);
}

void LadderPanel::ClickOnInfosButton() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Popup_OpenCloseMenu);
    const Ref<UIManager> screens = LadderServices::Screens();
    // The tap is felt and heard even when there is no popup to open.
    if (!screens || !screens->TreasureItemInfoPopup || !Manager()) return;
    screens->TreasureItemInfoPopup->Populate(Manager()->CurrentSpecialItemIcon(), {});
    screens->TreasureItemInfoPopup->Open();
}

Task<> LadderPanel::ShowRewardAnimationAsync() {
    // This is the reward of the step being filled, so the call belongs before the manager moves on
    // to the next step. Without a reward or a claim animation the task ends at once.
    const RewardSettings* reward = Manager() ? Manager()->CurrentReward() : nullptr;
    const Ref<LadderClaimRewardAnim> claim = LadderServices::ClaimAnimation();
    if (!reward || !claim) co_return;
    claim->Init(*reward);
    co_await claim->ShowAsync();
}

} // namespace pitfold
