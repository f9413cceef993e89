/*
 * Drives the team event's part of the interface: the home badge, the steps with their rewards, the
 * progress bars, the event window with its leaderboard, the join and info popups, and what a
 * level's end says about collected items. The manager gives the event, the team's total and what
 * was claimed. The saved CurrentProgress holds what the bars have shown so far, which may trail
 * the total, and it decides which claim buttons open. Claims grant and record a reward before its
 * chest is shown, and a chest's callback leads on to the next one. Widgets fetch the manager anew
 * in callbacks that run later.
 */
#include "game/meta/social/teamevent/TeamEventViews.h"

#include "core/async/Wait.h"
#include "core/object/Lifespan.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/records/PlayerProfileData.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/GameManager.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/meta/social/teamevent/TeamEventAnalyticsHandler.h"
#include "game/meta/social/teamevent/TeamEventLeaderboard.h"
#include "game/meta/social/teamevent/TeamEventManager.h"
#include "game/meta/social/teamevent/TeamEventServices.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/meta/social/teamevent/TeamEventTunables.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/AccountState.h"
#include "game/telemetry/liveops/AnalyticsEvents.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/home/profile/UIProfile.h"
#include "game/ui/home/profile/UITeamLogo.h"
#include "game/ui/screens/CommonPrompts.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/team/UITeam.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {
namespace {

/// The team page shows the bar over its chat only while the event has one to show.
void RefreshTeamPage() {
    if (const Ref<UIManager> screens = TeamEventServices::Screens();
        const Ref<UITeam> page = screens ? screens->Teams : nullptr)
        page->RefreshTeamEventUi();
}

// A bubble's own fade and how long it stays before it hides itself, in seconds.
constexpr float BubbleFadeSeconds = 0.2f;
constexpr float BubbleShownSeconds = 2.5f;
// How long the bars and the shown progress take to catch up with a grown team total.
// AnimateProgressBars divides it among the bars that have something to fill.
constexpr double ProgressDelaySeconds = 1;
constexpr const char* RewardSource = "TeamGardening";

void LightHaptic() {
    VibrationsManager::VibrateHaptic(VibrationType::Light);
}

void Toast(const LocalizedString& text) {
    if (const Ref<AlertMessage> alert = TeamEventServices::Alerts()) alert->ShowMessage(text.Get());
}

// Null without a manager or before a difficulty is chosen, so callers test it before use. The
// pointer leads into the manager's own variation, so it is for use at once and not for keeping
// across frames.
const std::vector<VariationData>* Steps() {
    const auto manager = TeamEventServices::Manager();
    return manager && manager->CurrentDifficultyVariation ? &manager->CurrentDifficultyVariation->variationData
                                                          : nullptr;
}

/// Grants the rewards and gives the chest what it shows.
UIChestReward::Rewards Grant(const std::vector<RewardSettings>& rewards) {
    // The player's resources are credited here, before the chest opens. The returned list holds
    // the type, sprite and quantity to display, in the order of the rewards.
    UIChestReward::Rewards shown;
    for (const RewardSettings& reward : rewards) {
        TeamEventServices::Resources()->GrantRewards(reward, RewardSource, ResourceFlowReason::Other, {}, true);
        shown.push_back({reward.Type, IApp::Settings().GetRewardSprite(reward.Type), reward.Quantity});
    }
    return shown;
}

ChestType TeamChest(int index) {
    // Steps count from 0, so index 2 gives TEAM_EVENT_TIER_3. An index outside 0 to 2 falls back
    // to the first tier.
    switch (index) {
    case 1: return ChestType::TEAM_EVENT_TIER_2;
    case 2: return ChestType::TEAM_EVENT_TIER_3;
    default: return ChestType::TEAM_EVENT_TIER_1;
    }
}

} // namespace

REGISTER_TYPE(TeamEventButton);
REGISTER_TYPE(TeamEventRewardPreviewButton);
REGISTER_TYPE(TeamEventProgressUI);
REGISTER_TYPE(TeamsGlobalMessage);
REGISTER_TYPE(TeamEventUI);
REGISTER_TYPE(TeamEventJoinPopUp);
REGISTER_TYPE(TeamEventInfoPopup);
REGISTER_TYPE(UITeamEventLossWarningInfoItem);
REGISTER_HANDLER(TeamEventButton, OnButtonClick);
REGISTER_HANDLER(TeamEventRewardPreviewButton, OnRewardClick);
REGISTER_HANDLER(TeamEventRewardPreviewButton, OnClaimClick);
REGISTER_HANDLER(TeamEventRewardPreviewButton, OnGrayClaimClick);
REGISTER_HANDLER(TeamEventUI, OnClickClaimAllRewards);
REGISTER_HANDLER(TeamEventUI, OnClickContinue);
REGISTER_HANDLER(TeamEventUI, ClosePopup);
REGISTER_HANDLER(TeamEventUI, OpenInfo);
REGISTER_HANDLER(TeamEventJoinPopUp, OnClickJoin);
REGISTER_HANDLER(TeamEventJoinPopUp, CloseTuto);
REGISTER_HANDLER(TeamEventJoinPopUp, ClosePopup);
REGISTER_HANDLER(TeamEventInfoPopup, _ClosePopup);

// The badge

void TeamEventButton::Describe(Fields& fields) {
    fields("_timerTmp", _timerTmp);
    fields("_timerGo", _timerGo);
    fields("_teamEventButtonAnimation", _teamEventButtonAnimation);
    fields("_redNotif", _redNotif);
    fields("_greenNotif", _greenNotif);
    fields("_greenNotifTmp", _greenNotifTmp);
    fields("_claimGo", _claimGo);
}

MetaFeatureBadgePosition TeamEventButton::Position() const {
    return TeamEventServices::Tunables()->GetMetaFeatureBadgePosition("team_event");
}

void TeamEventButton::OnCreate() {
    _instance = this;
}

void TeamEventButton::OnDestroy() {
    // A newer badge may already have taken the place of this one, so the shared reference is
    // cleared only while it still points here.
    if (_instance == this) _instance = {};
    UILegacyFeatureBadge::OnDestroy();
}

void TeamEventButton::Init() {
    _instance = this;
    // Without a manager the badge asks to be hidden, as it does when the event is not enabled.
    const auto manager = TeamEventServices::Manager();
    SetShouldBeVisible(manager && manager->TeamEventEnabled());
}

