/*
 * Draws the climb's progress on the home badge and runs the onboarding screen that introduces it.
 * The badge draws score, rewards and end from a snapshot in `state`, loaded on first use and saved
 * whenever it is brought up to date. Race changes arrive through OnManagerChanged; if the score
 * has moved, the snapshot stays behind until an animation request fills the bar from the old score
 * to the live one. A tap opens the climb, or joins it first and goes through the onboarding if
 * that has not been shown. The onboarding lays a second badge, drawn by ShowAsCopy, over the real
 * one and moves its rules clear of it.
 */
#include "game/meta/races/solorace/UIRaceSoloButton.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/RaceSoloScreenIds.h"
#include "game/meta/races/solorace/RaceSoloServices.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

REGISTER_TYPE(UIRaceSoloButton);
REGISTER_HANDLER(UIRaceSoloButton, OnButtonClick);
REGISTER_TYPE(UIRaceSoloOnboardingScreen);
REGISTER_HANDLER(UIRaceSoloOnboardingScreen, OnButtonClick);
REGISTER_HANDLER(UIRaceSoloOnboardingScreen, OnCloseInfoScreenButtonClick);

namespace {

// Gives null while the services hold no manager; each caller here tests for that before using it.
RaceSoloManager* Manager() {
    const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
    return manager ? &*manager : nullptr;
}

void OpenClimb() {
    (void)UIProxy::OpenScreenByIdAsync(RaceSoloScreenIds::Progression);
}

// A missing connectivity component counts as online, so a tap is then not held back.
bool IsOffline() {
    const Ref<ConnectivityManager> connectivity = RaceSoloServices::ConnectivityComponent();
    return connectivity && !connectivity->PseudoinstantConnectivityTest();
}

} // namespace

void UIRaceSoloButton::Describe(Fields& fields) {
    fields("button", button);
    fields("animator", animator);
    fields("timeLeftLabel", timeLeftLabel);
    fields("timeLeftLabelGo", timeLeftLabelGo);
    fields("claimLabelGo", claimLabelGo);
    fields("finishedLabelGo", finishedLabelGo);
    fields("rewardsAvailableCountLabel", rewardsAvailableCountLabel);
    fields("rewardsAvailableCountGo", rewardsAvailableCountGo);
}

MetaFeatureBadgePosition UIRaceSoloButton::Position() const {
    const auto& tunables = RaceSoloServices::Tunables();
    return tunables ? tunables->GetMetaFeatureBadgePosition(std::string("race_solo")) : MetaFeatureBadgePosition{};
}

void UIRaceSoloButton::Init() {
    _instance = this;
    // Hidden, the button still hears the race: it is the race that decides when it shows.
    RaceSoloManager::StateChanged.Subscribe(this, &UIRaceSoloButton::OnManagerChanged);
    RaceSoloManager* manager = Manager();
    // The StateChanged subscription is already made at this point, so a badge hidden for want of a
    // manager can still appear on a later change.
    if (!manager) return SetShouldBeVisible(false);
    // Runs before the first draw, so that the badge draws whatever this call leaves of the entry.
    manager->UpdateButtonAndLeaveEventIfAppropriate();
    OnManagerChanged();
}

// The hooks made here are bound to WhileEnabled() and made anew at each enabling, unlike the
// StateChanged one from Init, which has to outlast hiding.
void UIRaceSoloButton::OnEnable() {
    UILegacyFeatureBadge::OnEnable();
    RaceSoloManager::ButtonAnimationRequested.Subscribe(WhileEnabled(), [this] {
        const RaceSoloManager* manager = Manager();
        if (!manager) return;
        // A copy is drawn again as a climb just begun; going on to the animation would bring the
        // live score onto it and save it.
        if (_copy) return ShowAsCopy(*manager);
        UpdateStateAndDisplayWithAnimation(*manager, {});
    });
    if (IPlayfabManager* backend = RaceSoloServices::Backend())
        backend->RegisterTimerCallback(WhileEnabled(), [this](DateTime now) { UpdateTimerLabel(now); });
    // While the bar fills, the reward count is worked out from the value passing by, not from the
    // final score, so that count and bar move together.
    if (animator)
        animator->ValueChangedDuringAnimation.Subscribe(WhileEnabled(), [this](int value) {
            if (const RaceSoloManager* manager = Manager())
                DisplayAvailableRewardsCount(RaceSoloUtils::CalculateAvailableRewardsAtScore(
                    value, manager->CurrentEntryCheckpoints(), manager->CurrentEntryCheckpointRewardsClaimedIndices()));
        });
}

