/*
 * Keeps the solo event's entry in step with the clock, the save and the configuration. Set-up
 * starts when the backend has loaded and repeats on later scene loads: Initialize reloads the
 * saved entry and the settings, DoInitialize settles what the entry became in the meantime, and
 * the Initialized event then lets the waiting home check go on. From there Update refreshes
 * availability and times out an entry whose window closes during play. The entry's values live in
 * stateContainer and change through the setters at the end, which tell listeners. The entry and
 * the settings must be loaded before availability is worked out, since it reads both.
 */
#include "game/meta/events/soloevent/SoloEventManager.h"

#include "game/backend/hosted/IPlayfabLoading.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/gameflow/GameManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/events/soloevent/SoloEventEndOfLevel.h"
#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/foundation/INetworkInformation.h"

namespace pitfold {

using namespace EventStartDateAndDurationHelper;

namespace {

// Set-up, availability and the time-out in Update all take the present moment from here, so they
// judge a window by the same server time.
DateTime Now() {
    return SoloEventServices::ServerTime();
}

// The text is a format string known only at run time, hence fmt::runtime. It may hold one
// placeholder, which takes the event id; a second one would throw when formatted.
std::string Quoted(std::string_view text) {
    return fmt::format(fmt::runtime(text), SoloEventManager::EVENT_ID);
}

} // namespace

REGISTER_TYPE(SoloEventManager);

void SoloEventManager::Describe(Fields&) {}

// ---- Start-up -------------------------------------------------------------------------------------------------------

void SoloEventManager::Start() {
    // The manager outlives every level, so it hears each of them once.
    GameEventsProxy::OnLevelCompleted.Subscribe(this, [this](const LevelCompletedData&) { OnLevelEnded(true); });
    GameManager::OnGameLost.Subscribe(this, [this] { OnLevelEnded(false); });
    // A quit does not go through OnLevelEnded here: it only drops what was picked up during the
    // level.
    GameManager::OnGameQuit.Subscribe(this, [this] { ItemsCollectedDuringLevel = 0; });
    // Set-up begins from this callback. Without a backend or its loading nothing is registered,
    // and OnSceneLoaded does nothing either, because its flag is raised in OnPlayFabLoaded.
    if (IPlayfabManager* backend = SoloEventServices::Backend(); backend && backend->Loading())
        backend->Loading()->RegisterLoadingCallback(this, [this] { OnPlayFabLoaded(); });
}

// The loading callback captures this, so it has to be taken off before the manager is gone.
void SoloEventManager::OnDestroy() {
    if (IPlayfabManager* backend = SoloEventServices::Backend(); backend && backend->Loading())
        backend->Loading()->UnregisterLoadingCallback(this);
}

// Unregisters itself first, so the load sets the manager up once and later set-ups come from scene
// loads. The flag is raised only after the first Initialize, so a scene that loads before the
// backend is ready starts nothing.
void SoloEventManager::OnPlayFabLoaded() {
    if (IPlayfabManager* backend = SoloEventServices::Backend(); backend && backend->Loading())
        backend->Loading()->UnregisterLoadingCallback(this);
    Initialize();
    shouldReinitializeOnSceneLoad = true;
}

void SoloEventManager::OnSceneLoaded() {
    if (!shouldReinitializeOnSceneLoad) return;
    // Initialize turns away a manager that is already initialized, so the state is dropped first.
    // Listeners of UnInitialized hear of it before the new set-up begins.
    SetIsInitialized(false);
    Initialize();
}

// Raises an event only on a real change. The new value is stored before the event goes out, so a
// handler that asks IsInitialized gets the new answer.
void SoloEventManager::SetIsInitialized(bool value) {
    if (std::exchange(_isInitialized, value) == value) return;
    if (value) {
        SoloEventLog::Log("Initialized.");
        Initialized.Raise();
    } else {
        SoloEventLog::Log("Un-initialized.");
        UnInitialized.Raise();
    }
    // Not reached when the value was unchanged, so a path that ends set-up without a change has to
    // clear this flag itself, as the switched-off branch of Initialize does.
    isInitializing = false;
}

// Runs to its end for one caller at a time: a call made during set-up, or after it without an
// un-initialize between, only logs a warning.
void SoloEventManager::Initialize() {
    if (isInitializing) return SoloEventLog::LogWarning("Requested initialization, but is already initializing.");
    if (_isInitialized) return SoloEventLog::LogWarning("Requested initialization, but is already initialized.");
    isInitializing = true;
    // A download or an account change may have replaced the saved entry since the last set-up: a setter must never
    // write an older one back over it.
    stateContainer = SoloEventLocalState::Load();
    configParameters.Cache();
    // Comes after the entry and the settings are loaded, as it reads both, and before
    // DoInitialize, so listeners of Initialized find availability already worked out.
    CacheAvailability();
    if (configParameters.Enabled) {
        SetActive(true);
        return DoInitialize();
    }
    SetIsEventAvailable(false);
    SetIsEventAvailableWithoutConsideringConnectivity(false);
    SetActive(false);
    // A switched-off event ends here with _isInitialized still false and Initialized not raised.
    // Clearing the flag lets the next scene load try again.
    isInitializing = false;
}

// Works in order: resend kept records, put right entries that a wrong clock affected, settle the
// entry that remains, bring back one set aside, then announce. The log branches that call nothing
// leave the entry as it is.
void SoloEventManager::DoInitialize() {
    // An end that stands on the disk with its record not yet confirmed was cut short: its record goes again.
    EndRecordsKeptIn<SoloEventState>::SendKept(SoloEventServices::Save());
    // A launch lets go an entry joined on a clock that had run ahead, whose window has not begun on this one, so that
    // what it replaced comes back. A launch whose clock is past the window lets the end of a timed-out entry stand; a
    // time-out that a launch finds may be that clock's alone, and a later scene of the same run leaves such an entry
    // with its time-out kept.
    const bool launch = std::exchange(isLaunch, false);
    if (launch) {
        LetGoAnEntryJoinedOnAClockAhead();
        SetAsideAnEntryBeforeItsWindow();
        LetTheEndOfAnEntryLeftPastItsWindowStand();
    }
    TakeBackATimeOutOfAClockThatRanAhead();
    LetGoTheEntriesSetAsideThatGo();
    // Read after the corrections above, since they may change which entry is current and with it
    // the end time compared here. The end is exclusive: at the exact end time no time is left.
    const DateTime now = Now();
    const bool timeLeft = now < CurrentEndTimeUtc();
    if (stateContainer->Equals(*SoloEventLocalState::GetDefault())) {
        SoloEventLog::Log(Quoted("Found no saved data for event \"{}\"."));
    } else if (!IsParticipating()) {
        SoloEventLog::Log(Quoted("Player is not participating in event \"{}\"."));
    } else if (CurrentIsEventFinished()) {
        const std::string ended = Quoted("Player is participating in event \"{}\", which ended in a previous session");
        if (CurrentIsRewardAvailable()) {
            if (AutomaticReward()) {
                SoloEventLog::Log(ended + ", and they have rewards available.");
            } else if (timeLeft) {
                SoloEventLog::Log(ended + ", there is time left, and they have rewards available.");
            } else if (CurrentGamesPlayedSinceEventEnded() < NoAutomaticRewardButtonDisappears()) {
                // The reward can still be collected for a few games. If
                // NoAutomaticRewardButtonDisappears() is 3, an entry with 2 games played since its
                // end stays, and one with 3 falls to the branch below and is left.
                SoloEventLog::Log(ended + ", there is no time left, and they have rewards available.");
            } else {
                SoloEventLog::Log(
                    fmt::format("{}, there is no time left, and they have rewards available, but they have played {} "
                                "since event ended, so they lost the chance to collect them. Leaving event.",
                                ended, CurrentGamesPlayedSinceEventEnded()));
                launch ? Leave() : LeaveKeepingATimeOut();
            }
        } else if (timeLeft) {
            SoloEventLog::Log(ended + ", there is time left, and they have no rewards available.");
        } else {
            SoloEventLog::Log(ended + ", there is no time left, and they have no rewards available. Leaving event.");
            launch ? Leave() : LeaveKeepingATimeOut();
        }
    } else if (timeLeft) {
        SoloEventLog::Log(Quoted("Player is participating in event \"{}\"."));
    } else {
        SoloEventLog::Log(Quoted("Player is participating in event \"{}\", which timed out offline."));
        OnEventTimedOutOffline();
        // Marked after the time-out is handled, so the mark lands on the time-out that stands by
        // then. If none is kept, there is nothing to mark.
        if (auto& timeOut = PfdSaveGame::Get<SoloEventState>().TimeOut) timeOut->FoundByALaunch = launch;
    }
    // Once the entry found is settled, an entry set aside whose window the clock has come to takes its place.
    if (BringBackAnEntrySetAside() && !CurrentIsEventFinished() && now >= CurrentEndTimeUtc()) {
        // The entry just brought back has its own end time, so timeLeft, worked out for the
        // earlier entry, cannot be used again. Its window may have closed while it was set aside,
        // and then it times out at once.
        OnEventTimedOutOffline();
        if (auto& timeOut = PfdSaveGame::Get<SoloEventState>().TimeOut) timeOut->FoundByALaunch = launch;
    }
    BindLevelEndScreens();
    // Has to come last: it raises Initialized, and CheckCookingParty goes on from there to choose
    // a screen by the settled entry.
    SetIsInitialized(true);
}

void SoloEventManager::BindLevelEndScreens() {
    // Set-up can run where there are no screens, and each of the two screens may be missing by
    // itself.
    if (!SoloEventServices::HasScreens()) return;
    const Ref<UIManager> screens = SoloEventServices::Screens();
    if (screens->EndOfLevel)
        screens->EndOfLevel->InitializeLoseWarningInfoItem<UISoloEventLossWarningInfoItem>(
            std::make_shared<SoloEventEndOfLevelViewModel>());
    if (screens->GameQuitConfirm)
        screens->GameQuitConfirm->InitializeLossInfoItem<UISoloEventLossWarningInfoItem>(
            std::make_shared<SoloEventEndOfLevelViewModel>());
}

// ---- Availability and windows ---------------------------------------------------------------------------------------

void SoloEventManager::SetIsEventAvailable(bool value) {
    // Stores first and raises only on a change, so Update can refresh availability over and over
    // without repeating the event.
    if (std::exchange(_isEventAvailable, value) != value) IsEventAvailableChanged.Raise(value);
}

void SoloEventManager::SetIsEventAvailableWithoutConsideringConnectivity(bool value) {
    if (std::exchange(_isEventAvailableWithoutConsideringConnectivity, value) != value)
        IsEventAvailableWithoutConsideringConnectivityChanged.Raise(value);
}

bool SoloEventManager::IsConnected() {
    const auto network = SoloEventServices::Network();
    return SoloEventServices::IsOnline() && network && network->IsNetworkReachable();
}

// Works out two answers: whether the window can be played at all, and whether it can be joined
// right now with a connection. The first lets the home button show while offline; the second is
// needed before onboarding is offered.
void SoloEventManager::CacheAvailability() {
    bool available = configParameters.Enabled;
    if (available) {
        // With no save or no saved state to read, both answers keep their last values instead of
        // turning false.
        if (!SoloEventServices::Save()) return;
        const auto saved = PfdSaveGame::TryGet<SoloEventState>();
        if (!saved) return;
        const DateTime now = Now();
        const int index = GetEventIndex(now);
        // Outside a window the index is negative and the week is only a filler; the index test
        // below then makes the answer false.
        const int week = index >= 0 ? GetEventStartTime(now, index).IsoWeek() : 0;
        const std::vector<int>& weeks = configParameters.WeekAppearance;
        // Level() + 1 is compared, so with LevelAppearance at 20 the event appears once Level() is
        // 19. The week indexes the list directly and is checked against its size first: with 53
        // entries, 0 to 52, week 53 counts as off.
        available = PfdSaveGame::Get<PlayerState>().Level() + 1 >= configParameters.LevelAppearance && index >= 0 &&
                    stateContainer->_disabledUntilUtc.Value() <= now && week < int(weeks.size()) &&
                    weeks[size_t(week)] > 0 &&
                    (IsParticipating() || !IsLastEnteredWindow(week, index, GetEventStartTime(now, index))) &&
                    // A window whose every dish was paid, by an entry of it on a clock ahead or on another device,
                    // has nothing left to pay.
                    (IsParticipating() || index < 0 || !AllDishesPaidIn(GetEventStartTime(now, index))) &&
                    // Without a milestone table there would be nothing to play for.
                    !Configurations().empty();
    }
    // A state that stands in for one lost from its file knows nothing of the dishes paid before the loss, and would join
    // the window again and pay them twice; the party waits for the services' copy as it waits for the network.
    SetIsEventAvailable(available && IsConnected() &&
                        !SoloEventServices::AwaitsTheServicesCopy(SoloEventState().ServerStateKey()));
    SetIsEventAvailableWithoutConsideringConnectivity(available);
}

bool SoloEventManager::AllDishesPaidIn(DateTime windowStart) const {
    // The test for more than zero matters: without it an empty table would give 0 >= 0 and count
    // as fully paid. With 5 dishes, 4 paid leaves the window open and 5 closes it.
    const int dishes = GetMilestonesCount(GetNextDifficultyVariationIndex());
    return dishes > 0 && DishesPaidIn(windowStart) >= dishes;
}

// Week number and index come round again a year later, so the time of the last end is compared
// too. With no end recorded, matching week and index are enough.
bool SoloEventManager::IsLastEnteredWindow(int week, int index, DateTime start) const {
    const SoloEventState& saved = PfdSaveGame::Get<SoloEventState>();
    if (week != saved.LastEnteredEventWeek || index != saved.LastEnteredEventIndex) return false;
    return !saved.LastEventEndedTime || MetaEventUtils::IsSameOccurrence(*saved.LastEventEndedTime, start);
}

void SoloEventManager::Update() {
    if (!_isInitialized) return;
    CacheAvailability();
    // An entry that has already ended is passed over, so a win is not turned into a time-out when
    // its window closes later.
    if (IsParticipating() && !CurrentIsEventFinished() && Now() >= CurrentEndTimeUtc()) {
        SoloEventLog::Log("Event timed out!");
        OnEventTimedOutInGame();
    }
}

int SoloEventManager::GetEventIndex(DateTime time) const {
    return GetActiveEventIndex(StartDatesAndDurations(), time);
}

DateTime SoloEventManager::GetEventStartTime(DateTime time, int index) const {
    const EventSchedule& windows = StartDatesAndDurations();
    if (index < 0 || index >= int(windows.size())) return {};
    const EventStartDateAndDuration& window = windows[size_t(index)];
    return GetPreviousDayOfWeekAtTime(time, window.StartDay, window.StartHour, window.StartMinute);
}

// Looks forward from the given time, as the start looks back, so the two belong to one window only
// when the time lies inside it. An index out of range gives a default DateTime.
DateTime SoloEventManager::GetEventEndTime(DateTime time, int index) const {
    const EventSchedule& windows = StartDatesAndDurations();
    if (index < 0 || index >= int(windows.size())) return {};
    const EventStartDateAndDuration& window = windows[size_t(index)];
    return GetNextDayOfWeekAtTime(time, window.EndDay(), window.EndHour(), window.EndMinute());
}

// For callers that expect a window to be open: outside one it logs an error and returns a default
// DateTime, so check GetEventIndex first where that is a normal case.
DateTime SoloEventManager::GetEventStartTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index >= 0) return GetEventStartTime(time, index);
    SoloEventLog::LogError(fmt::format("Could not find start time for event \"{}\" because it is not available at {}. "
                                       "Returning default, and something might be broken.",
                                       EVENT_ID, time.ToString()));
    return {};
}