void TeamEventButton::OnEnable() {
    const auto manager = TeamEventServices::Manager();
    if (!manager) return;
    // The override lets the count through even while the badge waits for its items animation,
    // since a badge that was just enabled has to show its present state.
    SetGreenNotificationIcon(manager->ClaimCount(), true);
    if (const Ref<PlayfabManager> playfab = TeamEventServices::BackendComponent())
        playfab->RegisterTimerCallback(WhileEnabled(), [this](DateTime) { UpdateTimerLabel(); });
    if (manager->CurrentTeamEventData()) {
        SetProgression();
    } else if (_teamEventButtonAnimation) {
        // Without event data there are no checkpoints to draw. A single maximum of 1 with the
        // value 0 gives an empty bar.
        _teamEventButtonAnimation->maxValues = {1};
        _teamEventButtonAnimation->SetValue(0);
    }
}

void TeamEventButton::UpdateTimerLabel() {
    if (const auto manager = TeamEventServices::Manager(); manager && _timerTmp)
        _timerTmp->SetText(manager->GetFormattedTimeUntilEndOfTeamEvent());
}

void TeamEventButton::SetProgression() {
    const auto manager = TeamEventServices::Manager();
    const std::vector<VariationData>* steps = Steps();
    if (!manager || !manager->CurrentTeamEventData() || !steps || steps->empty() || !_teamEventButtonAnimation) return;
    std::vector<int> checkpoints;
    // The checkpoints go in as running totals from the start of the event, such as 100, 250, 500,
    // and not as the size of each step. TeamTotal is on the same scale.
    for (const VariationData& step : *steps)
        checkpoints.push_back(step.Checkpoint);
    _teamEventButtonAnimation->maxValues = checkpoints;
    _teamEventButtonAnimation->SetValue(manager->TeamTotal());
}

void TeamEventButton::SetGreenNotificationIcon(int amount, bool overrideWaitForAnim) {
    const auto manager = TeamEventServices::Manager();
    // While the items still fly to the badge, the count is held back so that it does not run ahead
    // of them. An override passes this, and so does the end of the event.
    if (!manager || (WaitForAnimToUpdate && !overrideWaitForAnim && !manager->IsTeamEventOver())) return;
    // Rewards that the team reached stay closed to a player who brought nothing: with an amount of
    // 2 and no item brought, the timer stays and the claim mark is hidden.
    const bool claimable = amount >= 1 && manager->PlayerHasAtLeastBringOneItemToTeam();
    if (_greenNotif) _greenNotif->SetActive(claimable);
    if (_claimGo) _claimGo->SetActive(claimable);
    if (_greenNotifTmp) _greenNotifTmp->SetText(std::to_string(amount));
    if (_timerGo) _timerGo->SetActive(!claimable);
}

void TeamEventButton::SetRedNotificationIcon(bool active) {
    if (_redNotif) _redNotif->SetActive(active);
}

Task<> TeamEventButton::AnimateSpecialItemsAsync(int amount) {
    // With no items there is nothing to fly in, so the task ends at once and whoever awaits it
    // goes on without delay.
    if (!_teamEventButtonAnimation || amount < 1) co_return;
    const bool onRight = Position().Column == ColumnType::Right;
    co_await _teamEventButtonAnimation->AnimateSpecialItemsAsync("TeamEvent", amount, onRight, true);
}

void TeamEventButton::OnButtonClick() {
    const auto manager = TeamEventServices::Manager();
    const Ref<GameManager> game = TeamEventServices::GameComponent();
    // The order of these checks decides what a tap does. Home must have finished its animations,
    // the player must be online, data expected for a player in the event must have come, and a
    // team must exist. Only then is it chosen between the window and the join popup.
    if (!manager || (game && !game->HasFinishedAnimationsLoop())) return;
    if (!TeamEventServices::IsOnline()) return Toast(LocalizedStringsDatabase::TeamEventErrorNoConnection);
    const TeamEventState& state = TeamEventManager::State();
    if (state.PlayerIsInTeamEvent && !manager->CurrentTeamEventData())
        return Toast(LocalizedStringsDatabase::TeamEventMessageLoading);
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    // The event is played in a team: one is found first, after a word on what teams are for.
    if (!team || team->TeamID.empty()) return CommonPrompts::SendPlayerToTeamPageWithPopup();
    // The join popup is for a running event that the player has not met yet. Once it has opened in
    // this session, or the event is over, the tap leads straight to the window.
    if (state.ProgressionPopUpOpenedForThisEvent || manager->PopUpShownThisSession || !manager->TeamEventEnabled() ||
        manager->IsTeamEventOver())
        return TeamEventUI::OpenTeamEventWindow();
    // The task is dropped on purpose: nothing here waits for the popup to close.
    if (const Ref<TeamEventJoinPopUp> popup = TeamEventServices::JoinPopup()) (void)popup->OpenAsync();
}

// The reward steps

void TeamEventRewardPreviewButton::Describe(Fields& fields) {
    // TeamEventProgressUI::OnCreate overwrites this with the button's place in its list. That
    // place is also the step's index in claims and in the choice of chest.
    fields("Index", Index);
    fields("_rewardImage", _rewardImage);
    fields("_rewardAmount", _rewardAmount);
    fields("_amountContainer", _amountContainer);
    fields("_checkpointTmp", _checkpointTmp);
    fields("_remainingTmp", _remainingTmp);
    fields("_claimButton", _claimButton);
    fields("_grayClaimButton", _grayClaimButton);
    fields("_claimedGo", _claimedGo);
    fields("_outline", _outline);
    fields("_rewardsCanvasGroup", _rewardsCanvasGroup);
    fields("_cantClaimCanvasGroup", _cantClaimCanvasGroup);
    fields("_rewardSlots", _rewardSlots);
    fields("_rewardSlotAmounts", _rewardSlotAmounts);
}

void TeamEventRewardPreviewButton::OnEnable() {
    // A bubble may have been visible when the button was disabled. Both are set transparent
    // without a fade and their flags are cleared, since ShowBubble refuses to open a bubble that
    // is marked as showing.
    if (_rewardsCanvasGroup) _rewardsCanvasGroup->Alpha = 0;
    if (_cantClaimCanvasGroup) _cantClaimCanvasGroup->Alpha = 0;
    _showingRewards = _showingCantClaim = false;
    SetRewardGoalState();
}

void TeamEventRewardPreviewButton::UpdateCheckpointAndRewards(const VariationData& step) {
    SetRewards(step.rewards);
    SetCheckPointValue(step.Checkpoint);
}

void TeamEventRewardPreviewButton::SetCheckPointValue(int value) {
    // The value is kept even when the label is left blank. RefreshRewardsButtons compares the
    // shown progress with it, and 0 stands for a step that was reset.
    _checkPointValue = value;
    if (_checkpointTmp) _checkpointTmp->SetText(value == 0 ? std::string() : std::to_string(value));
}