void UIRaceSoloButton::OnManagerChanged() {
    RaceSoloManager* manager = Manager();
    const bool visible = manager && manager->ShouldShowButton();
    if (visible != ShouldBeVisible()) SetShouldBeVisible(visible);
    // During an animation the change is left alone: the completion step replaces the snapshot and
    // redraws, and a redraw now would disturb the moving bar.
    if (!manager || _animating) return;
    // The home animation fills the bar from what was seen last; until then the button keeps showing that.
    InitializeStateIfNeeded();
    // With a stored score of 3 and a live one of 5, the badge goes on showing 3. Saving 5 here
    // would leave UpdateStateAndDisplayWithAnimation no difference to animate. A climb just joined
    // has a snapshot that is not participating yet, so it is taken over at once.
    if (manager->IsParticipating() && state.IsParticipating && state.Score != manager->CurrentEntryScore())
        return DisplayState();
    UpdateStateAndDisplay(*manager);
}

void UIRaceSoloButton::SetInteractable(bool value) {
    if (button) button->Interactable = value;
}

// Methods that read the snapshot call this first, so it doesn't matter which of them runs first.
// Once IsInitialized is set, the saved state is not read again over the one in memory.
void UIRaceSoloButton::InitializeStateIfNeeded() {
    if (!state.IsInitialized) state = RaceSoloButtonState::Load();
}

// Writes into the state it is given and neither saves nor draws, so it serves both the current
// snapshot and the one prepared for the end of an animation.
void UIRaceSoloButton::UpdateState(RaceSoloButtonState& state, const RaceSoloManager& manager) {
    state.IsParticipating = manager.IsParticipating();
    state.SetEndTimeUtc(manager.CurrentEntryEndTimeUtc());
    state.Score = manager.CurrentEntryScore();
    state.AvailableRewardsCount = manager.CurrentEntryAvailableRewardsCount();
    state.EndState = manager.CurrentEntryEndState();
}

void UIRaceSoloButton::UpdateStateAndDisplay(const RaceSoloManager& manager) {
    InitializeStateIfNeeded();
    UpdateState(state, manager);
    state.Save();
    DisplayState();
}

void UIRaceSoloButton::ShowAsCopy(const RaceSoloManager& manager) {
    _copy = true;
    // The copy introduces the climb, so it looks as a climb just begun does: the time left over an empty bar. What
    // the badge beneath has come to hold (points, chests to claim, an end) belongs to later visits.
    state = {};
    state.IsParticipating = manager.IsParticipating();
    state.SetEndTimeUtc(manager.CurrentEntryEndTimeUtc());
    // Without this flag DisplayState would load the saved snapshot over the one just built.
    state.IsInitialized = true;
    DisplayState();
}

void UIRaceSoloButton::DisplayAvailableRewardsCount(int amount) {
    rewardsAvailableCountGo->SetActive(amount >= 1);
    if (amount >= 1) rewardsAvailableCountLabel->SetText(std::to_string(amount));
}

