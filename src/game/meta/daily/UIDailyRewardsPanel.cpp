/*
 * Draws the week of gifts, claims the open day and decides when the home screen offers it unasked.
 * The manager holds the truth about claims; day views copy it at each refresh, and the panel finds
 * the claimable day by asking its views, so these must be built before such a question. A tap goes
 * from the panel to the current view and on to the manager, then a refresh brings the result back
 * to the view and the close button. Two flags and a counter kept in the session limit the
 * automatic offer.
 */
#include "game/meta/daily/UIDailyRewardsPanel.h"

#include "core/async/Wait.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/HomeRequests.h"
#include "game/gameflow/SessionStart.h"
#include "game/meta/daily/DailyRewardData.h"
#include "game/meta/daily/DailyRewardsManager.h"
#include "game/meta/daily/DailyRewardsServices.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/meta/daily/DailyRewardsTunables.h"
#include "game/save/PfdSaveGame.h"
#include "game/telemetry/liveops/AnalyticsEvents.h"
#include "game/ui/home/badges/UILockedBadgeHint.h"
#include "game/util/VibrationsManager.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

constexpr const char* MenuName = "Daily_reward";
constexpr const char* ClaimableParameter = "Claimable";

/// How a claimed day's reward icons rise from it and fade.
constexpr float IconRise = 200;
constexpr float IconRiseSeconds = 1;
constexpr float IconStaggerSeconds = 0.05f;
constexpr float IconFadeDelaySeconds = 0.5f;
constexpr float IconFadeSeconds = 0.5f;

DailyRewardsManager* Manager() {
    return DailyRewardsServices::Manager();
}

// False without a manager too, so callers may use Manager() untested once this has answered true.
bool IsFeatureOn() {
    return Manager() && Manager()->IsEnabled();
}

} // namespace

REGISTER_TYPE(RewardUI);
REGISTER_TYPE(UIDailyRewardBase);
REGISTER_TYPE(UIDailyRewardsPanel);
REGISTER_TYPE(DailyRewards_HomeButton);
REGISTER_HANDLER(UIDailyRewardsPanel, OnClaimedButtonClicked);
REGISTER_HANDLER(DailyRewards_HomeButton, OnClickButton);

void RewardUI::Describe(Fields& fields) {
    fields("rewardImage", rewardImage);
    fields("rewardText", rewardText);
    fields("unlimitedIcon", unlimitedIcon, Mark::Optional);
}

void RewardUI::SetRewardVisuals(const RewardSettings& reward, bool amongOthers) {
    rewardImage->SetSprite(IApp::Settings().GetRewardSprite(reward.Type));
    rewardText->SetText(RewardQuantityTextHelper::GetRewardQuantityText(reward));
    // The timed boosters get the mark. A day of timed lives alone shows the heart's own; among the rewards of a
    // chest, timed lives wear the mark too, to stand apart from a plain life.
    if (unlimitedIcon)
        unlimitedIcon->SetActive(reward.Type == RewardType::UnlimitedBonusChrono ||
                                 reward.Type == RewardType::UnlimitedBonusLightning ||
                                 (amongOthers && reward.Type == RewardType::UnlimitedLives));
}

void UIDailyRewardBase::Describe(Fields& fields) {
    fields("background", background, Mark::Optional);
    fields("dayTexts", dayTexts);
    fields("rewardsVisuals", rewardsVisuals);
    fields("button", button);
    fields("claimedMark", claimedMark);
    fields("claimableMark", claimableMark);
    fields("buttonAnim", buttonAnim, Mark::Optional);
    fields("claimFx", claimFx, Mark::Optional);
    fields("icons", icons);
    fields("iconContainer", iconContainer, Mark::Optional);
    fields("claimedSprite", claimedSprite, Mark::Optional);
    fields("notClaimedSprite", notClaimedSprite, Mark::Optional);
    fields("notClaimableSprite", notClaimableSprite, Mark::Optional);
}

// The day is set before Refresh, which asks the manager about it. The initialized flag is raised
// last, so that until then OnEnable and the manager's event leave the view alone.
void UIDailyRewardBase::Init(std::shared_ptr<DailyRewardData> rewardData, int day) {
    Day = day;
    dayTexts->SetText(LocalizedStringsDatabase::DailyRewardDay.Format(day));
    RewardData = std::move(rewardData);
    OnRewardSet();
    Refresh();
    _isInitialized = true;
}