void TeamEventRewardPreviewButton::SetRewards(const std::vector<RewardSettings>& rewards) {
    _rewards = rewards;
    if (_rewardImage) _rewardImage->SetActive(!rewards.empty());
    if (rewards.empty()) return;
    // The first reward stands for the whole step on the button, while the bubble's slots list the
    // rewards one by one.
    if (_rewardImage) _rewardImage->SetSprite(IApp::Settings().GetRewardSprite(rewards.front().Type));
    if (_rewardAmount) _rewardAmount->SetText(RewardQuantityTextHelper::GetRewardQuantityText(rewards.front()));
    // Slots beyond the rewards are hidden, and rewards beyond the slots are not drawn. With 4
    // slots and 2 rewards, slots 0 and 1 are filled and 2 and 3 are switched off. The list of
    // amounts may be shorter than that of the slots, hence the second bound.
    for (size_t slot = 0; slot < _rewardSlots.size(); ++slot) {
        const bool used = slot < rewards.size();
        _rewardSlots[slot]->SetActive(used);
        if (!used) continue;
        _rewardSlots[slot]->SetSprite(IApp::Settings().GetRewardSprite(rewards[slot].Type));
        if (slot < _rewardSlotAmounts.size())
            _rewardSlotAmounts[slot]->SetText(RewardQuantityTextHelper::GetRewardQuantityText(rewards[slot]));
    }
}

void TeamEventRewardPreviewButton::RefreshRewardState(bool isClaimable, bool isClaimed) {
    const auto manager = TeamEventServices::Manager();
    const bool brought = manager && manager->PlayerHasAtLeastBringOneItemToTeam();
    // A step is open once it is reached and not yet claimed. It then has the outline and one of
    // two buttons: the claim button if the player brought an item, the gray one if not. A reached
    // step hides its checkpoint, whether it was claimed or not.
    const bool open = isClaimable && !isClaimed;
    if (_checkpointTmp) _checkpointTmp->SetActive(!isClaimable);
    if (_amountContainer) _amountContainer->SetActive(!isClaimable);
    if (_claimButton) _claimButton->SetActive(open && brought);
    if (_grayClaimButton) _grayClaimButton->SetActive(open && !brought);
    if (_claimedGo) _claimedGo->SetActive(isClaimed);
    if (_outline) _outline->SetActive(open);
}

void TeamEventRewardPreviewButton::SetRewardGoalState() {
    if (!_remainingTmp) return;
    const auto manager = TeamEventServices::Manager();
    if (!manager || !manager->CurrentTeamEventData()) return _remainingTmp->SetText("");
    // This text follows the team's real total and not the progress that the bars have shown. With
    // a checkpoint of 250 and a total of 175 it is formatted with 75; from 250 on it says that the
    // goal is reached.
    const int total = manager->TeamTotal();
    _remainingTmp->SetText(total < _checkPointValue
                               ? LocalizedStringsDatabase::TeamEventRemaining.Format(_checkPointValue - total)
                               : LocalizedStringsDatabase::TeamEventGoalReached.Get());
}

void TeamEventRewardPreviewButton::Reset() {
    SetRewards({});
    SetCheckPointValue(0);
    // Being inactive matters beyond the look: RefreshRewardsButtons skips inactive steps, and a
    // checkpoint of 0 would otherwise count as reached.
    SetActive(false);
}

// Both kinds of bubble share this method. The caller passes the flag by reference, so it must
// belong to the same bubble, and `rewards` tells which hide method and which of the manager's two
// references go with it.
void TeamEventRewardPreviewButton::ShowBubble(Ref<CanvasGroup> bubble, bool& showing, bool rewards) {
    const auto manager = TeamEventServices::Manager();
    if (showing || !bubble || !manager) return;
    // The manager remembers the last button of each kind across the widgets. Opening a bubble
    // hides the previous one of its kind, while one of the other kind may stay open.
    Ref<TeamEventRewardPreviewButton>& last = rewards ? manager->LastRewardsShown : manager->LastCantClaimShown;
    if (last && last != Ref<TeamEventRewardPreviewButton>(this))
        rewards ? last->HideRewards() : last->HideCantClaimBubble();
    last = this;
    LightHaptic();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Bubble);
    showing = true;
    UiTween::Fade(bubble, 1, BubbleFadeSeconds);
    // A timer left from an earlier showing would hide this one too soon, so it is dropped before
    // the new one starts.
    Tween::Kill(bubble->GetNode());
    // The timer hangs on the bubble's node, which is where HideBubble looks for it when the bubble
    // is hidden earlier.
    Tween::After(bubble->GetNode(), BubbleShownSeconds,
                 [this, rewards] { rewards ? HideRewards() : HideCantClaimBubble(); });
}

void TeamEventRewardPreviewButton::HideBubble(Ref<CanvasGroup> bubble, bool& showing) {
    // Hiding a bubble that is not showing does nothing, so ShowBubble can call this on the last
    // button without asking whether its bubble is still open.
    if (!showing || !bubble) return;
    Tween::Kill(bubble->GetNode());
    showing = false;
    UiTween::Fade(bubble, 0, BubbleFadeSeconds);
}

void TeamEventRewardPreviewButton::OnRewardClick() {
    // A step without rewards has nothing to list, so its bubble stays shut.
    if (!_rewards.empty()) ShowBubble(_rewardsCanvasGroup, _showingRewards, true);
}

void TeamEventRewardPreviewButton::HideRewards() {
    HideBubble(_rewardsCanvasGroup, _showingRewards);
}

void TeamEventRewardPreviewButton::OnGrayClaimClick() {
    ShowBubble(_cantClaimCanvasGroup, _showingCantClaim, false);
}

void TeamEventRewardPreviewButton::HideCantClaimBubble() {
    HideBubble(_cantClaimCanvasGroup, _showingCantClaim);
}

void TeamEventRewardPreviewButton::OnClaimClick() {
    const auto manager = TeamEventServices::Manager();
    const Ref<TeamEventUI> screen = TeamEventServices::Window();
    // Asks the manager again instead of relying on the button's look, so a reward that is no
    // longer to be had is not granted by a late tap.
    if (!manager || !manager->IsRewardToBeHad(Index)) return;
    // After the end the rewards are not claimed one at a time: the tap on a step starts the same
    // chain as the window's claim button.
    if (manager->IsTeamEventOver()) {
        if (screen) screen->OnClickClaimAllRewards();
        return;
    }
    // The button turns to claimed before anything else, and the window makes room for the chest.
    // The grant and its record then come before the chest is shown, so neither depends on the
    // player watching it to the end.
    RefreshRewardState(true, true);
    if (screen) screen->Close();
    const UIChestReward::Rewards shown = Grant(_rewards);
    manager->SaveRewardClaimed(Index);
    TeamEventServices::Screens()->ChestRewards->Show(TeamChest(Index), shown, Strings::Get("reward"), [] {
        // The window is looked up again when the chest is done, since it may be gone by then. The
        // event may also have ended meanwhile, in which case the buttons for its end are set
        // before the window returns.
        if (const Ref<TeamEventUI> again = TeamEventServices::Window()) {
            if (const auto current = TeamEventServices::Manager(); current && current->IsTeamEventOver())
                again->SetUiWhenEventIsOver();
            again->Show();
        }
    });
}