// Takes score, rewards and end from the snapshot, but checkpoints and the levels played since the
// last reward from the live entry. Without a manager the badge keeps its last look.
void UIRaceSoloButton::DisplayState() {
    InitializeStateIfNeeded();
    const RaceSoloManager* manager = Manager();
    if (!manager) return;
    std::vector<int> thresholds;
    for (const RaceSoloCheckpointData& checkpoint : manager->CurrentEntryCheckpoints())
        thresholds.push_back(checkpoint.PointsRequired);
    // With no checkpoints the animator keeps the steps it had.
    if (!thresholds.empty()) animator->maxValues = thresholds;

    // Turns on the given label and turns off the other two, so that they don't stand over one
    // another.
    const auto show = [this](const Ref<Node>& label) {
        for (const Ref<Node>& each : {timeLeftLabelGo, claimLabelGo, finishedLabelGo})
            each->SetActive(each == label);
    };
    if (!state.IsParticipating) {
        show(timeLeftLabelGo);
        DisplayAvailableRewardsCount(0);
        animator->SetValue(0);
        return;
    }
    DisplayAvailableRewardsCount(state.AvailableRewardsCount);
    const bool rewards = state.AvailableRewardsCount >= 1;
    // True until a level is played after a reward became available. IsParticipating is asked first
    // because CurrentEntry is read through right after it.
    const bool fresh =
        manager->IsParticipating() && manager->CurrentEntry()->LevelsPlayedSinceLastTimeRewardBecameAvailableCount == 0;
    const bool over = RaceSoloServices::ServerTime() >= state.EndTimeUtc();
    Ref<Node> label = timeLeftLabelGo;
    bool filled = false;
    // Waiting rewards call for a claim only while they are fresh or the time is over, except after
    // a win, when they do so at once. With two chests waiting, one level played since and time
    // left, the badge shows the time and an unfilled bar; when the time runs out, the next draw
    // shows the claim label and a filled one.
    switch (state.EndState) {
    case RaceSoloEndStates::None:
        if (rewards && (fresh || over)) label = claimLabelGo, filled = true;
        break;
    case RaceSoloEndStates::Won:
        label = rewards ? claimLabelGo : finishedLabelGo;
        filled = true;
        break;
    case RaceSoloEndStates::TimedOut:
        label = finishedLabelGo;
        if (rewards && (fresh || over)) label = claimLabelGo, filled = true;
        break;
    }
    show(label);
    animator->displayBarFilledOnCheckpointReach = filled;
    animator->SetValue(state.Score);
}

void UIRaceSoloButton::UpdateStateAndDisplayWithAnimation(const RaceSoloManager& manager, Action callback) {
    InitializeStateIfNeeded();
    const int start = state.Score;
    // With no points to animate, the other fields, such as the end or the reward count, may still
    // have changed and are taken over directly.
    if (start == manager.CurrentEntryScore()) return UpdateStateAndDisplay(manager);
    DisplayState();
    // The new snapshot is prepared apart, while `state` keeps the old score until the bar arrives.
    // From 3 to 7 points, `state` holds 3 during the animation and 7 after it. `next` is fixed at
    // the start, so later changes in the race are not in it.
    RaceSoloButtonState next = state.GetCopy();
    UpdateState(next, manager);
    // Judged from the live entry, since `state` still has the old reward count. DisplayState
    // decides it again at the end.
    animator->displayBarFilledOnCheckpointReach =
        manager.IsParticipating() && manager.CurrentEntryAvailableRewardsCount() > 0 &&
        manager.CurrentEntry()->LevelsPlayedSinceLastTimeRewardBecameAvailableCount == 0;
    _animating = true;
    animator->AnimateProgress(this, "RaceSolo", start, manager.CurrentEntryScore(), false, std::move(callback),
                              [this, next] {
                                  _animating = false;
                                  state = next;
                                  state.IsInitialized = true;
                                  state.Save();
                                  DisplayState();
                              });
}

// A participant sees the time left of their own entry, others that of the running event, and with
// neither the label is blank.
void UIRaceSoloButton::UpdateTimerLabel(DateTime now) {
    InitializeStateIfNeeded();
    const RaceSoloManager* manager = Manager();
    if (state.IsParticipating)
        timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(state.EndTimeUtc(), now));
    else if (manager && manager->IsEventAvailableWithoutConsideringConnectivity())
        timeLeftLabel->SetText(MetaEventUtils::FormatTimeLeft(manager->GetEventEndTime(now), now));
    else
        timeLeftLabel->SetText("");
}