DateTime SoloEventManager::GetEventEndTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index >= 0) return GetEventEndTime(time, index);
    SoloEventLog::LogError(fmt::format("Could not find end time for event \"{}\" because it is not available at {}. "
                                       "Returning default, and something might be broken.",
                                       EVENT_ID, time.ToString()));
    return {};
}

DateTime SoloEventManager::GetNextEventStartTime(DateTime now) const {
    return MetaEventUtils::GetNextEventStartTime(now, StartDatesAndDurations());
}

std::string SoloEventManager::StateToStringFull() const {
    const auto saved = SoloEventServices::Save() ? PfdSaveGame::TryGet<SoloEventState>() : nullptr;
    // Without a saved state only the entry's own values can be printed.
    if (!saved) return stateContainer->ToStringFull();
    return fmt::format("{}\nEventsPlayedCount: {}\nLastEnteredEventIndex: {}\nLastEnteredEventWeek: {}\n"
                       "LastFinishedEventFinalPosition: {}\nHasOnboardingPopupBeenShown: {}\n"
                       "HasProgressionScreenBeenShownSincePlayerLost: {}",
                       stateContainer->ToStringFull(), saved->EventsPlayedCount, saved->LastEnteredEventIndex,
                       saved->LastEnteredEventWeek, saved->LastFinishedEventFinalPosition,
                       saved->HasOnboardingPopupBeenShown ? "True" : "False",
                       saved->HasProgressionScreenBeenShownSincePlayerLost ? "True" : "False");
}