// The progress widget

void TeamEventProgressUI::Describe(Fields& fields) {
    fields("_rewardPreviewButtons", _rewardPreviewButtons);
    fields("_progressBars", _progressBars);
}

void TeamEventProgressUI::OnCreate() {
    // The list of living widgets lets InitAll, ResetAll and RefreshAll reach those whose screens
    // are closed too. OnDestroy takes the widget out again.
    _all.push_back(this);
    // The order of the buttons in the list has to be the order of the steps, as this index picks
    // the step's claimed state, its chest and its variation data.
    for (size_t i = 0; i < _rewardPreviewButtons.size(); ++i)
        _rewardPreviewButtons[i]->Index = int(i);
}

void TeamEventProgressUI::OnDestroy() {
    std::erase(_all, Ref<TeamEventProgressUI>(this));
}

void TeamEventProgressUI::InitAll() {
    for (const Ref<TeamEventProgressUI>& widget : _all)
        if (widget) widget->Init();
}

void TeamEventProgressUI::ResetAll() {
    for (const Ref<TeamEventProgressUI>& widget : _all)
        if (widget) widget->Reset();
}

void TeamEventProgressUI::RefreshAll() {
    for (const Ref<TeamEventProgressUI>& widget : _all)
        if (widget) widget->RefreshRewardsButtons();
}

void TeamEventProgressUI::OnEnable() {
    const auto manager = TeamEventServices::Manager();
    // Without a difficulty there are no steps to draw. InitAll can still set the widget up later.
    if (!manager || !manager->CurrentDifficultyVariation) return;
    if (_initialized) {
        // What was shown before is drawn first, and only then is it compared with the team's
        // total. That lets a gain made while the widget was off be seen as a movement of the bars.
        SetProgressBars();
        RefreshRewardsButtons();
    } else {
        Init();
    }
    CheckIfProgressBarNeedsUpdate();
    // The subscription lasts while the widget is enabled, so a widget on a closed screen does not
    // animate away a gain that nobody saw. The next OnEnable catches up.
    manager->OnTeamEventDataReceived.Subscribe(WhileEnabled(), [this] { CheckIfProgressBarNeedsUpdate(); });
}

void TeamEventProgressUI::Init() {
    // Repeated calls are harmless: a widget that is set up, or one without steps, is left as it
    // is. Reset clears the flag and so allows a new setup.
    if (_initialized || !Steps()) return;
    // The steps come first because the later calls read the buttons' checkpoints and skip those
    // that are inactive.
    GetTeamEventInfosAndSetRewards();
    SetProgressBars();
    RefreshRewardsButtons();
    RefreshTeamPage();
    _initialized = true;
}

void TeamEventProgressUI::GetTeamEventInfosAndSetRewards() {
    const std::vector<VariationData>* steps = Steps();
    for (size_t i = 0; i < _rewardPreviewButtons.size(); ++i) {
        // The screen may have more buttons and bars than the event has steps. With 5 buttons and 3
        // steps, the last two are hidden.
        const bool shown = steps && i < steps->size();
        _rewardPreviewButtons[i]->SetActive(shown);
        if (shown) _rewardPreviewButtons[i]->UpdateCheckpointAndRewards((*steps)[i]);
    }
    for (size_t i = 0; i < _progressBars.size(); ++i)
        _progressBars[i]->SetActive(steps && i < steps->size());
}

void TeamEventProgressUI::SetProgressBars() {
    // A delay of 0 draws the saved progress at once, without movement.
    if (const auto state = PfdSaveGame::TryGet<TeamEventState>()) AnimateProgressBars(state->CurrentProgress, 0);
}

void TeamEventProgressUI::CheckIfProgressBarNeedsUpdate() {
    const auto manager = TeamEventServices::Manager();
    if (!manager || !manager->CurrentTeamEventData()) return;
    const int total = manager->TeamTotal();
    // Only a gain is animated. With 120 shown and a total of 175 the bars take one second; with an
    // equal or lower total they are set at once.
    AnimateProgressBars(total, TeamEventManager::State().CurrentProgress < total ? ProgressDelaySeconds : 0);
}

// Fills the bars up to newValue and moves the saved CurrentProgress with them. Each bar covers the
// stretch from the checkpoint before it to its own. With a positive delay the bars fill one after
// another while a second tween counts the progress up, so the claim buttons open along the way.
void TeamEventProgressUI::AnimateProgressBars(int newValue, double delay) {
    const auto state = PfdSaveGame::TryGet<TeamEventState>();
    if (!state) return;
    const int start = state->CurrentProgress;
    const std::vector<VariationData>* steps = Steps();
    // Without steps the bars are emptied, and the saved progress is left as it was.
    if (!steps) {
        for (const Ref<Slider>& bar : _progressBars) {
            bar->SetValue(0);
            RefreshRewardsButtons();
        }
        return;
    }
    std::vector<float> fills;
    int previous = 0;
    for (const VariationData& step : *steps) {
        // With checkpoints 100, 250 and 500 and a newValue of 175, the first bar gets 100 of 100
        // and is full. The second gets 75 of 150 and is half full. The third would get -75 of 250
        // and stays empty. A value past the last checkpoint fills its bar and no more.
        const int room = step.Checkpoint - previous;
        const int value = std::min(newValue - previous, room);
        // The test of the room avoids a division by zero when two checkpoints are equal.
        const float fill = value >= 1 && room > 0 ? float(value) / float(room) : 0;
        if (fill > 0)
            Log::Info("StepValue: {} BarProgress: {} Checkpoint: {} PreviousStep: {} stepValue ", value, fill,
                      step.Checkpoint, previous);
        fills.push_back(fill);
        previous = step.Checkpoint;
    }
    const int filled = int(std::ranges::count_if(fills, [](float fill) { return fill > 0; }));
    // Only bars with something in them share the time. In the example above two of three are
    // filled, so a delay of 1 second gives each 0.5: the first runs from 0 to 0.5 and the second
    // from 0.5 to 1.
    const float each = filled > 0 ? float(delay) / float(filled) : 0;
    for (size_t j = 0; j < fills.size() && j < _progressBars.size(); ++j) {
        const Ref<Slider> bar = _progressBars[j];
        // Reached for an immediate draw, and also when a delay was asked for but no bar has
        // anything to fill.
        if (each <= 0) {
            bar->SetValue(fills[j]);
            continue;
        }
        Tween::Value(bar, bar->Value(), fills[j], each, [bar](float value) {
            bar->SetValue(value);
        }).Delay(each * float(j));
    }
    // The progress, the buttons and the mark for saving follow at once here. In the animated case
    // below they wait for the tween.
    if (delay <= 0) {
        state->CurrentProgress = newValue;
        RefreshRewardsButtons();
        if (const auto manager = TeamEventServices::Manager()) manager->SetDataDirty();
        return;
    }
    // The count runs from the old progress to the new one over the same time as the bars.
    // CurrentProgress is shared, so other code that reads it meanwhile sees a value on its way.
    Tween::Value(this, float(start), float(newValue), float(delay), [this](float value) {
        TeamEventManager::State().CurrentProgress = int(value);
        RefreshRewardsButtons();
    }).OnComplete([this, newValue] {
        // The exact target is written at the end, as the values on the way are cut to whole
        // numbers. The data is marked for saving here and not at every frame.
        TeamEventManager::State().CurrentProgress = newValue;
        RefreshRewardsButtons();
        if (const auto manager = TeamEventServices::Manager()) manager->SetDataDirty();
    });
}

