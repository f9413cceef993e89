/*
 * Plays the race's part of a visit to the home screen and keeps its button in step with the race.
 * One pass animates the button and leaves its choice of screen in `_classicRaceScreenToOpen`;
 * `CheckScreensToOpen` then takes that choice and turns it into a popup request, so it has to run
 * after the pass is done. The screens report back when they are shown, and the flags stored then
 * decide what the next visit opens and when a finished entry may be left. The tracking methods at
 * the end read the current entry and change nothing.
 */
#include "core/async/Wait.h"
#include "game/framework/HomeRequests.h"
#include "game/framework/popups/AutoPopupRequest.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/races/classicrace/ClassicRaceTunables.h"
#include "game/meta/races/classicrace/UIClassicRaceButton.h"
#include "game/meta/races/classicrace/UIClassicRaceProgressionScreen.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/telemetry/liveops/MenuClosedAnalyticsData.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/util/ITime.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

constexpr const char* ContinuationCallbackKey = "ContinuationCallback";

// Counts completed levels, so callers add one to get the level the player is on before comparing
// it with the appearance level. With an appearance level of 10, a value of 8 gives 9 and is too
// low, while 9 gives 10 and passes.
int PlayerLevel() {
    return PfdSaveGame::Get<PlayerState>().Level();
}

} // namespace

// Finishes only when the button's animation is over and the screen is chosen, so whatever awaits
// it can rely on the choice. Each early return leaves the earlier choice untouched.
Task<> ClassicRaceManager::CheckSubmarine() {
    // The home checks log this check's name as they start it.
    const std::shared_ptr<ABTestManager> tunables = ClassicRaceServices::Tunables();
    if (!tunables || !ClassicRaceTunables::Enabled(*tunables) ||
        PlayerLevel() + 1 < ClassicRaceTunables::LevelAppearance(*tunables) || !configParameters.enabled)
        co_return;
    if (!_isInitialized) {
        Log::Info("{}<color=yellow>CheckHomeAnimation: Loop stopped to wait for ClassicRaceManager to "
                  "initialize.</color>",
                  LogTag);
        // A set-up that ends with the race off lets the home screen go on too.
        if (!co_await WhenInitializedOrOff()) co_return;
        Log::Info("{}CheckHomeAnimation: Continuing loop after waiting for ClassicRaceManager to initialize.", LogTag);
    }
    // Asked again because other code runs during the wait above, and the set-up may have left the
    // race disabled.
    if (!configParameters.enabled) co_return;
    const CompletionSource<> done;
    // The task below resumes only through this callback, so every path of
    // `DoPlayClassicRaceHomeAnimations` has to call it exactly once; a path that forgot it would
    // hold up the home's checks for good.
    DoPlayClassicRaceHomeAnimations([done] { done.SetResult(); });
    co_await done.GetTask();
}

// The reward opens by itself only after enough levels were played since it became available: with
// 3 games required, a count of 2 gives false and 3 gives true. Without a current entry nothing is
// due.
bool ClassicRaceManager::IsAutomaticRewardDue() const {
    const ClassicRaceEntry* entry = CurrentEntry();
    return entry && CurrentEntryIsRewardAvailable() && configParameters.automatic_reward &&
           entry->LevelsPlayedSinceLastTimeRewardBecameAvailableCount >=
               configParameters.automatic_reward_games_required;
}