void UIRaceSoloButton::OnButtonClick() {
    RaceSoloManager* manager = Manager();
    if (!manager) return;
    // Connectivity is tested before both ways on, so that offline a tap neither joins nor opens
    // the climb.
    if (IsOffline()) {
        if (const Ref<AlertMessage> toast = RaceSoloServices::Alerts())
            toast->ShowMessage(LocalizedStringsDatabase::GenericEventErrorNoConnection.Get());
        return;
    }
    if (manager->IsParticipating()) return OpenClimb();
    if (!manager->JoinAutomatically() || !manager->CanPlayerJoin()) return;
    manager->Join([] {
        // The manager is fetched again instead of captured, as the join may end after the outer
        // pointer has gone stale. If it is gone, the onboarding is shown.
        const Ref<RaceSoloManager> joined = RaceSoloServices::Manager();
        if (joined && joined->HasOnboardingPopupBeenShown())
            OpenClimb();
        else
            (void)UIRaceSoloOnboardingScreen::ShowInfoScreenDirectly();
    });
}

// ---- The first meeting ----------------------------------------------------------------------------------------------

void UIRaceSoloOnboardingScreen::Describe(Fields& fields) {
    UIScreenBase::Describe(fields);
    fields("onboardingButton", onboardingButton);
    fields("onboardingButtonGroup", onboardingButtonGroup);
    fields("onboardingButtonCopy", onboardingButtonCopy);
    fields("fadeDuration", fadeDuration);
    fields("analyticsId", analyticsId);
}

Task<bool> UIRaceSoloOnboardingScreen::ShowInfoScreenDirectly() {
    return RaceSoloManager::ShowOnboardingThenClimb(true);
}

// Repeated while the screen is open, since the badge beneath may move, hide or come back.
void UIRaceSoloOnboardingScreen::LateUpdate() {
    FollowOriginalButton();
}

void UIRaceSoloOnboardingScreen::FollowOriginalButton() {
    // Without the badge on the home screen the copy has nothing to stand over.
    const Ref<UIRaceSoloButton> originalButton = RaceSoloServices::Button();
    const bool shown = originalButton && originalButton->IsActive();
    if (onboardingButton->IsActive() != shown) onboardingButton->SetActive(shown);
    if (shown) onboardingButton->SetPosition(originalButton->GetNode()->Position());
}

// Works in the coordinates of the popup's parent: it measures the copy, compares it with the
// full-size box of the rules and moves the rules only if the two overlap.
void UIRaceSoloOnboardingScreen::KeepRulesBesideTheCopy() {
    const Ref<RectTransform> rules = Popup() ? RectTransform::Of(Popup()) : nullptr;
    const Ref<Node> root = Popup() ? Popup()->Parent() : nullptr;
    const Ref<RectTransform> area = root ? RectTransform::Of(root) : nullptr;
    if (!rules || !area) return;
    // Remembered on the first call and put back on each one; otherwise a later opening would start
    // from a place already narrowed and moved.
    if (!_rulesAsDrawn) _rulesAsDrawn = {rules->Width(), rules->AnchoredPosition()};
    rules->SetWidth(_rulesAsDrawn->first);
    rules->SetAnchoredPosition(_rulesAsDrawn->second);
    if (!onboardingButton->IsActive()) return;

    // The copy with everything that hangs from it, the hand below and the timer beside; not its glow.
    Layout::RebuildNow();
    Rect copy = RectTransform::Of(onboardingButton)->RectIn(root);
    // Widens `copy` by each active descendant's box, as children may reach beyond their parents.
    // Skipping a node skips its whole subtree, while one without a RectTransform is still searched
    // for children.
    const std::function<void(const Ref<Node>&)> take = [&](const Ref<Node>& node) {
        for (const Ref<Node>& child : node->Children()) {
            if (!child->IsActiveSelf() || child->Name() == "glow") continue;
            if (const Ref<RectTransform> part = child->Get<RectTransform>()) {
                const Rect box = part->RectIn(root);
                copy = Rect::FromMinMax(glm::min(copy.Min(), box.Min()), glm::max(copy.Max(), box.Max()));
            }
            take(child);
        }
    };
    take(onboardingButton);
    // The rules may still be growing into place: their middle stands, their size is the one they grow to.
    const Vec2 middle = rules->RectIn(root).Center();
    const Rect box{middle.x - rules->Width() / 2, middle.y - rules->Height() / 2, rules->Width(), rules->Height()};
    if (!box.Overlaps(copy)) return;

    // What stands out of the rules at their sides, as their close button does, needs room too.
    const Rect own = rules->LocalRect();
    float outLeft = 0, outRight = 0;
    for (const Ref<Node>& child : Popup()->Children()) {
        const Ref<RectTransform> part = child->IsActiveSelf() ? child->Get<RectTransform>() : nullptr;
        // Read from how each is placed, since the rules' own scale may still be growing from nothing.
        if (!part || part->AnchorMin().x != part->AnchorMax().x) continue;
        // For rules from -200 to 200, a part 60 wide anchored at 1 with position 10 and pivot 0.5
        // starts at -200 + 400 + 10 - 30 = 180. It ends at 240, so outRight becomes 40.
        const float left =
            own.x + part->AnchorMin().x * own.width + part->AnchoredPosition().x - part->Pivot().x * part->Width();
        outLeft = std::max(outLeft, own.x - left);
        outRight = std::max(outRight, left + part->Width() - own.Max().x);
    }

    // The rules keep to the wider side of the copy, as wide as they were drawn or as that side leaves room for.
    constexpr float Gap = 16;
    const Rect whole = area->LocalRect();
    // Each side loses a gap at the area's edge, a gap at the copy and both overhangs. With the
    // area from -500 to 500, the copy from -400 to -200 and an outRight of 40, the left has 28 and
    // the right 628. Rules 600 wide then keep their width and get their centre at -200 + 16 + 300
    // = 116. Equal room goes to the right.
    const float leftRoom = copy.x - Gap - (whole.x + Gap) - outLeft - outRight;
    const float rightRoom = whole.Max().x - Gap - (copy.Max().x + Gap) - outLeft - outRight;
    const bool right = rightRoom >= leftRoom;
    const float width = std::min(box.width, right ? rightRoom : leftRoom);
    const float centre = right ? copy.Max().x + Gap + outLeft + width / 2 : copy.x - Gap - outRight - width / 2;
    rules->SetWidth(width);
    // The anchored position counts from the rules' anchors, not from the root's origin, so it is
    // shifted by the distance between the old and new middle instead of being set to `centre`.
    rules->SetAnchoredPosition({rules->AnchoredPosition().x + centre - box.Center().x, rules->AnchoredPosition().y});
}