void TeamEventProgressUI::RefreshRewardsButtons() {
    const auto manager = TeamEventServices::Manager();
    if (!manager) return;
    // The shown progress decides, not the team's total, so a button does not open before its bar
    // has got there.
    const int shown = TeamEventManager::State().CurrentProgress;
    int claimable = 0;
    for (const Ref<TeamEventRewardPreviewButton>& step : _rewardPreviewButtons) {
        // The test looks at the step's own switch and not at its parents, so steps that are in use
        // still count while their screen is closed.
        if (!step->GetNode()->IsActiveSelf()) continue;
        // A reward held until the services' copy comes shows as not reached yet.
        const bool reached = shown >= step->CheckPointValue() && !TeamEventManager::AreRewardsHeldForTheServicesCopy();
        const bool claimed = manager->GetRewardClaimedState(step->Index);
        step->RefreshRewardState(reached, claimed);
        if (reached && !claimed) ++claimable;
    }
    // Steps that are reached but unclaimed make up the number for the manager. With checkpoints
    // 100, 250 and 500, a shown progress of 300 and the first one claimed, it is 1.
    manager->SetNumberOfTeamRewardsToClaim(claimable);
}

void TeamEventProgressUI::UpdateRewardStateGoals() {
    for (const Ref<TeamEventRewardPreviewButton>& step : _rewardPreviewButtons)
        step->SetRewardGoalState();
}

void TeamEventProgressUI::Reset() {
    for (const Ref<TeamEventRewardPreviewButton>& step : _rewardPreviewButtons)
        step->Reset();
    // The next event starts from nothing shown. Clearing _initialized at the end lets Init read
    // the new steps.
    TeamEventManager::State().CurrentProgress = 0;
    if (const auto manager = TeamEventServices::Manager()) manager->SetDataDirty();
    for (const Ref<Slider>& bar : _progressBars)
        bar->SetValue(0);
    RefreshTeamPage();
    _initialized = false;
}

// The screen

void TeamEventUI::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_teamNameTmp", _teamNameTmp);
    fields("_teamIcon", _teamIcon);
    fields("_timerTmp", _timerTmp);
    fields("_itemsCountTmp", _itemsCountTmp);
    fields("_loadingGo", _loadingGo);
    fields("_itemsCountLoadingGo", _itemsCountLoadingGo);
    fields("_leaderboard", _leaderboard);
    fields("_claimAllGo", _claimAllGo);
    fields("_continueGo", _continueGo);
    fields("_endedRow", _endedRow);
    fields("_closeButton", _closeButton);
}

void TeamEventUI::OnCreate() {
    _instance = this;
    // The board tells when its rows are done, and that call is what ends a refresh.
    _leaderboard->OnRowsGenerated.Subscribe(this, &TeamEventUI::OnLeaderboardGenerated);
    // The board shows the player's new name and avatar the next time it opens.
    UIProfile::ProfileSaved.Subscribe(this, [this] { RefreshOnOpen = true; });
    if (State() == States::Closed) SetActive(false);
}

void TeamEventUI::OnDestroy() {
    // A screen that has been replaced must not clear the reference to its successor.
    if (_instance == this) _instance = {};
    UIPopup::OnDestroy();
}

void TeamEventUI::OpenTeamEventWindow() {
    const Ref<TeamEventUI> screen = Instance();
    const auto manager = TeamEventServices::Manager();
    if (!screen || !manager) return;
    LightHaptic();
    // The manager is told of the opening and the badge's red mark goes before the window appears.
    manager->TeamEventWindowOpened();
    if (const Ref<TeamEventButton> badge = TeamEventServices::Badge()) badge->SetRedNotificationIcon(false);
    screen->Show();
}

void TeamEventUI::Show() {
    // The node is switched on before the opening, as OnClosed switches it off.
    SetActive(true);
    Open();
    // An opening in the middle of an automatic claim, as after its chests, holds home as the first one did.
    if (const auto manager = TeamEventServices::Manager(); manager && manager->IsHomeAnimationsLockEnabled())
        manager->HomeAnimationsLock().KeepWhile(WhileOpen());
}

void TeamEventUI::OnEnable() {
    UIPopup::OnEnable();
    if (const auto team = PfdSaveGame::TryGet<PlayFabTeamState>()) {
        _teamNameTmp->SetPlainText(team->TeamName);
        if (_teamIcon) _teamIcon->SetLogo(team->TeamEmblemId);
    }
    const auto manager = TeamEventServices::Manager();
    // The board is built the first time there is data, and afterwards only if something changed
    // while the window was shut. Otherwise the rows from before are kept.
    if (manager && manager->CurrentTeamEventData() && (!_initialized || RefreshOnOpen)) RefreshOrInitTeamEventUI();
    FocusOnTopPlayers();
    if (const Ref<PlayfabManager> playfab = TeamEventServices::BackendComponent())
        playfab->RegisterTimerCallback(WhileEnabled(), [this](DateTime) {
            if (const auto current = TeamEventServices::Manager())
                _timerTmp->SetText(current->GetFormattedTimeUntilEndOfTeamEvent());
        });
    if (manager) manager->OnTeamEventDataReceived.Subscribe(WhileEnabled(), [this] { RefreshOrInitTeamEventUI(); });
}

void TeamEventUI::OnOpened() {
    UIPopup::OnOpened();
    _timeTracker.StartTracking();
}

void TeamEventUI::OnClosed() {
    UIPopup::OnClosed();
    // The time is stopped before it is read, so what is reported is the span from OnOpened to
    // here.
    _timeTracker.StopTracking();
    TeamEventAnalyticsHandler::SendMenuClosedAnalytics(_timeTracker.GetElapsedSeconds());
    // Home may have put off its animations while the window was open, so the manager is asked to
    // look for them on closing.
    if (const auto manager = TeamEventServices::Manager()) manager->CheckIfHomeLoopAnimationIsPending();
    SetActive(false);
}