void UIDailyRewardBase::OnRewardSet() {
    const std::vector<RewardSettings> rewards = RewardData ? RewardData->Rewards() : std::vector<RewardSettings>{};
    // The slots are fixed and the rewards vary: slots left over are hidden, and rewards beyond the
    // last slot are not drawn. With 3 slots and 2 rewards the third slot is hidden; without reward
    // data all are.
    for (size_t slot = 0; slot < rewardsVisuals.size(); ++slot) {
        const bool shown = slot < rewards.size();
        rewardsVisuals[slot]->SetActive(shown);
        if (shown) rewardsVisuals[slot]->SetRewardVisuals(rewards[slot], RewardData->IsChest());
    }
}

bool UIDailyRewardBase::IsClaimed() const {
    return Manager() && Manager()->IsRewardClaimed(Day);
}

void UIDailyRewardBase::OnEnable() {
    // Set again at each enable, because SetInteractable leaves the animator alone while the node
    // is inactive.
    if (buttonAnim) buttonAnim->SetBool(ClaimableParameter, IsClaimable());
    if (_isInitialized) Refresh();
    if (Manager())
        Manager()->CurrentDailyRewardDayToClaimChanged.Subscribe(this, [this] {
            if (_isInitialized) Refresh();
        });
}

void UIDailyRewardBase::Refresh() {
    if (!RewardData || !Manager()) return;
    const int current = Manager()->CurrentDailyRewardDayToClaim();
    const bool claimed = IsClaimed();
    // Being the current day is not enough: after today's claim the next day may already be
    // current, yet it stays locked until the clock passes the day of that claim.
    const bool interactable = Manager()->CanClaim(Day);
    SetInteractable(interactable);
    if (background) {
        // A day after the current one looks closed whatever its flag says; the others go by the
        // flag. With day 3 current, day 4 gets the not-claimable sprite, and days 1 to 3 the
        // claimed or unclaimed one. A sprite that is not set leaves the background as it was.
        const AssetRef<Sprite>& sprite =
            Day > current ? notClaimableSprite : (claimed ? claimedSprite : notClaimedSprite);
        if (sprite) background->SetSprite(sprite);
    }
    claimedMark->SetActive(claimed);
    claimableMark->SetActive(interactable);
}

void UIDailyRewardBase::SetInteractable(bool interactable) {
    Interactable = interactable;
    button->Interactable = interactable;
    // The panel has no close button until today's gift is taken: meanwhile Escape or B takes it.
    button->IsBack = interactable;
    if (buttonAnim && GetNode()->IsActive()) buttonAnim->SetBool(ClaimableParameter, interactable);
}

void UIDailyRewardBase::Claim() {
    if (!Manager()) return;
    // The claim comes before Refresh, which reads the manager's new state to lock the button and
    // show the mark. The vibration and the effect do not wait for its outcome, so callers make
    // sure first that the day is open, as the panel does with CurrentReward.
    Manager()->ClaimReward(Day, this);
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    if (claimFx) {
        claimFx->Clear();
        claimFx->Play();
    }
    Refresh();
    if (icons.empty() || !iconContainer) return;
    // The copies start where the icons stand, which a layout still pending would move.
    Layout::RebuildNow();
    (void)ShowClaimIcon();
}

Task<> UIDailyRewardBase::ShowClaimIcon() {
    co_await NextFrame();
    // The delay follows the slot's index, hidden slots included: with slot 0 hidden, slot 2 still
    // starts after 2 * 0.05 = 0.1 seconds. Activity is read a frame after the claim, so an icon
    // hidden in between gets no copy.
    for (size_t index = 0; index < icons.size(); ++index)
        if (icons[index] && icons[index]->GetNode()->IsActive())
            RiseAndFade(*icons[index], float(index) * IconStaggerSeconds);
}

void UIDailyRewardBase::RiseAndFade(const Image& icon, float delay) {
    const Ref<RectTransform> from = RectTransform::Of(icon.GetNode());
    // A copy flies, so the day's own icon stays in its place and can be used for a later rebuild
    // or claim.
    const Ref<Node> copy = Instantiate(icon.GetNode(), Placement(iconContainer));
    // Without this a layout on the container could move the copy away from the position set below.
    copy->GetOrAdd<LayoutItem>()->SetIgnored(true);
    const Ref<RectTransform> rect = RectTransform::Of(copy);
    // Anchors that meet in one point make the size independent of the container's, and a centred
    // pivot makes the position below that of the copy's centre, to match the icon's world centre.
    rect->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    rect->SetPivot(Vec2(0.5f));
    rect->SetSize(from->Size());
    copy->SetPosition(from->WorldCenter());
    // The fade has no stagger: each copy fades from 0.5 to 1 second, while the rise of slot 3
    // lasts from 0.15 to 1.15. A late copy is therefore invisible before it stops, and the end of
    // the rise is the moment to destroy it.
    UiTween::Fade(copy->GetOrAdd<CanvasGroup>(), 0, IconFadeSeconds).Delay(IconFadeDelaySeconds);
    UiTween::AnchoredMoveY(rect, IconRise, IconRiseSeconds)
        .Relative()
        .Ease(Ease::OutQuad)
        .Delay(delay)
        .OnComplete([copy] {
            // The copy may have gone earlier together with its container.
            if (copy) copy->Destroy();
        });
}