Task<> UIRaceSoloOnboardingScreen::ActionAfterOpen() {
    // The flag is static and outlives the screen, so one left from an earlier opening must not
    // count for this one.
    _continueToClimb = false;
    // Undoes the fade with which OnButtonClick may have ended the last opening.
    onboardingButtonGroup->Alpha = 1;
    // Comes before the rules are placed, because that step reads whether the copy is shown and
    // where it stands.
    FollowOriginalButton();
    KeepRulesBesideTheCopy();
    // The copy shows the badge as it first looks; it only looks, and the tap over it belongs to this screen.
    if (RaceSoloManager* manager = Manager()) {
        onboardingButtonCopy->ShowAsCopy(*manager);
        // From here on a join from the badge opens the climb without this screen.
        manager->SetHasOnboardingPopupBeenShown(true);
    }
    Analytics::MenuOpened(analyticsId);
    // Straight through: the rules open and close at once, and the climb follows.
    if (GetParameter<bool>(DirectParameter, false)) CallAfter(this, 0, [this] { OnButtonClick(); });
    co_return;
}

void UIRaceSoloOnboardingScreen::OnButtonClick() {
    if (IsOffline()) {
        if (const Ref<AlertMessage> toast = RaceSoloServices::Alerts())
            toast->ShowMessage(LocalizedStringsDatabase::RaceSoloEventErrorNoConnection.Get());
        // Closes without setting _continueToClimb, so the climb doesn't follow; the half second
        // leaves the message some time over the screen.
        CallAfter(this, 0.5, [this] { Close(); });
        return;
    }
    UiTween::Fade(onboardingButtonGroup, 0, fadeDuration);
    OnCloseInfoScreenButtonClick();
}

void UIRaceSoloOnboardingScreen::OnCloseInfoScreenButtonClick() {
    // The climb opens once this has faded out, and whoever opened this waits for the climb in turn.
    _continueToClimb = true;
    Close();
}

Task<> UIRaceSoloOnboardingScreen::ActionAfterClose() {
    Analytics::MenuClosed(analyticsId);
    co_return;
}

} // namespace pitfold