void TeamEventUI::RefreshOrInitTeamEventUI() {
    // A hidden window only notes that it is out of date. OnEnable reads the note, so however many
    // updates come meanwhile, they cost one refresh.
    if (!GetNode()->IsActive()) {
        RefreshOnOpen = true;
        return;
    }
    RefreshOnOpen = false;
    if (_initialized)
        RefreshLeaderboard();
    else
        (void)InitializeLeaderboard();
}

Task<> TeamEventUI::InitializeLeaderboard() {
    Log::Info("Team Event: Try initializing the leaderboard UI.");
    const auto manager = TeamEventServices::Manager();
    // This runs over several frames, so _initializing keeps a second call from starting beside it
    // while the first still waits for the preload.
    if (_initialized || _initializing || !manager || !manager->CurrentTeamEventData() ||
        !manager->CurrentDifficultyVariation) {
        Log::Info("Team Event: Leaderboard UI Already initialized or no team event data for player.");
        co_return;
    }
    _initializing = true;
    UpdateItemsCount();
    // The team's members come with its preload; one that cannot start, as offline, leaves the board to those who
    // brought points.
    ShowLoading(true);
    const Ref<PlayfabManager> playfab = TeamEventServices::BackendComponent();
    if (const Ref<PlayfabTeamModule> teams = playfab ? playfab->TeamModule : nullptr; teams && teams->CanPreload()) {
        // A preload that is already running or done is not started again. The loop also ends when
        // the preload stops without success, and `teams` is tested each time because the module
        // may go away between frames.
        if (!teams->IsPreloading && !teams->IsPreloaded) teams->Preload();
        while (teams && teams->IsPreloading && !teams->IsPreloaded)
            co_await NextFrame();
    }
    _initializing = false;
    // The _initializing flag is down by now and _initialized goes up after this call, which starts
    // the refresh but does not wait for the rows.
    RefreshLeaderboard();
    _initialized = true;
    Log::Info("Team Event: Leaderboard UI initialized.");
}

void TeamEventUI::ShowLoading(bool loading) {
    _loadingGo->SetActive(loading);
    _leaderboard->GetNode()->SetActive(!loading);
}

void TeamEventUI::UpdateItemsCount() {
    const auto manager = TeamEventServices::Manager();
    const std::vector<VariationData>* steps = Steps();
    if (!manager || !steps || steps->empty()) return _itemsCountTmp->SetText("");
    const int last = steps->back().Checkpoint;
    // The total is cut to the last checkpoint: 620 items with a last step of 500 read as 500/500.
    _itemsCountTmp->SetText(fmt::format("{}/{}", std::min(manager->TeamTotal(), last), last));
    // The steps' texts of what remains depend on the same total, so they are renewed together with
    // it, also in widgets that are inactive.
    for (const Ref<TeamEventProgressUI>& widget : GetAllInChildren<TeamEventProgressUI>(Search::IncludeInactive))
        widget->UpdateRewardStateGoals();
}

void TeamEventUI::RefreshLeaderboard() {
    const auto manager = TeamEventServices::Manager();
    if (!manager) return;
    // One refresh runs at a time, from here until the rows are generated. Calls in between only
    // leave a mark, so three of them lead to one more refresh and not to three.
    if (_refreshingLeaderboard) {
        _needToRefreshAgain = true;
        return;
    }
    _refreshingLeaderboard = true;
    Log::Info("Team Event: Refreshing the leaderboard UI.");
    ShowLoading(true);
    if (_itemsCountLoadingGo) _itemsCountLoadingGo->SetActive(false);
    UpdateItemsCount();
    const Ref<PlayfabManager> playfab = TeamEventServices::BackendComponent();
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    // The member list may come later, so the board is built in its callback, and the window is
    // looked up again there. Without a team or its module the board is built at once.
    if (playfab && playfab->TeamModule && team && !team->TeamID.empty()) {
        // The team mates come first, with their profiles; a failed list still shows those who brought points.
        playfab->TeamModule->LoadTeamMemberList(Forever, team->TeamID, [] {
            if (const Ref<TeamEventUI> screen = Instance()) screen->BuildLeaderboard();
        });
    } else {
        BuildLeaderboard();
    }
    // The buttons are set without waiting for the rows, so the player can claim or leave while the
    // board still loads.
    if (manager->IsTeamEventOver()) {
        SetUiWhenEventIsOver();
    } else {
        _claimAllGo->SetActive(false);
        _continueGo->SetActive(false);
        if (_endedRow) _endedRow->SetActive(false);
        _closeButton->SetActive(true);
    }
}

void TeamEventUI::BuildLeaderboard() {
    const auto manager = TeamEventServices::Manager();
    const std::shared_ptr<TeamEventData> event = manager ? manager->CurrentTeamEventData() : nullptr;
    if (!event) {
        // No rows will be generated on this path, so the flag is cleared here. Left up, it would
        // hold back every later refresh.
        _refreshingLeaderboard = false;
        return Log::Error("Team Event: Cannot update leaderboard, no team event data available.");
    }
    const Ref<PlayfabManager> playfab = TeamEventServices::BackendComponent();
    std::vector<std::string> members;
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    if (playfab && playfab->TeamModule && team)
        if (const auto found = playfab->TeamModule->TeamMemberInfos.find(team->TeamID);
            found != playfab->TeamModule->TeamMemberInfos.end())
            members = found->second;
    const TeamEventBoard::ProfileOf profileOf = [playfab](const std::string& id) {
        // A profile that cannot be looked up is null, as when the cache module is absent.
        return playfab && playfab->CacheModule ? playfab->CacheModule->GetProfileData(id) : nullptr;
    };
    // The player's own row shows what the device knows, so that a name or avatar just changed shows at once.
    SocialEventPlayersData own;
    own.id = TeamEventServices::Identity() ? TeamEventServices::Identity()->GetPlayerId() : std::string();
    if (const auto account = PfdSaveGame::TryGet<AccountState>()) {
        own.Nickname = account->DisplayName();
        own.AvatarPicture = account->AvatarPictureId();
        own.HasSeasonPass = account->HasSeasonPass;
        own.AvatarFrame = account->AvatarFrameId();
    }
    // A player without a name gets the localized text for "you", so that the row is not blank.
    if (own.Nickname.empty()) own.Nickname = Strings::Get("team_event_you");
    ShowLoading(false);
    _leaderboard->Initialize(
        std::make_shared<TeamEventBoard>(*event, members, profileOf, own,
                                         TeamEventTunables::LevelAppearance(*TeamEventServices::Tunables()),
                                         manager->IsTeamEventOver()),
        false);
}