void ClassicRaceManager::DoPlayClassicRaceHomeAnimations(const Action& onComplete) {
    // Cleared first, so that a choice left from an earlier visit can't open a screen that no
    // longer fits.
    _classicRaceScreenToOpen = ClassicRaceScreensToOpen::None;
    const Ref<UIClassicRaceButton> button = ClassicRaceServices::Button();
    if (IsParticipating()) {
        Log::Info("{}Playing animations. Player is participating.", LogTag);
        // Runs after the animation, if there is a button, and therefore looks the entry up afresh
        // instead of holding a pointer across it.
        const auto choose = [this, onComplete] {
            const ClassicRaceEntry* entry = CurrentEntry();
            const bool ended = entry && entry->IsFinished();
            if (IsAutomaticRewardDue())
                _classicRaceScreenToOpen = ClassicRaceScreensToOpen::Progression;
            else if (ended && (entry->EndState == ClassicRaceEndStates::Won ||
                               entry->HasProgressionScreenBeenShownSinceEventEnded)) {
                // A race that was won, or whose end was already seen, waits for the entry's end
                // time: won at 14:00 with an end at 18:00, it opens nothing here before 18:00
                // unless the automatic reward is due.
                if (ClassicRaceServices::Clock()->UtcNow() >= CurrentEntryEndTimeUtc())
                    _classicRaceScreenToOpen = ClassicRaceScreensToOpen::Progression;
            } else if (ended) {
                // An end other than a win that the player has not yet seen is shown at once,
                // whatever the time.
                _classicRaceScreenToOpen = ClassicRaceScreensToOpen::Progression;
            }
            if (onComplete) onComplete();
        };
        if (button)
            button->UpdateStateAndDisplayWithAnimation(*this, choose);
        else
            choose();
        // `choose` has already called `onComplete`, or will after the animation; going on from
        // here would call it a second time.
        return;
    }
    Log::Info("{}Playing animations. Player is not participating.", LogTag);
    // The button needs only the availability that ignores connectivity, but the invitation needs
    // `_isEventAvailable` as well, so the button can show without the popup being offered.
    if (_isEventAvailableWithoutConnectivity) {
        if (button) {
            button->UpdateStateAndDisplay(*this);
            button->SetShouldBeVisible(true);
        }
        if (!HasOnboardingPopupBeenShown && _isEventAvailable)
            _classicRaceScreenToOpen = ClassicRaceScreensToOpen::Onboarding;
    }
    if (onComplete) onComplete();
}

Task<> ClassicRaceManager::CheckScreensToOpen() {
    // Taking the choice also clears it, so one pass of the animations leads to one request at
    // most.
    const ClassicRaceScreensToOpen chosen = std::exchange(_classicRaceScreenToOpen, ClassicRaceScreensToOpen::None);
    AutoPopupRequest request{.TriggerEvent = TriggerSource::SubmarineRace};
    if (chosen == ClassicRaceScreensToOpen::Progression) {
        // The screen is only chosen for a race that is over or has a prize waiting: asked for as news of progress it
        // would wait behind every other end and offer, while the levels played meanwhile count for no race.
        if (CurrentEntryIsRewardAvailable())
            request.TriggerType = TriggerType::UnclaimedRewards;
        else if (CurrentEntryIsFinished())
            request.TriggerType = TriggerType::EventEnd;
        else
            request.TriggerType = TriggerType::EventProgress;
        request.TryShowPopupCallback = OpenProgressionPopup;
    } else if (chosen == ClassicRaceScreensToOpen::Onboarding) {
        // Only the first invitation that a player ever sees takes a visit of its own; one that was closed comes
        // back as a start, in its turn, and leaves the visit's other popups their place.
        request.TriggerType = EventsPlayedCount() == 0 && !HasOnboardingPopupEverBeenShown() ? TriggerType::Mandatory
                                                                                             : TriggerType::EventStart;
        // The callback takes no arguments, and a default argument is not part of a function's
        // type, so the lambda is needed to supply the continuation's default.
        request.TryShowPopupCallback = [] { return TryOpenOnboardingPopup(); };
    } else {
        co_return;
    }
    co_await HomeRequests::Popup(std::move(request));
}

// Checks the race again because the request may have waited its turn since the choice was made.
// The continuation is called here only on refusal; otherwise it is handed to the screen. A
// finished race does not block the invitation.
Task<bool> ClassicRaceManager::TryOpenOnboardingPopup(Action continuationCallback) {
    const Ref<ClassicRaceManager> manager = Instance();
    if (manager && manager->IsParticipating() && !manager->CurrentEntryIsFinished()) {
        Log::Warning("{}Will not open onboarding popup because the player is already participating in an event that "
                     "hasn't finished.",
                     LogTag);
        if (continuationCallback) continuationCallback();
        co_return false;
    }
    ScreenParameters parameters;
    parameters[ContinuationCallbackKey] = continuationCallback;
    co_await UIProxy::OpenScreenByIdAndWaitForCloseAsync(UIScreenId::SubmarineRaceOnboarding, parameters);
    // Onboarding may lead straight to the progression screen. Waiting for that one too keeps the
    // popup's turn until both are closed.
    if (const Ref<UIClassicRaceProgressionScreen> progression =
            UIProxy::GetOpenScreen<UIClassicRaceProgressionScreen>())
        co_await UIProxy::WaitForScreenToCloseAsync(progression);
    co_return true;
}

Task<bool> ClassicRaceManager::OpenProgressionPopup() {
    co_await UIProxy::OpenScreenByIdAndWaitForCloseAsync(UIScreenId::SubmarineRaceProgression);
    // What a claim or a close leads on to belongs to this popup, so that nothing of it opens over a page that the
    // player turns to once the home is theirs again.
    co_await WaitUntil([] { return !UIClassicRaceProgressionScreen::IsLeadingOn(); });
    co_return true;
}