void UIDailyRewardsPanel::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_closeButton", _closeButton);
    fields("_dayTemplate", _dayTemplate);
    fields("_lastDayTemplate", _lastDayTemplate);
    fields("rewardButtonsRoot", rewardButtonsRoot);
    fields("lastDayRewardButtonRoot", lastDayRewardButtonRoot);
}

void UIDailyRewardsPanel::OnCreate() {
    _instance = this;
    // A new panel clears both flags, which lets CheckDailyRewards count and offer again.
    DailyRewardOpenedForThisLevel = false;
    IncrementedDailyRewardsAutomaticReward = false;
    DailyRewardsManager::ViewsChanged.Subscribe(this, [this] {
        // Before Init there is nothing to rebuild, and Init builds from the state it finds.
        if (_initialized) OnCurrentRewardsStateChanged();
    });
    if (State() == States::Closed) SetActive(false);
}

void UIDailyRewardsPanel::OnDestroy() {
    // A newer panel may have taken the place already, and the end of the older one must not clear
    // it.
    if (_instance == this) _instance = {};
    UIPopup::OnDestroy();
}

void UIDailyRewardsPanel::Init() {
    _instance = this;
    _buttons.clear();
    OnCurrentRewardsStateChanged();
    _initialized = true;
}

// The views are made anew rather than updated. All children of both roots are destroyed, so
// nothing else may be kept under them, and references to old views must not be held across this
// call.
void UIDailyRewardsPanel::OnCurrentRewardsStateChanged() {
    for (const Ref<Node>& root : {rewardButtonsRoot, lastDayRewardButtonRoot})
        for (const Ref<Node>& child : root->Children())
            child->Destroy();
    _buttons.clear();
    // Without a manager the week stays empty and the close button keeps its state.
    if (!Manager()) return;
    const auto& rewards = Manager()->Rewards();
    for (int day = 1; day <= int(rewards.size()); ++day) {
        // The last day has its own template and root: of seven rewards, days 1 to 6 go under the
        // first root and day 7 under the other.
        const bool isLast = day == int(rewards.size());
        const Ref<UIDailyRewardBase> view =
            (isLast ? _lastDayTemplate : _dayTemplate)
                .Instantiate(Placement(isLast ? lastDayRewardButtonRoot : rewardButtonsRoot));
        view->GetNode()->SetName(fmt::format("day{}", day));
        view->Init(rewards[day - 1], day);
        _buttons.push_back(view);
    }
    ShowCloseButtonIfDone();
}

Ref<UIDailyRewardBase> UIDailyRewardsPanel::CurrentReward() const {
    if (!IsFeatureOn()) return {};
    // Interactable is what the manager answered at the view's last refresh, while IsClaimed asks
    // it now. A day that has opened since is found only after its view has been refreshed.
    for (const Ref<UIDailyRewardBase>& view : _buttons)
        if (view && !view->IsClaimed() && view->Interactable) return view;
    return {};
}

int UIDailyRewardsPanel::CurrentRewardIndex() const {
    const Ref<UIDailyRewardBase> current = CurrentReward();
    const auto found = std::ranges::find(_buttons, current);
    // Counted from zero: day 3 gives 2, and no open gift gives -1. The test of the reference is
    // needed besides the search, since an empty one could match an empty entry.
    return current && found != _buttons.end() ? int(found - _buttons.begin()) : -1;
}

bool UIDailyRewardsPanel::CanClaimReward() {
    // The home button and the home flow may ask before the panel was ever opened, so the views are
    // built on demand.
    if (!_initialized) Init();
    const Ref<UIDailyRewardBase> current = CurrentReward();
    return current && !current->IsClaimed();
}

void UIDailyRewardsPanel::ShowCloseButtonIfDone() {
    // To be called after each change that can open or use up a day, or the button keeps its old
    // state.
    _closeButton->SetActive(!CurrentReward());
}