void TeamEventUI::OnLeaderboardGenerated() {
    // The flag goes down before the repeat, or RefreshLeaderboard would take itself for a call
    // during a refresh and just leave another mark. The exchange clears that mark first, so one
    // wait gives one repeat.
    _refreshingLeaderboard = false;
    FocusOnTopPlayers();
    if (std::exchange(_needToRefreshAgain, false)) RefreshLeaderboard();
}

void TeamEventUI::FocusOnTopPlayers() {
    _leaderboard->JumpToTop();
}

void TeamEventUI::OpenInfo() {
    if (const Ref<TeamEventInfoPopup> info = TeamEventServices::InfoPopup()) info->Show();
}

void TeamEventUI::ResetUI() {
    // Puts the window back to its loading look. With _initialized cleared, the next event data or
    // opening goes through InitializeLeaderboard again, with its wait for the team's preload.
    ShowLoading(true);
    if (_itemsCountLoadingGo) _itemsCountLoadingGo->SetActive(true);
    _leaderboard->SetPlayerRowSide(ListSide::Visible);
    _initialized = false;
}

void TeamEventUI::SetUiWhenEventIsOver() {
    const auto manager = TeamEventServices::Manager();
    // After the end the window is left through its claim or its Continue button, so that rewards
    // still open are not passed over by closing it.
    _closeButton->SetActive(false);
    // What the team reached, and not what the bars have shown of it so far: they may still be on their way to a total
    // that grew while the player was elsewhere, and Continue would leave the chests that they are about to reach.
    const bool claimAll =
        manager && manager->TeamRewardsReached() >= 1 && manager->PlayerHasAtLeastBringOneItemToTeam();
    _claimAllGo->SetActive(claimAll);
    _continueGo->SetActive(!claimAll);
    if (_endedRow) _endedRow->SetActive(true);
}

void TeamEventUI::SetUiForAutomaticRewardsClaim() {
    SetUiWhenEventIsOver();
}

void TeamEventUI::ReleaseLocks() {
    if (const auto manager = TeamEventServices::Manager()) manager->DisableHomeAnimationsLock();
}

void TeamEventUI::OnClickClaimAllRewards() {
    // A second tap is ignored, as two chains side by side would work through the same rewards.
    if (_clickedClaimAllRewards) return;
    _clickedClaimAllRewards = true;
    ClaimAllTeamRewards();
}

// Claims one reward per call. The chest's callback calls this again, and the search restarts from
// the first step. With checkpoints 100, 250 and 500 and a total of 300, the first call opens chest
// 0, the second chest 1, and the third finds nothing left and goes on to the individual rewards.
// It relies on SaveRewardClaimed making IsRewardToBeHad false for the step.
void TeamEventUI::ClaimAllTeamRewards() {
    try {
        TeamEventProgressUI::RefreshAll();
        const auto manager = TeamEventServices::Manager();
        const std::vector<VariationData>* steps = Steps();
        if (manager && steps)
            for (size_t i = 0; i < steps->size() && i < 3; ++i)
                if (manager->IsRewardToBeHad(int(i)) && manager->TeamTotal() >= (*steps)[i].Checkpoint)
                    return ClaimRewards(
                        int(i), (*steps)[i].rewards,
                        [] {
                            if (const Ref<TeamEventUI> screen = Instance()) screen->ClaimAllTeamRewards();
                        },
                        false);
        OnAllTeamRewardsClaimedAutomatically();
    } catch (const std::exception& error) {
        Log::Exception(error, "TeamEventUI: claiming the team rewards");
        // A failure in the middle must not leave home locked, so the window is closed if needed
        // and the lock is released.
        if (State() != States::Closed) Close();
        ReleaseLocks();
    }
}

// Closes the window, grants the rewards, records them and shows a chest, with `callback` running
// when the chest is done. For individual rewards the index is the player's rank and does not
// choose a chest, as the type is NONE.
void TeamEventUI::ClaimRewards(int index, std::vector<RewardSettings> rewards, Action callback, bool individual) {
    // The chest takes the screen's place in an automatic claim: it holds home until what follows it has begun.
    const auto chestStep = std::make_shared<Lifespan>();
    chestStep->Begin();
    const auto manager = TeamEventServices::Manager();
    // This hold is taken before Close, since the window's own hold ends with it. Taken later, it
    // would leave a gap in which home could start its animations.
    if (manager && manager->IsHomeAnimationsLockEnabled())
        manager->HomeAnimationsLock().KeepWhile(chestStep->Current());
    Close();
    const UIChestReward::Rewards shown = Grant(rewards);
    if (individual) {
        if (manager) manager->IndividualRewardClaimed();
        if (const Ref<TeamEventButton> badge = TeamEventServices::Badge(); badge && manager)
            badge->SetGreenNotificationIcon(manager->NumberOfTeamRewardsToClaim(), true);
    } else if (manager) {
        // Recorded before the chest is shown, because the callback's next search must no longer
        // find this step.
        manager->SaveRewardClaimed(index);
    }
    TeamEventServices::Screens()->ChestRewards->Show(
        individual ? ChestType::NONE : TeamChest(index), shown,
        Strings::Get(individual ? "team_event_contribution_reward" : "reward"), [chestStep, callback] {
            // The callback comes first: it may open the next chest or the window, which take their
            // own hold on home. Ending this one before that would let home go in between.
            if (callback) callback();
            chestStep->End();
        });
}

void TeamEventUI::OnAllTeamRewardsClaimedAutomatically() {
    const auto manager = TeamEventServices::Manager();
    if (!manager) return ReleaseLocks();
    // Set before the refresh, which counts the steps again and hands the manager its result.
    manager->SetNumberOfTeamRewardsToClaim(0);
    TeamEventProgressUI::RefreshAll();
    SetUiWhenEventIsOver();
    // The player's own rewards follow the team's, for those who brought at least one item. The
    // window then stays shut, and OnIndividualRewardsClaimed releases home after the chest.
    // Without such rewards the window returns, and Continue does the releasing.
    if (manager->HasIndividualRewardsToClaim() && manager->PlayerHasAtLeastBringOneItemToTeam()) {
        _autoClaimingIndividualReward = true;
        return ClaimRewards(
            manager->GetPlayerTeamEventRank(), manager->IndividualRewards,
            [] {
                if (const Ref<TeamEventUI> screen = Instance()) screen->OnIndividualRewardsClaimed();
            },
            true);
    }
    Show();
}