// ---- The entry's values ---------------------------------------------------------------------------------------------

void SoloEventManager::SetIsParticipating(bool value) {
    // The container is written first and the event raised only if it returns true, so handlers
    // read the new value. The setters below work the same way; writing to the container directly
    // would leave listeners untold.
    if (stateContainer->SetIsParticipating(value)) IsParticipatingChanged.Raise(value);
}
void SoloEventManager::SetCurrentWeekIndex(int value) {
    if (stateContainer->SetWeekIndex(value)) WeekIndexChanged.Raise(value);
}
void SoloEventManager::SetCurrentDifficultyIndex(int value) {
    if (stateContainer->SetDifficultyIndex(value)) DifficultyIndexChanged.Raise(value);
}
// A default start time counts as unset: EventId then builds the id from today's date.
void SoloEventManager::SetCurrentStartTimeUtc(DateTime value) {
    if (stateContainer->SetStartTimeUtc(value)) StartTimeUtcChanged.Raise(value);
}
void SoloEventManager::SetCurrentEndTimeUtc(DateTime value) {
    if (stateContainer->SetEndTimeUtc(value)) EndTimeUtcChanged.Raise(value);
}
void SoloEventManager::SetCurrentEntryIndex(int value) {
    if (stateContainer->SetEntryIndex(value)) EntryIndexChanged.Raise(value);
}
void SoloEventManager::SetCurrentJoinTimeUtc(DateTime value) {
    if (stateContainer->SetJoinTimeUtc(value)) JoinTimeUtcChanged.Raise(value);
}
void SoloEventManager::SetCurrentJoinSessionIndex(int value) {
    if (stateContainer->SetJoinSessionIndex(value)) JoinSessionIndexChanged.Raise(value);
}
void SoloEventManager::SetCurrentLocalPlayerScore(int value) {
    if (stateContainer->SetScore(value)) LocalPlayerScoreChanged.Raise(value);
}
void SoloEventManager::SetCurrentEventEndState(SoloEventEndStates value) {
    if (stateContainer->SetEndState(value)) EventEndStateChanged.Raise(value);
}
void SoloEventManager::SetCurrentEndSessionIndex(int value) {
    if (stateContainer->SetEndSessionIndex(value)) EndSessionIndexChanged.Raise(value);
}
// Also marks where claiming stands: reports count a milestone as claimed when its index is below
// this value, so 2 means milestones 0 and 1.
void SoloEventManager::SetCurrentMilestoneRewardsClaimed(int value) {
    if (stateContainer->SetMilestoneRewardsClaimed(value)) MilestoneRewardsClaimedChanged.Raise(value);
}
void SoloEventManager::SetCurrentGamesPlayedSinceRewardBecameAvailable(int value) {
    if (stateContainer->SetGamesPlayedSinceRewardBecameAvailable(value))
        GamesPlayedSinceRewardBecameAvailableChanged.Raise(value);
}
// Measured against AutomaticRewardGamesRequired() and NoAutomaticRewardButtonDisappears() to
// decide when a reward screen opens or an uncollected reward is given up.
void SoloEventManager::SetCurrentGamesPlayedSinceEventEnded(int value) {
    if (stateContainer->SetGamesPlayedSinceEventEnded(value)) GamesPlayedSinceEventEndedChanged.Raise(value);
}
// Once the event is finished with no reward waiting, a value of 1 is enough for the home button's
// update to leave the entry.
void SoloEventManager::SetCurrentGamesPlayedSinceEventEndedOrRewardCollected(int value) {
    if (stateContainer->SetGamesPlayedSinceEventEndedOrRewardCollected(value))
        GamesPlayedSinceEventEndedOrRewardCollectedChanged.Raise(value);
}
void SoloEventManager::SetCurrentHasPlayerOpenedProgressionScreenSinceCollectingAllRewards(bool value) {
    if (stateContainer->SetHasPlayerOpenedProgressionScreenSinceCollectingAllRewards(value))
        HasPlayerOpenedProgressionScreenSinceCollectingAllRewardsChanged.Raise(value);
}

} // namespace pitfold