// Foretells what `choose` and the invitation branch of `DoPlayClassicRaceHomeAnimations` would
// pick, without changing anything; a change to the conditions there has to be made here too. A
// sync in progress counts as a popup to come, since its outcome is still open.
bool ClassicRaceManager::WillDisplayClassicRacePopup() const {
    if (!IsParticipating())
        return _isEventAvailableWithoutConnectivity && !HasOnboardingPopupBeenShown && _isEventAvailable;
    if (_isSyncing || IsAutomaticRewardDue()) return true;
    const ClassicRaceEntry& entry = *state->CurrentEntryState;
    if (!entry.IsFinished()) return false;
    if (entry.EndState != ClassicRaceEndStates::Won && !entry.HasProgressionScreenBeenShownSinceEventEnded) return true;
    return ClassicRaceServices::Clock()->UtcNow() >= CurrentEntryEndTimeUtc();
}

// Leaving an entry hangs on the button: with a null button the method returns before it looks at
// the race, and a finished entry stays.
void ClassicRaceManager::UpdateButtonAndLeaveEventIfAppropriate(Ref<UIClassicRaceButton> button) {
    if (!button) return;
    if (!configParameters.enabled) {
        Log::Info("{}Hiding event \"Race\" Button because event is disabled.", LogTag);
        return button->SetShouldBeVisible(false);
    }
    if (!IsParticipating()) return DisplayAsNotParticipating(button);
    const ClassicRaceEntry& entry = *state->CurrentEntryState;
    // Seeing the end is not enough; at least one level must have been played since, so the result
    // stays on the button until then.
    const bool seenAndPlayedOn =
        entry.HasProgressionScreenBeenShownSinceEventEnded && entry.LevelsPlayedSinceEventEndedCount >= 1;
    switch (entry.EndState) {
    case ClassicRaceEndStates::Won:
    case ClassicRaceEndStates::CompletedAllStages:
        // An entry with a reward still to claim is never left here, and even a claimed one stays
        // until its end time on the server's clock. Lost and timed-out entries, below, wait for
        // neither.
        if (!CurrentEntryIsRewardAvailable() && ClassicRaceServices::ServerTime() >= CurrentEntryEndTimeUtc() &&
            seenAndPlayedOn)
            return LeaveFinishedEntryWhenSeen(button);
        break;
    case ClassicRaceEndStates::Lost:
    case ClassicRaceEndStates::TimedOut:
        if (seenAndPlayedOn) return LeaveFinishedEntryWhenSeen(button);
        break;
    case ClassicRaceEndStates::None: break;
    }
    DisplayAsParticipating(button);
}

void ClassicRaceManager::LeaveFinishedEntryWhenSeen(Ref<UIClassicRaceButton> button) {
    // Has to come before the display, which reads the state that leaving produces. `Leave` may
    // also replace the entry that the caller holds by reference, so the caller returns straight
    // after.
    Leave();
    DisplayAsNotParticipating(button);
}

void ClassicRaceManager::DisplayAsParticipating(Ref<UIClassicRaceButton> button) {
    Log::Info("{}Displaying event \"Race\" Button as participating.", LogTag);
    button->UpdateStateAndDisplay(*this);
    button->SetShouldBeVisible(true);
}

// Works in two steps: availability sets the button first, then the schedule has the last word and
// can hide it again or show it locked.
void ClassicRaceManager::DisplayAsNotParticipating(Ref<UIClassicRaceButton> button) {
    if (!button) return;
    if (ShouldDisplayButton()) {
        Log::Info("{}Displaying event \"Race\" Button as not participating and available.", LogTag);
        button->UpdateStateAndDisplay(*this);
        button->SetShouldBeVisible(true);
    } else {
        Log::Info("{}Hiding event \"Race\" Button because Player is not participating and event is not available.",
                  LogTag);
        button->SetShouldBeVisible(false);
        button->UpdateStateAndDisplay(*this);
    }
    // Below the appearance level the race shows, locked, while a window is open.
    EventSchedule windows;
    try {
        windows = EventStartDateAndDurationHelper::GetStartDatesAndDurations(
            ClassicRaceTunables::StartDateAndDuration(*ClassicRaceServices::Tunables()));
    } catch (const std::exception&) {
        // A schedule that can't be read counts as having no windows, so the button ends up hidden.
        windows.clear();
    }
    const DateTime now = ClassicRaceServices::ServerTime();
    // Minutes are passed as 0, so the test goes by whole hours: 14:59 is judged as 14:00.
    const bool open = std::ranges::any_of(
        windows, [&](const auto& window) { return window.IsWithin(now.DayOfWeek(), now.Hour(), 0); });
    if (!open) return button->SetShouldBeVisible(false);
    if (PlayerLevel() + 1 < ClassicRaceTunables::LevelAppearance(*ClassicRaceServices::Tunables())) {
        button->SetShouldBeVisible(true);
        button->SetUnlocked(false);
    } else {
        // Visibility is left as set above, so a button hidden for lack of availability stays
        // hidden even though it is unlocked.
        button->SetUnlocked(true);
    }
}