void TeamEventUI::OnClickContinue() {
    // The individual chest is already on its way, so another tap must not grant its rewards again.
    if (_autoClaimingIndividualReward) return;
    const auto manager = TeamEventServices::Manager();
    // Leaving also pays out what is still due to the player. Home is then released after that
    // chest and not here.
    if (manager && manager->HasIndividualRewardsToClaim() && manager->PlayerHasAtLeastBringOneItemToTeam()) {
        _autoClaimingIndividualReward = true;
        return ClaimRewards(
            manager->GetPlayerTeamEventRank(), manager->IndividualRewards,
            [] {
                if (const Ref<TeamEventUI> screen = Instance()) screen->OnIndividualRewardsClaimed();
            },
            true);
    }
    // The automatic claim ends with this visit, so the home loop does not start it again.
    if (manager && manager->AutomaticallyClaimRewardsDuringHomeLoop)
        manager->AutomaticallyClaimRewardsDuringHomeLoop = false;
    ReleaseLocks();
    Close();
}

void TeamEventUI::OnIndividualRewardsClaimed() {
    _autoClaimingIndividualReward = false;
    if (const auto manager = TeamEventServices::Manager()) {
        manager->IndividualRewardClaimed();
        manager->AutomaticallyClaimRewardsDuringHomeLoop = false;
        // Renews the badge's count, with the override so that a wait for its animation does not
        // hold it back.
        if (const Ref<TeamEventButton> badge = TeamEventServices::Badge())
            badge->SetGreenNotificationIcon(manager->NumberOfTeamRewardsToClaim(), true);
    }
    ReleaseLocks();
}

// The join popup

void TeamEventJoinPopUp::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_tutoPopup", _tutoPopup);
}

void TeamEventJoinPopUp::OnCreate() {
    _instance = this;
    if (State() == States::Closed) SetActive(false);
}

void TeamEventJoinPopUp::OnDestroy() {
    if (_instance == this) _instance = {};
    UIPopup::OnDestroy();
}

Task<> TeamEventJoinPopUp::OpenAsync() {
    // The source is copied into the callback, and OnClosed completes it. The task therefore ends
    // when the popup has closed, whichever way that came about.
    const CompletionSource<> closed;
    _onClosed = [closed] { closed.SetResult(); };
    SetActive(true);
    Open();
    co_await closed.GetTask();
}

void TeamEventJoinPopUp::OnOpened() {
    UIPopup::OnOpened();
    // Read by the badge's OnButtonClick, which from now on opens the window instead of this popup.
    if (const auto manager = TeamEventServices::Manager()) manager->PopUpShownThisSession = true;
}

void TeamEventJoinPopUp::OnClosed() {
    UIPopup::OnClosed();
    SetActive(false);
    // The callback is taken out before it runs, so it is called once, and one set by a new
    // OpenAsync during the call is not lost.
    if (Action done = std::exchange(_onClosed, {})) done();
}

void TeamEventJoinPopUp::OnClickJoin() {
    if (!TakesInput()) return;
    // The tutorial stands between the tap and the joining the first time only. CloseTuto records
    // that it was seen and then joins.
    if (TeamEventManager::State().HasSeenTutorial) return OnJoinEvent();
    _tutoPopup->SetActive(true);
}

void TeamEventJoinPopUp::CloseTuto() {
    if (const auto manager = TeamEventServices::Manager()) manager->SeenTutorial();
    _tutoPopup->SetActive(false);
    OnJoinEvent();
}

void TeamEventJoinPopUp::OnJoinEvent() {
    if (const Ref<UIManager> screens = TeamEventServices::Screens();
        const Ref<UIHome> home = screens ? screens->Home : nullptr)
        home->LockStartButton(false);
    AnalyticsEvents::RaiseCtaClicked();
    // Without a team there is no window to open, so the tap just closes the popup.
    if (TeamEventManager::PlayerHasTeam()) TeamEventUI::OpenTeamEventWindow();
    // The start was reported when the player was entered in the event, as it began for the team.
    TeamEventAnalyticsHandler::SendEventInvitationAnalytics(true, false);
    Close();
}

// The info popup

void TeamEventInfoPopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_timeLabel", _timeLabel);
}

void TeamEventInfoPopup::OnCreate() {
    _instance = this;
    if (State() == States::Closed) SetActive(false);
}

void TeamEventInfoPopup::OnDestroy() {
    if (_instance == this) _instance = {};
    UIPopup::OnDestroy();
}

// The node is active while the popup is open and switched off again in OnClosed.
void TeamEventInfoPopup::Show() {
    SetActive(true);
    Open();
}

void TeamEventInfoPopup::OnClosed() {
    UIPopup::OnClosed();
    SetActive(false);
}

void TeamEventInfoPopup::OnEnable() {
    UIPopup::OnEnable();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
    if (const Ref<PlayfabManager> playfab = TeamEventServices::BackendComponent())
        playfab->RegisterTimerCallback(WhileEnabled(), [this](DateTime) {
            if (const auto manager = TeamEventServices::Manager())
                _timeLabel->SetText(manager->GetFormattedTimeUntilEndOfTeamEvent());
        });
}

void TeamEventInfoPopup::_ClosePopup() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
    Close();
}

// The end of a level

bool TeamEventEndOfLevelScreenViewModel::IsActive() const {
    // Active means here that a manager exists. Whether the level can hold the items is a separate
    // question, answered by CanSpawnTeamEventItems.
    return TeamEventServices::Manager() != nullptr;
}

bool TeamEventEndOfLevelScreenViewModel::CanSpawnTeamEventItems() const {
    const Ref<LevelManager> level = TeamEventServices::Levels();
    return level && level->CanSpawnTeamEventItems();
}

int TeamEventEndOfLevelScreenViewModel::GetItemsCollectedDuringLevel() const {
    const auto state = PfdSaveGame::TryGet<TeamEventState>();
    // Without saved event data nothing was collected, so the warning on quitting stays away.
    return state ? state->ItemsCollectedDuringLevel : 0;
}

bool UITeamEventLossWarningInfoItem::ShouldShowLossInfoInQuitScreen() const {
    // The warning needs something to lose: a level that can spawn the items and at least one
    // collected in it.
    return ViewModel && ViewModel->IsActive() && ViewModel->CanSpawnTeamEventItems() &&
           ViewModel->GetItemsCollectedDuringLevel() > 0;
}

std::string UITeamEventLossWarningInfoItem::GetLossInfoString() const {
    const int items = ViewModel ? ViewModel->GetItemsCollectedDuringLevel() : 0;
    // An empty text stands for nothing lost, also without a view model; 4 items give "4".
    return items >= 1 ? std::to_string(items) : std::string();
}

void TeamsGlobalMessage::Describe(Fields& fields) {
    fields("messageText", messageText);
    fields("_animator", _animator);
}

void TeamsGlobalMessage::ShowMessage(const std::string& message) {
    // The text is set before the trigger, so the animation does not start with the previous
    // message.
    if (messageText) messageText->SetText(message);
    if (_animator) _animator->SetTrigger("Show");
}

} // namespace pitfold