Task<bool> UIDailyRewardsPanel::OpenAsync() {
    // A panel that is not closed answers false at once and leaves the promise of the earlier
    // caller alone.
    if (State() != States::Closed) return Task<bool>::Completed(false);
    // The promise has to exist before Open, so that OnClosed finds it however soon it runs. The
    // task's true means that the panel has closed, not that a gift was taken.
    _onClosed.emplace();
    const Task<bool> closed = _onClosed->GetTask();
    Open();
    return closed;
}

void UIDailyRewardsPanel::OnOpening() {
    UIPopup::OnOpening();
    if (!_initialized) Init();
    // Set by each opening, a tap on the home button included, so that without the popup manager no
    // automatic offer follows one the player has already looked at.
    DailyRewardOpenedForThisLevel = true;
    ShowCloseButtonIfDone();
    Analytics::MenuOpened(MenuName);
}

void UIDailyRewardsPanel::OnOpened() {
    UIPopup::OnOpened();
    // Marked once the panel is fully open; until then CheckDailyRewards asks for it as a mandatory
    // popup.
    PfdSaveGame::Get<DailyRewardsState>().HasSeenDailyRewards = true;
    PfdSaveGame::SetDirty<DailyRewardsState>();
}

void UIDailyRewardsPanel::OnClosed() {
    UIPopup::OnClosed();
    Analytics::MenuClosed(MenuName);
    // The promise is taken out before it is completed: a waiter that opens the panel again at once
    // stores a new one, which must not be cleared here. An opening that did not go through
    // OpenAsync has none.
    if (auto closed = std::exchange(_onClosed, std::nullopt)) closed->SetResult(true);
}

void UIDailyRewardsPanel::OnClaimedButtonClicked() {
    // Once today is claimed the day buttons may still be tapped: that does nothing.
    const Ref<UIDailyRewardBase> current = CurrentReward();
    if (!current || !TakesInput()) return;
    current->Claim();
    // Has to follow the claim, whose refresh locks the view: only then does CurrentReward find no
    // open day, and the button appears.
    ShowCloseButtonIfDone();
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Reward_ClaimDailyReward);
    AnalyticsEvents::RaiseCtaClicked();
}

Task<> UIDailyRewardsPanel::CheckDailyRewards() {
    Log::Info("[Home Animation] CheckDailyRewards");
    const ABTestManager& tunables = *DailyRewardsServices::Tunables();
    const Ref<UIDailyRewardsPanel> panel = _instance;
    // Noted before any of the returns below, so that the visit counts even when no popup follows.
    if (IsFeatureOn()) Manager()->NoteVisit();
    if (!panel || !IsFeatureOn() || !panel->CanClaimReward()) co_return;
    const bool popupManager = tunables.PopupManagerEnabled();
    // With the popup manager neither the setting nor the flags hold the offer back. Without it the
    // setting must be on and both flags down.
    if (!popupManager && !(DailyRewardsTunables::AutomaticReward(tunables) && !DailyRewardOpenedForThisLevel &&
                           !IncrementedDailyRewardsAutomaticReward))
        co_return;
    SessionStart* const session = DailyRewardsServices::Session();
    if (!session) co_return;
    int& counter = session->CurrentGamesOfSessionWithDailyRewardsClaimable;
    // Compared before the count goes up, and for equality: with 2 games required, the checks that
    // find 0 and 1 pass by, the one that finds 2 is due, and one that finds 3 is not. The counter
    // is a reference into the session, so the count outlives this call and this panel.
    const bool due = counter == DailyRewardsTunables::AutomaticRewardGamesRequired(tunables);
    ++counter;
    // Raised whether or not the offer is due, so without the popup manager further checks neither
    // count nor open until the flag is cleared, as OnCreate does.
    IncrementedDailyRewardsAutomaticReward = true;
    if (!popupManager && !due) co_return;

    // The order decides: a player who has never had the panel fully open gets Mandatory even on
    // day 1. After that, index 0 is the start of the week, and a later one, such as index 3 for
    // day 4, is progress.
    const TriggerType trigger = !PfdSaveGame::Get<DailyRewardsState>().HasSeenDailyRewards ? TriggerType::Mandatory
                                : panel->CurrentRewardIndex() == 0                         ? TriggerType::EventStart
                                                                                           : TriggerType::EventProgress;
    // A gift is the player's on its day only: a visit that shows another popup shows this one too.
    co_await HomeRequests::Popup({.TriggerEvent = TriggerSource::DailyRewards,
                                  .TriggerType = trigger,
                                  .TryShowPopupCallback = [panel]() -> Task<bool> {
                                      // The callback may run later, when the panel may be gone;
                                      // false then says that nothing was shown, as OpenAsync does
                                      // for a panel that is not closed.
                                      if (!panel) return Task<bool>::Completed(false);
                                      return panel->OpenAsync();
                                  },
                                  .KeepsItsPlace = true});
}