void ClassicRaceManager::OnOnboardingPopupShown() {
    HasOnboardingPopupBeenShown = true;
    // The saved flag changes once, so showing the popup again costs no further save.
    if (!state->HasOnboardingPopupBeenShown) {
        state->HasOnboardingPopupBeenShown = true;
        SaveState();
    }
    if (ClassicRaceServices::Screens())
        if (const Ref<UIClassicRaceButton> button = ClassicRaceServices::Button()) button->DisplayNotificationGo(false);
}

// Only a finished race is marked; opening the screen in mid-race must not count as having seen the
// end. A loss sets all three flags, a time-out or completed stages the first two, a win only the
// first.
void ClassicRaceManager::OnProgressionScreenShown() {
    if (!IsParticipating() || !CurrentEntryIsFinished()) return;
    ClassicRaceEntry& entry = *state->CurrentEntryState;
    entry.HasProgressionScreenBeenShownSinceEventEnded = true;
    if (entry.EndState != ClassicRaceEndStates::Won)
        entry.HasProgressionScreenBeenShownSinceEventEndedAndPlayerDidNotWin = true;
    if (entry.EndState == ClassicRaceEndStates::Lost) entry.HasProgressionScreenBeenShownSincePlayerLost = true;
    SaveState();
}

void ClassicRaceManager::TrackInvitation(EventInvitationAnalyticsData::AnalyticsInvitationType invitationType,
                                         bool joined) const {
    EventInvitationAnalyticsData data;
    data.EventName = EventName;
    data.EventID = EventId();
    data.Invitation = invitationType;
    data.IsAutoStart = false;
    // Stage indexes start at 0 and are reported from 1, so the first stage goes out as 1.
    data.Stage = CurrentEntryStageIndex() + 1;
    data.AcceptedEventParticipation = joined;
    data.Track();
}

void ClassicRaceManager::TrackPopupOpened() const {
    Json botsScore = Json::Array();
    for (const int score : GetCurrentBotsArrayScore())
        botsScore.Add(score);
    // Nothing holds this at zero: once the entry's end has passed, the difference is negative and
    // is sent so.
    const int minutesLeft =
        Math::TruncateToInt((CurrentEntryEndTimeUtc() - ClassicRaceServices::Clock()->UtcNow()).TotalMinutes());
    Analytics::CustomEvent(
        "subrace_popup_open",
        Json::Object({{"event_id", CurrentRaceEntryIndex()},
                      {"levels_completed", PlayerLevel()},
                      {"current_stage", CurrentEntryStageIndex() + 1},
                      {"leaderboard_place", CurrentEntryPlayerPosition() + 1},
                      {"player_score", CurrentEntryPlayerScore()},
                      {"bots_score", botsScore},
                      {"time_left_min", minutesLeft},
                      {"levels_to_completed", configParameters.GetLevelsToBeat(CurrentEntryStageIndex())},
                      {"competitor_count", int(CurrentEntrySortedParticipants().size())}}));
}

void ClassicRaceManager::TrackMenuClosed(double timeSinceOpened) const {
    MenuClosedAnalyticsData data;
    data.MenuName = EventName;
    // Fractions of a second are dropped, not rounded: 12.9 is sent as 12.
    data.TimeSpent = float(std::trunc(timeSinceOpened));
    data.MilestoneReached = unsigned(CurrentEntryStageIndex() + 1);
    const ClassicRaceEndStates end = CurrentEntryEndState();
    // Only a win or a loss reports a reward; an entry that timed out or is still running sends
    // none. The claimed count is either the whole granted list or 0.
    if (end == ClassicRaceEndStates::Won || end == ClassicRaceEndStates::Lost) {
        auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(GetRewardsForCurrentEntry());
        granted->Claimed = CurrentEntryIsRewardClaimed();
        data.GrantedRewards.push_back(granted);
        data.ClaimedRewards = granted->Claimed ? int(data.GrantedRewards.size()) : 0;
    }
    data.Track();
}

} // namespace pitfold