// Without the popup manager this foretells whether the next CheckDailyRewards will open the panel,
// using the same conditions but leaving the counter and the flags as they are. A change to the
// conditions of one has to be made in the other.
bool UIDailyRewardsPanel::CheckLockStartButton() {
    const Ref<UIDailyRewardsPanel> panel = _instance;
    if (!panel || !IsFeatureOn()) return false;
    const ABTestManager& tunables = *DailyRewardsServices::Tunables();
    if (tunables.PopupManagerEnabled()) return panel->CanClaimReward();
    if (!panel->CanClaimReward() || DailyRewardOpenedForThisLevel || IncrementedDailyRewardsAutomaticReward)
        return false;
    const SessionStart* const session = DailyRewardsServices::Session();
    return session && DailyRewardsTunables::AutomaticReward(tunables) &&
           session->CurrentGamesOfSessionWithDailyRewardsClaimable ==
               DailyRewardsTunables::AutomaticRewardGamesRequired(tunables);
}

void DailyRewards_HomeButton::Describe(Fields& fields) {
    fields("_claimCta", _claimCta);
    fields("_timer", _timer);
    fields("_timerText", _timerText);
    fields("_notification", _notification, Mark::Optional);
    fields("_button", _button);
    fields("_unlockedView", _unlockedView);
    fields("_lockedView", _lockedView);
    fields("_lockedLevelText", _lockedLevelText);
    fields("_animator", _animator, Mark::Optional);
}

MetaFeatureBadgePosition DailyRewards_HomeButton::Position() const {
    return DailyRewardsServices::Tunables()->GetMetaFeatureBadgePosition(std::string("daily_rewards"));
}

void DailyRewards_HomeButton::Start() {
    UpdateView();
    // The timer keeps the countdown moving and also brings in changes that raise no event here,
    // such as the passing of midnight or a feature switched on.
    if (IPlayfabManager* backend = DailyRewardsServices::Backend())
        backend->RegisterTimerCallback(this, [this](DateTime) { UpdateView(); });
    DailyRewardsManager::ViewsChanged.Subscribe(this, [this] { UpdateView(); });
    if (Manager()) Manager()->RewardClaimed.Subscribe(this, [this] { UpdateView(); });
}

void DailyRewards_HomeButton::UpdateView() {
    // Visibility asks for the remote switch alone and unlocking for the whole feature, so a player
    // below the required level sees the badge, but locked.
    const bool visible = Manager() && Manager()->IsActive();
    if (visible != ShouldBeVisible()) SetShouldBeVisible(visible);
    // Lowered before the early returns, so that a hidden or locked badge does not go on moving as
    // if a gift were open.
    if (_animator) _animator->SetBool(ClaimableParameter, false);
    if (!visible) return;
    const bool unlocked = IsFeatureOn();
    _button->Interactable = unlocked;
    _unlockedView->SetActive(unlocked);
    _lockedView->SetActive(!unlocked);
    if (!unlocked) {
        const int level = DailyRewardsTunables::LevelAppearance(*DailyRewardsServices::Tunables());
        _lockedLevelText->SetText(LocalizedStringsDatabase::MetaUnlock.Format(level));
        UILockedBadgeHint::SetLevel(_lockedView, level);
        return;
    }
    const Ref<UIDailyRewardsPanel> panel = DailyRewardsServices::Panel();
    const bool claimable = panel && panel->CanClaimReward();
    _claimCta->SetActive(claimable);
    if (_animator) _animator->SetBool(ClaimableParameter, claimable);
    _timer->SetActive(!claimable);
    if (_notification) _notification->SetActive(claimable);
    if (!claimable) {
        const DateTime now = DailyRewardsServices::ServerLocalTime();
        const int days = Manager() ? Manager()->DaysUntilTheNextGift() : 1;
        // The target is a midnight: at 21:30 with 1 day to wait, the time left is 2 hours 30
        // minutes; with 2 days it is 26 hours 30 minutes.
        _timerText->SetText(MetaEventUtils::FormatTimeLeft(now.Date().AddDays(days), now));
    }
}

void DailyRewards_HomeButton::OnClickButton() {
    const Ref<UIDailyRewardsPanel> panel = DailyRewardsServices::Panel();
    if (!panel || !IsFeatureOn()) return;
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
    (void)panel->OpenAsync();
    // The task of the opening ends only when the panel closes and is not awaited, so this shows
    // the state right after the tap; a claim made later arrives through RewardClaimed.
    UpdateView();
}

} // namespace pitfold
