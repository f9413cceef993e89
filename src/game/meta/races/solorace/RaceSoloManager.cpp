/*
 * Runs a timed solo climb in recurring windows: a player joins, wins and loses points with level
 * outcomes, claims chests at checkpoints, and leaves. Each scene load starts a delayed
 * initialization that reads the configuration, sorts out the saved climb against the clock and
 * refreshes the button; after that `Update` and the level events drive the climb. The manager and
 * the saved `RaceSoloEventState` share one state object, so a change is followed by `SaveState`,
 * which marks it for saving and raises `StateChanged`. A climb passes from `Join` through
 * `OnLevelEnded` to `EndEntry`, then through the claims to `Leave`. Around that path, start-up
 * sets climbs aside, brings them back or undoes their end when the clock has jumped, and end
 * records go out after the state they describe is marked for saving.
 */
#include "game/meta/races/solorace/RaceSoloManager.h"

#include <cmath>

#include "core/Log.h"
#include "core/async/Wait.h"
#include "core/time/Clock.h"
#include "game/backend/hosted/IPlayfabLoading.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/Rewards.h"
#include "game/gameflow/GameManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/races/solorace/RaceSoloEndOfLevel.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/meta/races/solorace/RaceSoloServices.h"
#include "game/meta/races/solorace/RaceSoloTunables.h"
#include "game/meta/races/solorace/UIRaceSoloScreen.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/config/TypedConfig.h"
#include "sdk/foundation/INetworkInformation.h"

namespace pitfold {

using namespace EventStartDateAndDurationHelper;

namespace {

// Counted from `Initialize`. While it runs, `isInitializing` is true and `_isInitialized` is
// false, so `Update` and `OnLevelEnded` do nothing.
constexpr double InitializationDelaySeconds = 3;
// The stored latest clock moves on in steps of at least this much, so it can lie up to an hour
// behind the latest moment really seen.
const TimeSpan LatestClockStep = TimeSpan::FromHours(1);
/// How far past a window's end the latest clock may lie for a join to count as one made with the clock set back into
/// it: a week, the race's own rhythm. A latest clock further ahead came from a clock that ran ahead, and makes no join
/// on the right clock a late one.
const TimeSpan SetBackReach = TimeSpan::FromDays(7);

// The queries at the end of the file return const references. With no climb running they need
// something that outlives the call to refer to, which these two empty lists are.
const std::vector<RaceSoloCheckpointData> NoCheckpoints;
const std::vector<int> NoIndices;

/// The screen forgets what it showed too, when there is one.
void ResetScreenState() {
    if (const Ref<UIRaceSoloScreen> screen = RaceSoloServices::Screen())
        screen->ResetState();
    else
        RaceSoloScreenState::Delete();
}

std::string Prefixed(std::string_view text) {
    return std::string(RaceSoloManager::DEBUG_PREFIX) + std::string(text);
}

PlayerState& Player() {
    return PfdSaveGame::Get<PlayerState>();
}

DateTime Now() {
    return RaceSoloServices::ServerTime();
}

// Empty text gives a default configuration instead of going to the parser. `CacheConfigParameters`
// does not call this for empty or null text: there it leaves the optional unset, which later
// selects the fallback ladder.
LevelBracketsUserWiseConfiguration ParseLadders(const std::string& text) {
    if (text.empty()) return {};
    return FromJson<LevelBracketsUserWiseConfiguration>(Json::Parse(text));
}

/// The fallback ladder's rewards, checkpoint by checkpoint.
std::vector<Checkpoint> FallbackCheckpoints() {
    // Paired with `rewards` by position: the first chest stands at 2 points, the tenth at 40. The
    // loop below runs over `rewards` and reads `points[i]`, so a row added to one list needs its
    // partner in the other, or the read goes past the array.
    const int points[] = {2, 4, 6, 8, 12, 16, 20, 25, 30, 40};
    const std::vector<std::vector<ServerRewardSettings>> rewards = {
        {{"UnlimitedLives", 15}},
        {{"UnlimitedBonusLightning", 15}},
        {{"Bonus_Compass", 1}},
        {{"UnlimitedBonusChrono", 15}},
        {{"Bonus_Magnet", 1}},
        {{"UnlimitedLives", 30}, {"UnlimitedBonusLightning", 30}},
        {{"Bonus_TimeFreeze", 1}, {"Bonus_Enlarge", 1}},
        {{"Bonus_Lightning", 1}, {"Bonus_Chrono", 1}},
        {{"Bonus_Compass", 1}, {"Bonus_Lightning", 1}, {"Bonus_Enlarge", 1}},
        {{"Coin", 1000},
         {"UnlimitedLives", 60},
         {"Bonus_Magnet", 1},
         {"Bonus_Compass", 1},
         {"Bonus_TimeFreeze", 1},
         {"Bonus_Lightning", 1},
         {"Bonus_Enlarge", 1},
         {"Bonus_Chrono", 1}},
    };
    std::vector<Checkpoint> checkpoints;
    for (size_t i = 0; i < rewards.size(); ++i)
        checkpoints.push_back({points[i], rewards[i]});
    return checkpoints;
}

} // namespace

REGISTER_TYPE(RaceSoloManager);

// The manager hands over no fields of its own: what must outlive a session is kept in
// `RaceSoloEventState` and reached through `_state` and `PfdSaveGame`.
void RaceSoloManager::Describe(Fields&) {}

// ---- Start-up -------------------------------------------------------------------------------------------------------

void RaceSoloManager::Start() {
    // The manager outlives every level, so it listens to them once.
    GameEventsProxy::OnLevelCompleted.Subscribe(this, &RaceSoloManager::OnLevelWon);
    GameManager::OnGameLost.Subscribe(this, &RaceSoloManager::OnLevelLost);
    GameManager::OnGameQuit.Subscribe(this, &RaceSoloManager::OnLevelQuit);
    // The first initialization waits for this callback. Until `OnPlayFabLoaded` has set
    // `shouldReinitializeOnSceneLoad`, scene loads start nothing. Both the backend and its loading
    // may be null, and then nothing is registered.
    if (IPlayfabManager* backend = RaceSoloServices::Backend(); backend && backend->Loading())
        backend->Loading()->RegisterLoadingCallback(this, [this] { OnPlayFabLoaded(); });
}

// The registered callback captures `this`, so it has to be withdrawn before the manager goes.
void RaceSoloManager::OnDestroy() {
    if (IPlayfabManager* backend = RaceSoloServices::Backend(); backend && backend->Loading())
        backend->Loading()->UnregisterLoadingCallback(this);
}

// The callback is withdrawn first, so that a later load does not run this again. The state is read
// at once, ahead of the delay in `Initialize`, so that `_state` is there for callers in the
// meantime; `DoInitialize` reads it again after the delay.
void RaceSoloManager::OnPlayFabLoaded() {
    if (IPlayfabManager* backend = RaceSoloServices::Backend(); backend && backend->Loading())
        backend->Loading()->UnregisterLoadingCallback(this);
    TryLoadState(_state);
    Initialize();
    shouldReinitializeOnSceneLoad = true;
}

// Refuses a second run while one is under way or done. `isInitializing` goes back to false at the
// end of `DoInitialize`, in `AbandonInitialization`, or on the next scene load. The coroutine is
// not awaited: the outcome is told through `Initialized` or `InitializationAbandoned`.
void RaceSoloManager::Initialize() {
    if (isInitializing) return Log::Warning(Prefixed("Requested initialization, but is already initializing."));
    if (_isInitialized) return Log::Warning(Prefixed("Requested initialization, but is already initialized."));
    isInitializing = true;
    _isOffForThisScene = false;
    TryCacheConfigParametersAndInitializeAsync();
}

// Both flags must be cleared before `Initialize`, which would otherwise warn and return. Listeners
// get `UnInitialized` here if the race was up, and `Initialized` once the new run is through.
void RaceSoloManager::OnSceneLoaded() {
    if (!shouldReinitializeOnSceneLoad) return;
    SetIsInitialized(false);
    isInitializing = false;
    Initialize();
}

// `std::exchange` stores the new value and gives back the old one, so setting the same value twice
// raises nothing, and a listener that asks during the event already sees the new value.
void RaceSoloManager::SetIsInitialized(bool value) {
    if (std::exchange(_isInitialized, value) == value) return;
    if (value) {
        Log::Info(Prefixed("Initialized."));
        Initialized.Raise();
    } else {
        Log::Info(Prefixed("Un-initialized."));
        UnInitialized.Raise();
    }
}

// The `try` covers `DoInitialize` as well as the configuration, so an exception while the saved
// climb is being sorted out also ends in `AbandonInitialization`, under the same log text.
Task<> RaceSoloManager::TryCacheConfigParametersAndInitializeAsync() {
    co_await WaitSeconds(InitializationDelaySeconds);
    try {
        CacheConfigParameters();
        InitializeAfterConfigParametersAreCached();
    } catch (const std::exception& error) {
        Log::Error("{} Error while caching config parameters: {}", DEBUG_PREFIX, error.what());
        // Play must go on: the race stays off until the next scene load, and whoever waits for it is let go.
        AbandonInitialization();
    }
}

// Switches the race off without touching `_isInitialized`, which is already false on the way here.
// The fields are set before the two events, so listeners find the race unavailable and its button
// hidden. `_isOffForThisScene` holds until the next `Initialize` clears it.
void RaceSoloManager::AbandonInitialization() {
    SetIsEventAvailable(false);
    SetIsEventAvailableWithoutConsideringConnectivity(false);
    isInitializing = false;
    _isOffForThisScene = true;
    _showButton = false;
    StateChanged.Raise();
    InitializationAbandoned.Raise();
}

// Availability is worked out first in both cases, from the configuration just read. When the race
// is disabled it comes out false, and the object is deactivated before waiting callers are let go.
void RaceSoloManager::InitializeAfterConfigParametersAreCached() {
    CacheAvailability();
    if (_configParameters.enabled) {
        SetActive(true);
        DoInitialize();
        return;
    }
    SetActive(false);
    AbandonInitialization();
}

void RaceSoloManager::DoInitialize() {
    // An end that stands on the disk with its record not yet confirmed was cut short: its record goes again.
    EndRecordsKeptIn<RaceSoloEventState>::SendKept(RaceSoloServices::Save());
    // `TryLoadState` fills `saved` either way: with the stored state, or with a default when there
    // is none. In the second case there is no climb to time out, set aside or bring back, so those
    // steps are skipped.
    std::shared_ptr<RaceSoloLocalState> saved;
    if (!TryLoadState(saved)) {
        Log::Info(Prefixed(fmt::format("Found no saved data for event \"{}\".", EventName)));
        _state = saved;
    } else {
        _state = saved;
        // Runs at the first initialization that completes after launch; later scene loads skip it
        // because `isNewSession` is cleared below. A climb that passes its end during play is
        // timed out by `Update` instead.
        if (isNewSession) DoInitializeAsNewSessionKeepingAnEndOfAClockAhead();
        // Has to come before the next call: `BringBackAClimbSetAside` does not look at `LetGo` and
        // would put a climb the player gave up back in play.
        LetGoTheClimbsSetAsideThatGo();
        BringBackAClimbSetAside();
    }
    FollowTheClock();
    // `_isInitialized` is written directly here, not through `SetIsInitialized`, so that the
    // button is updated and the level-end screens are bound before `Initialized` is raised. The
    // old value is kept to raise the event just on a real change.
    const bool wasInitialized = _isInitialized;
    isNewSession = false;
    _isInitialized = true;
    isInitializing = false;
    UpdateButtonAndLeaveEventIfAppropriate();
    BindLevelEndScreens();
    if (!wasInitialized) {
        Log::Info(Prefixed("Initialized."));
        Initialized.Raise();
    }
}

// One view model serves the loss popup and both info items, so they read the same source. It is
// made anew at each initialization, which follows each scene load, since the screens may be new
// ones. Either screen may be missing and is then skipped.
void RaceSoloManager::BindLevelEndScreens() {
    if (!RaceSoloServices::HasScreens()) return;
    const auto viewModel = std::make_shared<RaceSoloEndOfLevelScreenViewModel>();
    const Ref<UIManager> screens = RaceSoloServices::Screens();
    if (screens->EndOfLevel) {
        screens->EndOfLevel->InitializeView<UIRaceSoloLossWarningPopup>(viewModel);
        screens->EndOfLevel->InitializeLoseWarningInfoItem<UIRaceSoloLossWarningInfoItem>(viewModel);
    }
    if (screens->GameQuitConfirm)
        screens->GameQuitConfirm->InitializeLossInfoItem<UIRaceSoloLossWarningInfoItem>(viewModel);
}

// On success `state` points to the very object held by the save, not a copy, so changes through
// `_state` are changes to the saved state. On failure `state` gets a default that the save does
// not know until `SaveState` puts it there.
bool RaceSoloManager::TryLoadState(std::shared_ptr<RaceSoloLocalState>& state) {
    if (const auto saved = PfdSaveGame::TryGet<RaceSoloEventState>(); saved && saved->State) {
        state = saved->State;
        return true;
    }
    state = RaceSoloLocalState::GetDefault();
    return false;
}

// The pointer is assigned each time because `_state` may have become another object: the default
// of a first run, or a kept state that came back. Methods that also send an end record call this
// first, so that the record never goes ahead of the state that has left the climb.
void RaceSoloManager::SaveState() {
    RaceSoloEventState& saved = PfdSaveGame::Get<RaceSoloEventState>();
    saved.State = _state;
    PfdSaveGame::SetDirty<RaceSoloEventState>();
    StateChanged.Raise();
}

// A missing network service counts as no connection, which blocks joining and stops level results
// from changing the score.
bool RaceSoloManager::IsConnected() {
    const auto network = RaceSoloServices::Network();
    return network && network->IsNetworkReachable();
}

// Moves the latest clock forward and never back. With 10:00 stored, a call at 10:59 does nothing
// and one at 11:00 stores 11:00; a clock set back to 09:00 fails the same test, so the stored
// moment stays as evidence for `Join`.
void RaceSoloManager::FollowTheClock() {
    RaceSoloEventState& saved = PfdSaveGame::Get<RaceSoloEventState>();
    // To the hour, so that the scene's loads after every level do not each write the state.
    if (Now() < saved.LatestClock + LatestClockStep) return;
    saved.LatestClock = Now();
    PfdSaveGame::SetDirty<RaceSoloEventState>();
}

// Undoes a join made inside a window that had already ended by the latest clock, once the clock is
// past that window again and the climb has paid nothing. Returns true when it did, and
// `DoInitializeAsNewSession` then has nothing left to sort out.
bool RaceSoloManager::TakeBackAnEntryOfAClockSetBack() {
    if (!_state->IsParticipating) return false;
    // The two index lists tell what this climb paid itself: claimed {0, 1} with {0, 1} paid before
    // means nothing, so the climb can be taken back; claimed {0, 1, 2} means one chest of its own,
    // and it stays. A chest still waiting keeps it too.
    const RaceSoloEntry& entry = Entry();
    // The chests that another climb of the window paid count as claimed here, and were not paid by this one.
    if (!entry.JoinedAfterItsEnd || Now() < entry.EndTimeUtc() || entry.IsRewardAvailable() ||
        entry.CheckpointRewardsClaimedIndices.size() > entry.CheckpointsPaidBeforeIndices.size())
        return false;
    Log::Info(Prefixed(fmt::format("The {} climb joined with the clock set back after its window paid nothing, and is "
                                   "taken back.",
                                   EventName)));
    // Its join was reported: so is its end, as that of any climb that ends empty, with the state that has left it.
    std::optional<Json> record;
    // A finished climb without chests waiting has been reported by `EndEntry` or after its last
    // claim, so it gets no second record. The record is made here, while the climb is still the
    // current one; `entry` refers into it and must not be used once it is replaced below.
    if (!entry.IsFinished()) record = EndRecord(EventEndAnalyticsData::EndReasonType::Expired);
    // The last entry has not moved since the join, so it tells again whether the join counted a window of its own.
    if (!HasAlreadyParticipatedInThisEvent(entry.WeekInYearIndex(), entry.EventInWeekIndex(), entry.StartTimeUtc()))
        _state->EventsPlayedCount = std::max(_state->EventsPlayedCount - 1, 0);
    // Takes back what `Join` added, and never falls below zero. `LastEntryState` is left alone, so
    // for later joins and for the choice of ladder the race looks as it did before this climb.
    _state->EventEntriesCount = std::max(_state->EventEntriesCount - 1, 0);
    _state->CurrentEntryState = std::make_shared<RaceSoloEntry>();
    _state->IsParticipating = false;
    SaveState();
    if (record) SendEndRecord(*record);
    ResetScreenState();
    return true;
}

// Photographs the running climb, lets the normal start-up logic work on it, then decides what
// becomes of the photograph. If the climb ended past its window, the earlier form is stored with
// its unsent reports, in case the clock proves to have run ahead; otherwise the reports held
// during the start are sent at once.
void RaceSoloManager::DoInitializeAsNewSessionKeepingAnEndOfAClockAhead() {
    // A climb in play whose window is still to come makes way first: the climb whose end a clock ahead found may come
    // back over it.
    SetAsideAClimbBeforeItsWindow();
    // Comes before the photograph, so that a climb restored here is the one photographed and then
    // judged by this start's clock like any other running climb.
    TakeBackAnEndOfAClockThatRanAhead();
    // Empty when no unfinished climb is running, or when the climb was joined after its window's
    // end. Then nothing is held, and this start's end reports are not tied to a kept climb.
    std::optional<RaceSoloEntryEndedAhead> before = KeepTheRunningEntry();
    // Until it is known whether the climb is kept, what this start reports of its end waits with it.
    _keptByThisStart = before ? &before->Kept : nullptr;
    DoInitializeAsNewSession();
    // The pointer leads into `before`, which is moved into the save or destroyed further down, so
    // it is cleared as soon as the start-up logic has returned.
    _keptByThisStart = nullptr;
    if (!before) return;
    // True when this start ended or left the climb and the clock lies past its window. A climb won
    // at its last checkpoint counts as well, as long as the clock is past the window.
    if ((!IsParticipating() || Entry().IsFinished()) &&
        KeptEntry::IsFoundPastTheWindow(Now(), before->Kept.WindowEnd)) {
        // An end of the right clock for this climb, found while another climb's end, found on a clock ahead, is kept:
        // that one may still come back, and this one stands, as it would at the next set-up.
        if (const std::optional<RaceSoloEntryEndedAhead>& kept = PfdSaveGame::Get<RaceSoloEventState>().EntryEndedAhead;
            kept && kept->Kept.JoinedAt != before->Kept.JoinedAt &&
            kept->Kept.FoundOnAClockAhead(GetNextEventStartTime(kept->Kept.WindowEnd)) &&
            !before->Kept.FoundOnAClockAhead(GetNextEventStartTime(before->Kept.WindowEnd)))
            return SendTheHeldEndRecords(before->Kept);
        Log::Info(Prefixed(fmt::format("Kept the {} climb as it stood before this start's clock, past its window, "
                                       "timed it out.",
                                       EventName)));
        // A kept end from an earlier start loses its place to this one. It is let go first, so
        // that the reports waiting with it are sent and not overwritten.
        ForgetTheEntryEndedAhead();
        PfdSaveGame::Get<RaceSoloEventState>().EntryEndedAhead = std::move(before);
        PfdSaveGame::SetDirty<RaceSoloEventState>();
        return;
    }
    // The climb is still running, or its end was found by a clock inside the window. Nothing needs
    // undoing later, so whatever was held goes out now.
    SendTheHeldEndRecords(before->Kept);
}

// Frees the race when the clock stands far before the running climb's window, so that the windows
// of this clock can be joined. The climb object itself is moved to the list with its score and
// claims, and no end is recorded for it unless another climb of that window already has the place.
void RaceSoloManager::SetAsideAClimbBeforeItsWindow() {
    // One with a chest waiting stays in play until the chest is claimed: set aside, it could be let go unpaid. Only a
    // clock far before the window sets the climb aside: one a little behind stays in play.
    if (!IsParticipating() || Entry().IsFinished() || Entry().IsRewardAvailable() ||
        !KeptEntry::StartsFarOn(GetNextEventStartTime(Now()), Entry().StartTimeUtc()))
        return;
    Log::Info(Prefixed(fmt::format("The clock stands more than a month before the window of the running {} climb: the "
                                   "climb is set aside as it stands until the clock comes to its window, and this "
                                   "clock's windows have their own climbs.",
                                   EventName)));
    RaceSoloEventState& saved = PfdSaveGame::Get<RaceSoloEventState>();
    // A window has one climb set aside. Another climb of it, which only a copy from elsewhere can bring, ends here.
    const auto ofTheWindow = std::ranges::find_if(saved.ClimbsSetAside, [&](const RaceSoloClimbSetAside& aside) {
        return aside.Entry->StartTimeUtc() == Entry().StartTimeUtc();
    });
    // Three cases: no climb of this window in the list, and the running one is added; the same
    // join is there already, and nothing is added twice; another join is there, and the running
    // one ends as expired. Its record must be made before the current entry is replaced below.
    std::optional<Json> record;
    if (ofTheWindow == saved.ClimbsSetAside.end()) {
        // The list takes the pointer, not a copy. That is enough because the race gets a new empty
        // entry below, and the old object is not written to while it waits.
        saved.ClimbsSetAside.push_back({.Entry = _state->CurrentEntryState});
    } else if (ofTheWindow->Entry->JoinTimeUtc() != Entry().JoinTimeUtc()) {
        Log::Info(
            Prefixed(fmt::format("A {} climb of the window is set aside already: the running one ends.", EventName)));
        record = EndRecord(EventEndAnalyticsData::EndReasonType::Expired);
    }
    // Other methods rely on this order: `BringBackAClimbSetAside` looks at the front alone, and
    // the trimming lets go from the front.
    std::ranges::stable_sort(saved.ClimbsSetAside, {},
                             [](const RaceSoloClimbSetAside& aside) { return aside.Entry->StartTimeUtc(); });
    // Its join was counted, and its window stays its own: the last climb left is still the one before it.
    _state->CurrentEntryState = std::make_shared<RaceSoloEntry>();
    _state->IsParticipating = false;
    SaveState();
    ResetScreenState();
    if (record) SendEndRecord(*record);
    // The climb just added may be the fifth where four are kept. Then the one with the earliest
    // window goes, and its end record is sent.
    LetGoTheClimbsSetAsideThatGo();
}

// Swaps the climb in, builds the record and swaps the running one back. Both fields are restored
// and nothing is saved in between, so the exchange leaves no trace in the state. The reason is
// always expired, since a climb set aside was not finished.
Json RaceSoloManager::EndRecordOfAClimbSetAside(const std::shared_ptr<RaceSoloEntry>& climb) {
    // The record reads the running climb: the climb set aside takes its place for the time of it.
    std::shared_ptr<RaceSoloEntry> running = std::exchange(_state->CurrentEntryState, climb);
    const bool participating = std::exchange(_state->IsParticipating, true);
    const Json record = EndRecord(EventEndAnalyticsData::EndReasonType::Expired);
    _state->CurrentEntryState = std::move(running);
    _state->IsParticipating = participating;
    return record;
}

// Removes the climbs marked `LetGo`, then the earliest ones beyond the limit, and reports an end
// for each. With six in the list and one marked, five remain after the first pass, so the front
// one goes too and two records are sent.
void RaceSoloManager::LetGoTheClimbsSetAsideThatGo() {
    std::vector<RaceSoloClimbSetAside>& aside = PfdSaveGame::Get<RaceSoloEventState>().ClimbsSetAside;
    std::vector<std::shared_ptr<RaceSoloEntry>> going;
    for (auto climb = aside.begin(); climb != aside.end();)
        if (climb->LetGo) {
            going.push_back(climb->Entry);
            climb = aside.erase(climb);
        } else {
            ++climb;
        }
    while (aside.size() > RaceSoloEventState::ClimbsSetAsideKept) {
        going.push_back(aside.front().Entry);
        aside.erase(aside.begin());
    }
    if (going.empty()) return;
    Log::Info(Prefixed(fmt::format("{} {} climb(s) set aside are let go with their end.", going.size(), EventName)));
    // The records are built and the shortened list is marked for saving before the first one is
    // sent, so that a climb is not reported while the state still lists it.
    std::vector<Json> records;
    for (const std::shared_ptr<RaceSoloEntry>& climb : going)
        records.push_back(EndRecordOfAClimbSetAside(climb));
    PfdSaveGame::SetDirty<RaceSoloEventState>();
    for (const Json& record : records)
        SendEndRecord(record);
}

// Returns true when a climb from the list is now the current one. The list is in window order, so
// if the front climb's window has not opened, none behind it has. Each pass either removes the
// front and looks at the next, or returns.
bool RaceSoloManager::BringBackAClimbSetAside() {
    RaceSoloEventState& saved = PfdSaveGame::Get<RaceSoloEventState>();
    std::vector<RaceSoloClimbSetAside>& aside = saved.ClimbsSetAside;
    const DateTime now = Now();
    while (!aside.empty() && aside.front().Entry->StartTimeUtc() <= now) {
        // A copy of the pointer, so that the climb stays alive after its place in the list is
        // erased.
        const std::shared_ptr<RaceSoloEntry> climb = aside.front().Entry;
        // A download may have brought this climb itself, or another climb of its window from another device.
        if (saved.HoldsTheClimb(*climb)) {
            aside.erase(aside.begin());
            PfdSaveGame::SetDirty<RaceSoloEventState>();
            continue;
        }
        // Tells apart a climb of this window that is current from one that was played and left.
        // When the window was left and is not the current one, the waiting climb would be a second
        // go at it, so it ends as expired. When it is the current one, the check below lets that
        // climb keep its place.
        const bool sameWindow = IsParticipating() && Entry().StartTimeUtc() == climb->StartTimeUtc();
        const bool windowSeenThrough =
            _state->EventEntriesCount > 0 && _state->LastEntryState.StartTimeUtc.Value() == climb->StartTimeUtc();
        if (windowSeenThrough && !sameWindow) {
            Log::Info(
                Prefixed(fmt::format("Another {} climb of the window of a climb set aside was played through: the "
                                     "climb set aside goes with its end.",
                                     EventName)));
            const Json record = EndRecordOfAClimbSetAside(climb);
            aside.erase(aside.begin());
            PfdSaveGame::SetDirty<RaceSoloEventState>();
            SendEndRecord(record);
            continue;
        }
        // A climb in play, or one whose end is still to be seen or claimed, keeps its place.
        if (IsParticipating()) {
            // The current climb gives way just when it is finished, has no chest waiting, and its
            // window is over. `Leave` then files it as the last entry. In other cases the waiting
            // climb stays in the list for a later set-up or join.
            const RaceSoloEntry& running = Entry();
            if (sameWindow || !running.IsFinished() || running.IsRewardAvailable() || now < running.EndTimeUtc())
                return false;
            Leave();
        }
        Log::Info(Prefixed(fmt::format("The clock has come to the window of a {} climb set aside: the climb is back "
                                       "as it stood.",
                                       EventName)));
        aside.erase(aside.begin());
        // An end that a clock ahead found stays held over it: back on the right clock, that climb comes back in its
        // window and this one is set aside again.
        // Chests of its window paid meanwhile, on another device, stand claimed.
        for (const int index : PaidWindows::IdsOf(saved.ChestsPaid, climb->StartTimeUtc()))
            if (index >= 0 && index < climb->CheckpointsCount() &&
                std::ranges::find(climb->CheckpointRewardsClaimedIndices, index) ==
                    climb->CheckpointRewardsClaimedIndices.end()) {
                // The index goes into both lists, so that the difference between them still counts
                // what this climb paid itself, which `TakeBackAnEntryOfAClockSetBack` relies on.
                climb->CheckpointRewardsClaimedIndices.push_back(index);
                climb->CheckpointsPaidBeforeIndices.push_back(index);
            }
        // No counter moves here: this climb was counted when it was joined, and setting it aside
        // took nothing back.
        _state->CurrentEntryState = climb;
        _state->IsParticipating = true;
        SaveState();
        ResetScreenState();
        // The clock may have passed the whole window while the climb waited. It is then timed out
        // at once as the current climb, so chests it had reached can still be claimed. The result
        // is still true, since the race is now held.
        if (!Entry().IsFinished() && now >= Entry().EndTimeUtc()) OnEventTimedOutOffline();
        return true;
    }
    return false;
}

// Gives the state as it stands, with what is needed to recognise the climb later: the moment of
// this start, its join time and its window's end. Changes nothing.
std::optional<RaceSoloEntryEndedAhead> RaceSoloManager::KeepTheRunningEntry() const {
    // A climb joined with the clock set back after its window has a taking back of its own.
    if (!IsParticipating() || Entry().IsFinished() || Entry().JoinedAfterItsEnd) return std::nullopt;
    // The deep copy matters: `_state` is changed in place when the climb ends, and a shared
    // pointer would show the ended climb instead of the running one.
    return RaceSoloEntryEndedAhead{
        .Kept = {.FoundAt = Now(), .JoinedAt = Entry().JoinTimeUtc(), .WindowEnd = Entry().EndTimeUtc()},
        .State = std::make_shared<RaceSoloLocalState>(DeepCopy(*_state)),
        .LastEventEndedTime = PfdSaveGame::Get<RaceSoloEventState>().LastEventEndedTime};
}

// Settles the end kept by an earlier start, in one of three ways. If it stands, its held reports
// are sent and it is forgotten. If the clock is back where the climb can go on, the earlier state
// returns. Otherwise it stays kept for a later start.
void RaceSoloManager::TakeBackAnEndOfAClockThatRanAhead() {
    RaceSoloEventState& saved = PfdSaveGame::Get<RaceSoloEventState>();
    if (!saved.EntryEndedAhead) return;
    // An end found past the window, but within a month of the next one's start, is the right clock's: a clock set
    // back into the window after it takes nothing back. One found on a clock ahead stands at a later launch past the
    // window that is not that clock's again; a restart soon after on that clock, killed or not, keeps it.
    const KeptEntry& kept = saved.EntryEndedAhead->Kept;
    if (kept.StandsAtASetUp(Now(), GetNextEventStartTime(kept.WindowEnd), true)) {
        Log::Info(Prefixed(fmt::format("The end of the {} climb that an earlier start past its window found stands: "
                                       "the clock is past the window off the clock that found it, or that end was the "
                                       "right clock's.",
                                       EventName)));
        return ForgetTheEntryEndedAhead();
    }
    // Without a stored state there is nothing to restore, and when `ComesBack` says no, the
    // question stays open. Either way the reports go on waiting.
    if (!saved.EntryEndedAhead->State || !saved.EntryEndedAhead->Kept.ComesBack(Now())) return;
    // What was held of that end is dropped with it: the climb will report its own.
    const RaceSoloEntryEndedAhead back = *std::exchange(saved.EntryEndedAhead, std::nullopt);
    // Has to happen before `_state` is replaced: what the player saw after the climb was timed out
    // is carried over into the older state.
    back.State->KeepWhatWasSeen(*_state);
    _state = back.State;
    // `EndEntry` overwrote this when the climb was timed out. Since that end no longer holds, the
    // earlier value returns with the state.
    saved.LastEventEndedTime = back.LastEventEndedTime;
    SaveState();
    ResetScreenState();
    Log::Info(Prefixed(fmt::format("The clock stands again inside the window of the {} climb that a start past it "
                                   "timed out: the climb is back as it was.",
                                   EventName)));
}

// Makes the kept end final. It is taken out of the save and the removal is marked before its
// reports are sent. With nothing kept it does nothing, so callers need not ask first.
void RaceSoloManager::ForgetTheEntryEndedAhead() {
    RaceSoloEventState& saved = PfdSaveGame::Get<RaceSoloEventState>();
    if (!saved.EntryEndedAhead) return;
    std::optional<RaceSoloEntryEndedAhead> kept = std::exchange(saved.EntryEndedAhead, std::nullopt);
    PfdSaveGame::SetDirty<RaceSoloEventState>();
    SendTheHeldEndRecords(kept->Kept);
}

// Called after a claim. The kept state is an older copy of the climb, so without this a chest
// claimed after the time-out would be unclaimed again, and payable twice, if that copy came back.
void RaceSoloManager::KeepTheClaimsWithTheEntryEndedAhead() {
    RaceSoloEventState& saved = PfdSaveGame::Get<RaceSoloEventState>();
    if (!saved.EntryEndedAhead || !IsParticipating()) return;
    const std::shared_ptr<RaceSoloLocalState>& kept = saved.EntryEndedAhead->State;
    // Only the climb that was kept can come back; a kept state of any other is of no use to keep.
    if (!kept || !kept->IsParticipating || !kept->CurrentEntryState) return ForgetTheEntryEndedAhead();
    // The join time identifies the climb. A different current climb makes the kept one pointless,
    // and it is forgotten, unless the current one belongs to a window that opens at or after the
    // kept climb's end.
    if (kept->CurrentEntryState->JoinTimeUtc() != Entry().JoinTimeUtc()) {
        // A climb of a later window, back from being set aside, is set aside again should the kept one come back.
        if (Entry().StartTimeUtc() >= kept->CurrentEntryState->EndTimeUtc()) return;
        return ForgetTheEntryEndedAhead();
    }
    // A union without duplicates: {0} in the kept state and {0, 1, 2} in the current climb give
    // {0, 1, 2}.
    std::vector<int>& claimed = kept->CurrentEntryState->CheckpointRewardsClaimedIndices;
    for (const int index : Entry().CheckpointRewardsClaimedIndices)
        if (std::ranges::find(claimed, index) == claimed.end()) claimed.push_back(index);
    PfdSaveGame::SetDirty<RaceSoloEventState>();
}

// Finds the kept climb that an end record has to wait with, or null when it need not wait. While
// the new-session logic runs, that is the climb photographed by this start; afterwards it is the
// one in the save, whose state is marked for saving because the caller gets a pointer to change
// it.
KeptEntry* RaceSoloManager::EndReportsHeldWith(const Json& record) const {
    if (_keptByThisStart) return _keptByThisStart;
    RaceSoloEventState& saved = PfdSaveGame::Get<RaceSoloEventState>();
    if (!saved.EntryEndedAhead) return nullptr;
    // Only the kept climb's own end waits with it: another climb, back from being set aside over it, ends on its own.
    const std::shared_ptr<RaceSoloLocalState>& kept = saved.EntryEndedAhead->State;
    // The id is derived from the window's start, so the comparison is by window. A record without
    // a readable id is held as well, since it cannot be shown to belong to another climb.
    const Json* const id = record.Find("event_id");
    if (kept && kept->IsParticipating && kept->CurrentEntryState && id && id->IsString() &&
        id->AsString() != EventIdOf(kept->CurrentEntryState->StartTimeUtc()))
        return nullptr;
    PfdSaveGame::SetDirty<RaceSoloEventState>();
    return &saved.EntryEndedAhead->Kept;
}

// Decides once per session what a saved climb has become. An unfinished one is won, timed out or
// goes on; a finished one without chests is left when the window or its session is over or a level
// has followed; a finished one with chests waits for them within the configured limits.
void RaceSoloManager::DoInitializeAsNewSession() {
    const auto log = [](std::string_view suffix) {
        Log::Info(Prefixed(fmt::format("Player is participating in {}{}", EventName, suffix)));
    };
    if (TakeBackAnEntryOfAClockSetBack()) return;
    if (!_state->IsParticipating)
        return Log::Info(Prefixed(fmt::format("Player is not participating in {}.", EventName)));
    const RaceSoloEntry& entry = Entry();
    const DateTime now = Now();
    const bool timeLeft = now < entry.EndTimeUtc();
    if (!entry.IsFinished()) {
        // Tested before the time, so a climb at its top is won even when the window has closed
        // since. `OnLevelEnded` saves the score before it ends the climb, so a session cut short
        // between the two leaves just this state.
        if (entry.IsLastCheckpointReached()) {
            log(", which they won offline.");
            return OnPlayerWonOffline();
        }
        if (!timeLeft) {
            log(", which timed out offline.");
            return OnEventTimedOutOffline();
        }
        return log(".");
    }
    if (!entry.IsRewardAvailable()) {
        if (!timeLeft) {
            log(", which ended in a previous session, there is no time left, and they have no rewards available. "
                "Leaving event.");
            return Leave();
        }
        // Ends found offline carry the previous session's index, so they count as old from the
        // start. An end found in play during session 8 is left here when session 9 begins, if the
        // window is still open.
        if (entry.EndSessionIndex < Player().SessionsCount()) {
            log(", which ended in a previous session, there is time left, and they have no rewards available. "
                "Leaving event.");
            return Leave();
        }
        if (entry.LevelsPlayedSinceEventEndedCount > 0) {
            log(", which ended this session, there is time left, they have no rewards available, and they have played "
                "a level since event ended. Leaving event.");
            return Leave();
        }
        return log(", which ended this session, there is time left, they have no rewards available, and they haven't "
                   "played any level since event ended.");
    }
    // With automatic rewards on, chests do not run out: the climb stays until they are claimed,
    // however many levels are played.
    if (_configParameters.automatic_reward)
        return log(", which ended in a previous session, and they have rewards available.");
    if (timeLeft)
        return log(", which ended in a previous session, there is time left, and they have rewards available.");
    // A negative limit means the chests are never lost. With a limit of 2, one level played after
    // the end keeps them and the second loses them; with 0 they are lost at the first new session
    // after the window closes.
    const int limit = _configParameters.no_automatic_rewards;
    if (limit >= 0 && entry.LevelsPlayedSinceEventEndedCount >= limit) {
        Log::Info(fmt::format("{}Player is participating in {}, which ended in a previous session, there is no time "
                              "left, and they have rewards available, but they have played {} levels since event "
                              "ended, so they lost the chance to collect them. Leaving event.",
                              DEBUG_PREFIX, EventName, entry.LevelsPlayedSinceEventEndedCount));
        return Leave();
    }
    log(", which ended in a previous session, there is no time left, and they have rewards available.");
}

// ---- Configuration --------------------------------------------------------------------------------------------------

void RaceSoloManager::CacheConfigParameters() {
    // Without a configuration source the previous parameters stay in force; on a first run those
    // are the defaults.
    const std::shared_ptr<ABTestManager> config = RaceSoloServices::Tunables();
    if (!config) return Log::Warning(Prefixed("Can not cache config parameters because could not find ABTestManager."));
    if (!TypedConfig::IsInitialized())
        Log::Warning(
            Prefixed("Caching config parameters before Caddis is initialized. This will probably cause problems."));
    // Starts from the defaults, so that nothing of the last scene's configuration lingers. This
    // matters most for the ladders, which are filled in just when the text holds something: a
    // ladder removed from the configuration gives way to the fallback.
    _configParameters = {};
    _configParameters.enabled = RaceSoloTunables::Enabled(*config);
    _configParameters.level_appearance = RaceSoloTunables::LevelAppearance(*config);
    _configParameters.week_appearance = RaceSoloTunables::WeekAppearance(*config);
    _configParameters.start_date_and_duration =
        GetSerializableStartDatesAndDurations(RaceSoloTunables::StartDateAndDuration(*config));
    _configParameters.automatic_reward = RaceSoloTunables::AutomaticReward(*config);
    _configParameters.automatic_reward_games_required = RaceSoloTunables::AutomaticRewardGamesRequired(*config);
    _configParameters.no_automatic_rewards = RaceSoloTunables::NoAutomaticRewards(*config);
    const std::string ladders = RaceSoloTunables::DifficultyVariationAndRewards(*config);
    if (!ladders.empty() && !Json::Parse(ladders).IsNull())
        _configParameters.difficulty_variation_and_rewards = ParseLadders(ladders);
    // These three are fixed here and not read from the configuration. With repeated entry off, a
    // window that was joined and left cannot be joined again.
    _configParameters.join_automatically = true;
    _configParameters.can_enter_same_event_more_than_once = false;
    _configParameters.automatic_popup_opening_on_win = true;
    Log::Info(Prefixed("Cached configuration."));
}

// The first bracket that holds the level wins, both bounds included. Otherwise a level above the
// first bracket's maximum takes the last bracket: with 0 to 50 and 60 to 100, both 55 and 250 give
// index 1. A level below the first bracket, or an empty list, gives 0.
int RaceSoloManager::GetLevelBracketConfigIndex(const std::vector<LevelBracketConfig>& brackets, int level) {
    for (size_t i = 0; i < brackets.size(); ++i)
        if (brackets[i].LevelMin <= level && level <= brackets[i].LevelMax) return int(i);
    if (!brackets.empty() && level > brackets.front().LevelMax) return int(brackets.size()) - 1;
    return 0;
}

// One bracket with one ladder. Levels above 100 still land in it, because the bracket search falls
// back to the last bracket, and with a single ladder the difficulty steps are clamped to index 0.
LevelBracketsUserWiseConfiguration RaceSoloManager::GetDefaultConfiguration() {
    return {
        .MinCheckpointsReachedPercentToIncreaseDifficulty = 100,
        .MinCheckpointsReachedPercentToMaintainDifficulty = 50,
        .LevelBracketConfigs = {{0, 100, {{FallbackCheckpoints()}}}},
    };
}

// Picks the bracket for the player's level, then a ladder in it by how well the last climb went:
// one harder, the same, or one easier. Falls back to the built-in ladder when none is configured
// or it cannot be played, so the outputs are filled in each case.
void RaceSoloManager::GetNextConfigurationAndConfigurationIndex(int playerLevel, DifficultyVariation& configuration,
                                                                int& levelBracketIndex, int& configurationIndex) const {
    LevelBracketsUserWiseConfiguration ladders;
    if (!_configParameters.difficulty_variation_and_rewards) {
        Log::Error(Prefixed(fmt::format("Error getting {} configuration. Will use a default one instead.", EventName)));
        ladders = GetDefaultConfiguration();
    } else if (_configParameters.difficulty_variation_and_rewards->IsUnplayable()) {
        // A bracket without ladders, or a ladder without checkpoints or that does not climb, could not be played.
        Log::Error(Prefixed(
            fmt::format("The {} configuration cannot be climbed. Will use a default one instead.", EventName)));
        ladders = GetDefaultConfiguration();
    } else {
        ladders = *_configParameters.difficulty_variation_and_rewards;
    }
    levelBracketIndex = GetLevelBracketConfigIndex(ladders.LevelBracketConfigs, playerLevel);
    const LevelBracketConfig& bracket = ladders.LevelBracketConfigs[size_t(levelBracketIndex)];
    // The first ladder is used for a first climb, and when the player has moved to another
    // bracket, since an index in the old bracket says nothing about the new one.
    configurationIndex = 0;
    const LastRaceSoloEntry& last = _state->LastEntryState;
    if (_state->EventEntriesCount > 0 && last.LevelBracketIndex == levelBracketIndex && last.CheckpointsCount > 0) {
        // Single precision on purpose: 3 of 10 is 31 percent, as the older version counted it.
        const float share = float(last.LastCheckpointReachedIndex + 1) / float(last.CheckpointsCount);
        // With thresholds of 100 and 50, reaching index 9 of 10 checkpoints is 100 percent and
        // steps up, index 4 is 50 percent and stays, and lower results step down. The clamp keeps
        // the first and last ladder as the limits.
        const int percent = int(std::ceil(share * 100.0f));
        int step = -1;
        if (percent >= ladders.MinCheckpointsReachedPercentToIncreaseDifficulty)
            step = 1;
        else if (percent >= ladders.MinCheckpointsReachedPercentToMaintainDifficulty)
            step = 0;
        configurationIndex =
            std::clamp(last.ConfigurationIndex + step, 0, int(bracket.DifficultyVariations.size()) - 1);
    }
    configuration = bracket.DifficultyVariations[size_t(configurationIndex)];
}

// ---- Availability and schedule --------------------------------------------------------------------------------------

void RaceSoloManager::SetIsEventAvailable(bool value) {
    // The field is written before the event, and the event is raised just on a change, so calling
    // this on each `Update` is quiet.
    if (std::exchange(_isEventAvailable, value) != value) IsEventAvailableChanged.Raise(value);
}

void RaceSoloManager::SetIsEventAvailableWithoutConsideringConnectivity(bool value) {
    if (std::exchange(_isEventAvailableWithoutConsideringConnectivity, value) != value)
        IsEventAvailableWithoutConsideringConnectivityChanged.Raise(value);
}

// Computes two answers from one set of rules: whether the race is on for this player now, and
// whether it can be joined, which also needs a network and a settled state. The order of the first
// condition counts: the save is checked before `Player()` reads from it.
void RaceSoloManager::CacheAvailability() {
    const DateTime now = Now();
    const int index = GetEventIndex(now);
    bool available = _configParameters.enabled && RaceSoloServices::Save() &&
                     Player().Level() + 1 >= _configParameters.level_appearance && index >= 0;
    if (available) {
        const DateTime start = GetEventStartTime(now, index);
        // The week is that of the window's start, not of today: a window opened on the Sunday of
        // week 10 still reads entry 10 on the Monday of week 11. The list is indexed by the ISO
        // number itself, so entry 0 goes unused, and a week beyond its end is off.
        const size_t week = size_t(start.IsoWeek());
        const auto& weeks = _configParameters.week_appearance;
        available = week < weeks.size() && weeks[week] > 0;
        // A running climb keeps the race available although its window is taken. For everyone else
        // a window already played makes it unavailable.
        if (available && _state)
            available = _state->IsParticipating || _configParameters.can_enter_same_event_more_than_once ||
                        !HasAlreadyParticipatedInThisEvent(int(week), index, start);
    }
    // A state that stands in for one lost from its file knows nothing of the chests paid before the loss, and would join
    // the window again and pay them twice; the climb waits for the services' copy as it waits for the network.
    SetIsEventAvailable(available && IsConnected() &&
                        !RaceSoloServices::AwaitsTheServicesCopy(RaceSoloEventState().ServerStateKey()));
    // Does not depend on the network, so the button can be shown to a player who is offline and
    // cannot join yet.
    SetIsEventAvailableWithoutConsideringConnectivity(available);
}

// The button is looked at again just when availability flips, for example when a window opens. The
// time-out test comes after it and repeats on later calls until the climb is finished, which
// matters because `OnEventTimedOutInGame` may return without ending it.
void RaceSoloManager::Update() {
    if (!_isInitialized) return;
    const bool before = _isEventAvailableWithoutConsideringConnectivity;
    CacheAvailability();
    if (before != _isEventAvailableWithoutConsideringConnectivity) UpdateButtonAndLeaveEventIfAppropriate();
    if (IsParticipating() && !Entry().IsFinished() && Now() >= Entry().EndTimeUtc()) {
        Log::Info(Prefixed("Event timed out!"));
        OnEventTimedOutInGame();
    }
}

void RaceSoloManager::DebugBringEndNearer(TimeSpan by) {
    if (IsParticipating()) DebugSetEndTime(Entry().EndTimeUtc() - by);
}

// The end is never set before the present: a climb with two hours left that is brought three hours
// nearer ends now, and the next `Update` times it out in the usual way.
void RaceSoloManager::DebugSetEndTime(DateTime end) {
    if (!IsParticipating() || Entry().IsFinished()) return;
    Entry().SetEndTimeUtc(std::max(end, Now()));
    Log::Info(Prefixed(fmt::format("The climb now ends at {}.", Entry().EndTimeUtc().ToString())));
    SaveState();
    StateChanged.Raise();
}

std::string RaceSoloManager::DebugDescribe() const {
    if (!IsParticipating()) return fmt::format("Not climbing; {} climbs played", EventsPlayedCount());
    return fmt::format("Score {} of {}, checkpoint {}, {}; ends {}", CurrentEntryScore(), CurrentEntryMaxScore(),
                       CurrentEntryLastCheckpointReachedIndex() + 1, EnumName(CurrentEntryEndState()),
                       CurrentEntryEndTimeUtc().ToString("yyyy-MM-dd HH:mm"));
}

// A negative result means that no window is open at `time`. The callers below treat it as the sign
// that there is no start or end to compute.
int RaceSoloManager::GetEventIndex(DateTime time) const {
    return GetActiveEventIndex(_configParameters.start_date_and_duration, time);
}

// The schedule holds weekdays and hours, not dates, so the date is found by looking back from
// `time`: for a window from Friday, a time on Sunday gives the Friday just past. `time` should lie
// inside that window. An index outside the schedule gives a default date.
DateTime RaceSoloManager::GetEventStartTime(DateTime time, int eventIndex) const {
    const EventSchedule& windows = _configParameters.start_date_and_duration;
    if (eventIndex < 0 || eventIndex >= int(windows.size())) return {};
    const EventStartDateAndDuration& window = windows[size_t(eventIndex)];
    return GetPreviousDayOfWeekAtTime(time, window.StartDay, window.StartHour, window.StartMinute);
}

// Looks forward from `time` to the window's closing weekday and hour. It gives this window's end
// just for a time inside it, which is why `Join` passes the moment it has found the index with.
DateTime RaceSoloManager::GetEventEndTime(DateTime time, int eventIndex) const {
    const EventSchedule& windows = _configParameters.start_date_and_duration;
    if (eventIndex < 0 || eventIndex >= int(windows.size())) return {};
    const EventStartDateAndDuration& window = windows[size_t(eventIndex)];
    return GetNextDayOfWeekAtTime(time, window.EndDay(), window.EndHour(), window.EndMinute());
}

// For callers that know a window is open. Outside one it logs an error and returns a default date,
// so code that may run between windows should ask `GetEventIndex` first, as
// `TryCalculateJoinSettings` does.
DateTime RaceSoloManager::GetEventStartTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index >= 0) return GetEventStartTime(time, index);
    Log::Error(Prefixed(fmt::format("Could not find start time for {} because it is not available at {}. Returning "
                                    "default, and something might be broken.",
                                    EventName, time.ToString())));
    return {};
}

DateTime RaceSoloManager::GetEventEndTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index >= 0) return GetEventEndTime(time, index);
    Log::Error(Prefixed(fmt::format("Could not find end time for {} because it is not available at {}. Returning "
                                    "default, and something might be broken.",
                                    EventName, time.ToString())));
    return {};
}

DateTime RaceSoloManager::GetNextEventStartTime(DateTime now) const {
    return MetaEventUtils::GetNextEventStartTime(now, _configParameters.start_date_and_duration);
}

// ---- The end of an entry --------------------------------------------------------------------------------------------

void RaceSoloManager::EndEntry(RaceSoloEndStates endState, int endSessionIndex) {
    // The end state and session are set before the save, and the report comes last. The session
    // index decides later whether the end counts as this session's or an earlier one's, so callers
    // choose it by how the end was found.
    Entry().EndState = endState;
    Entry().EndSessionIndex = endSessionIndex;
    PfdSaveGame::Get<RaceSoloEventState>().LastEventEndedTime = Clock::UtcNow();
    SaveState();
    // A climb that ends with chests to claim is reported once they are claimed, or once it is left without them, so
    // that its end record says what was paid.
    if (!Entry().IsRewardAvailable()) TrackEntryEnded();
}

EventEndAnalyticsData::EndReasonType RaceSoloManager::EntryEndReason() const {
    return Entry().EndState == RaceSoloEndStates::Won ? EventEndAnalyticsData::EndReasonType::Completed
                                                      : EventEndAnalyticsData::EndReasonType::Expired;
}

void RaceSoloManager::TrackEntryEnded() const {
    TrackEnded(EntryEndReason());
}

// `hadRewards` has to be read before the claim. With two chests waiting after the end, the first
// claim leaves one and reports nothing, and the second reports the end. In a running climb the end
// state is `None`, so claims there report nothing.
void RaceSoloManager::TrackEndedOnceClaimed(bool hadRewards) const {
    if (hadRewards && Entry().EndState != RaceSoloEndStates::None && !Entry().IsRewardAvailable()) TrackEntryEnded();
}

void RaceSoloManager::OnPlayerWonInGame() {
    Log::Info(Prefixed(fmt::format("Player won {} in-game.", EventName)));
    EndEntry(RaceSoloEndStates::Won, Player().SessionsCount());
}

// The previous session's index is stored because the climb was over before this session began.
void RaceSoloManager::OnPlayerWonOffline() {
    Log::Info(Prefixed(fmt::format("Player won {} offline.", EventName)));
    EndEntry(RaceSoloEndStates::Won, Player().SessionsCount() - 1);
}

// Returns without ending the climb when there is no game or no player save; the next `Update` then
// tries again. The screen is refreshed last, so that it shows the ended climb.
void RaceSoloManager::OnEventTimedOutInGame() {
    Log::Info(Prefixed(fmt::format("{} timed out in-game.", EventName)));
    const auto& save = RaceSoloServices::Save();
    if (!RaceSoloServices::HasGame() || !save || !save->HasSave<PlayerState>()) return;
    const Ref<GameManager> game = RaceSoloServices::GameComponent();
    // A level is being played as time runs out. It was started during the climb, so the flag keeps
    // `OnLevelEnded` from counting it among the levels played after the end, which could cost the
    // player the chests.
    if (game->HasGameStarted && !game->HasGameEnded) shouldCompensateForTimingOutInLevel = true;
    EndEntry(RaceSoloEndStates::TimedOut, Player().SessionsCount());
    if (const Ref<UIRaceSoloScreen> screen = RaceSoloServices::Screen(); screen && screen->IsActive())
        screen->UpdateStateAndDisplay(*this);
}

void RaceSoloManager::OnEventTimedOutOffline() {
    Log::Info(Prefixed(fmt::format("{} timed out offline.", EventName)));
    // The same allowance as for an end found in play: a delayed initialization or a join can reach
    // this point while a level is under way.
    if (RaceSoloServices::HasGame()) {
        const Ref<GameManager> game = RaceSoloServices::GameComponent();
        if (game->HasGameStarted && !game->HasGameEnded) shouldCompensateForTimingOutInLevel = true;
    }
    EndEntry(RaceSoloEndStates::TimedOut, Player().SessionsCount() - 1);
}

// Files the current climb as the last entry and frees the race. A climb that ended without chests
// waiting, or whose chests were claimed, has been reported already and gets no record here.
void RaceSoloManager::Leave() {
    if (!IsParticipating())
        return Log::Warning(Prefixed(fmt::format("Tried to leave {}, but is already not participating.", EventName)));
    // An ended climb whose chests were never claimed has not been reported yet: it is, saying that they were not,
    // with the state that has left it.
    std::optional<Json> record;
    if (Entry().EndState != RaceSoloEndStates::None && Entry().IsRewardAvailable())
        record = EndRecord(EntryEndReason());
    // Must precede the replacement on the next line. This is what later decides whether the window
    // counts as played and which ladder comes next.
    _state->LastEntryState = Entry().GetEndState();
    _state->CurrentEntryState = std::make_shared<RaceSoloEntry>();
    _state->IsParticipating = false;
    SaveState();
    if (record) SendEndRecord(*record);
    Log::Info(Prefixed(fmt::format("Left {}.", EventName)));
    ResetScreenState();
}

// Brings the button in line with the climb and leaves a climb that has nothing left to offer.
// Before the window's end even a finished climb stays on display.
void RaceSoloManager::UpdateButtonAndLeaveEventIfAppropriate() {
    if (!_configParameters.enabled) {
        Log::Info(Prefixed(fmt::format("Hiding {} Button because event is disabled.", EventName)));
        _showButton = false;
        return StateChanged.Raise();
    }
    if (!IsParticipating()) return DisplayAsNotParticipating();
    const RaceSoloEntry& entry = Entry();
    if (Now() >= entry.EndTimeUtc()) {
        const int limit = _configParameters.no_automatic_rewards;
        // With chests waiting, the climb is lost after `no_automatic_rewards` levels, and not at
        // all with automatic rewards or a negative limit. Without chests, one level finished since
        // the end is enough: the player has had the chance to see the result.
        const bool lost = entry.IsRewardAvailable() ? !_configParameters.automatic_reward && limit >= 0 &&
                                                          entry.LevelsPlayedSinceEventEndedCount >= limit
                                                    : entry.LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount > 0;
        if (lost) {
            Leave();
            return DisplayAsNotParticipating();
        }
    }
    DisplayAsParticipating();
}

void RaceSoloManager::DisplayAsParticipating() {
    Log::Info(Prefixed(fmt::format("Displaying {} Button as participating.", EventName)));
    _showButton = true;
    StateChanged.Raise();
}

// Uses the check that ignores the network, so an offline player still sees that a climb is on
// offer.
void RaceSoloManager::DisplayAsNotParticipating() {
    _showButton = CouldPlayerJoinIfConnected();
    if (_showButton)
        Log::Info(Prefixed(fmt::format("Displaying {} Button as not participating and available.", EventName)));
    else
        Log::Info(Prefixed(fmt::format(
            "Hiding {} Button because Player is not participating and event is not available.", EventName)));
    StateChanged.Raise();
}

// ---- Joining --------------------------------------------------------------------------------------------------------

bool RaceSoloManager::HasAlreadyParticipatedInThisEvent(int eventWeekInYearIndex, int eventInWeekIndex,
                                                        DateTime eventStartTime) const {
    // Looks at the last climb left, not at a full history. Week and index alone would match again
    // a year later, so the start times must also belong to the same occurrence. The count guards
    // against comparing with a last entry that was never filled.
    return _state && _state->EventEntriesCount > 0 && _state->LastEntryState.WeekInYearIndex == eventWeekInYearIndex &&
           _state->LastEntryState.EventInWeekIndex == eventInWeekIndex &&
           MetaEventUtils::IsSameOccurrence(_state->LastEntryState.StartTimeUtc.Value(), eventStartTime);
}

// Reads the clock once and derives the rest from it, so the index, week and start belong to the
// same moment. Returns false outside a window, with the week and start reset.
bool RaceSoloManager::TryCalculateJoinSettings(DateTime& joinTime, int& eventInWeekIndex, int& eventWeekInYearIndex,
                                               DateTime& eventStartTime) const {
    joinTime = Now();
    eventInWeekIndex = GetEventIndex(joinTime);
    if (eventInWeekIndex < 0) {
        eventWeekInYearIndex = 0;
        eventStartTime = {};
        return false;
    }
    eventStartTime = GetEventStartTime(joinTime, eventInWeekIndex);
    eventWeekInYearIndex = eventStartTime.IsoWeek();
    return true;
}

// The window is compared with the last climb just when repeated entry is off and there has been a
// climb before. `CouldPlayerJoinIfConnected` repeats these rules with the other availability flag,
// so a change to one belongs in both.
bool RaceSoloManager::CanPlayerJoin() const {
    if (!_state || !_isEventAvailable || _state->IsParticipating) return false;
    if (_configParameters.can_enter_same_event_more_than_once || _state->EventEntriesCount < 1) return true;
    DateTime joinTime, start;
    int index = 0, week = 0;
    if (!TryCalculateJoinSettings(joinTime, index, week, start)) return false;
    return !HasAlreadyParticipatedInThisEvent(week, index, start);
}

bool RaceSoloManager::CouldPlayerJoinIfConnected() const {
    if (!_state || !_isEventAvailableWithoutConsideringConnectivity || _state->IsParticipating) return false;
    if (_configParameters.can_enter_same_event_more_than_once || _state->EventEntriesCount < 1) return true;
    DateTime joinTime, start;
    int index = 0, week = 0;
    if (!TryCalculateJoinSettings(joinTime, index, week, start)) return false;
    return !HasAlreadyParticipatedInThisEvent(week, index, start);
}

// Builds a new climb for the open window and makes it current. Exactly one of the callbacks runs,
// if given: `onFailure` before anything has changed, `onSuccess` once the climb is in place and
// marked for saving.
void RaceSoloManager::Join(Action onSuccess, Action onFailure) {
    const auto fail = [&](std::string_view why) {
        Log::Warning(Prefixed(fmt::format("Tried to join {}, but {}", EventName, why)));
        if (onFailure) onFailure();
    };
    if (!CanPlayerJoin()) return fail("could not.");
    DateTime joinTime, startTime;
    int index = 0, week = 0;
    if (!TryCalculateJoinSettings(joinTime, index, week, startTime)) return fail("could not calculate join settings.");
    // The clock came to the window of a climb set aside while the game ran: that climb is the window's.
    if (BringBackAClimbSetAside()) {
        // This counts as a success for the caller, but no join is counted or reported, since that
        // happened when the climb was first joined.
        if (onSuccess) onSuccess();
        _showButton = true;
        StateChanged.Raise();
        return;
    }

    const PlayerState& player = Player();
    RaceSoloEntryData data;
    GetNextConfigurationAndConfigurationIndex(player.Level() + 1, data.Configuration, data.LevelBracketIndex,
                                              data.ConfigurationIndex);
    data.WeekInYearIndex = week;
    data.EventInWeekIndex = index;
    data.StartTimeUtc = startTime;
    data.EndTimeUtc = GetEventEndTime(joinTime, index);
    // Read before the count goes up, so the first climb has index 0.
    data.EntryIndex = _state->EventEntriesCount;
    data.JoinTimeUtc = joinTime;
    data.JoinSessionIndex = player.SessionsCount();
    data.JoinLevel = player.Level() + 1;
    // With a new climb in its place, the kept one can no longer come back, so its held reports are
    // sent now.
    ForgetTheEntryEndedAhead();
    const DateTime latest = PfdSaveGame::Get<RaceSoloEventState>().LatestClock;
    // For a window that ended on Monday, a latest clock on Wednesday is two days past and marks
    // the join as late; one twenty days past is beyond the week allowed and does not. The mark
    // lets a later start take the climb back if it paid nothing.
    const bool afterItsEnd = latest >= data.EndTimeUtc.Value() && latest - data.EndTimeUtc.Value() <= SetBackReach;
    _state->CurrentEntryState = std::make_shared<RaceSoloEntry>(std::move(data));
    _state->CurrentEntryState->JoinedAfterItsEnd = afterItsEnd;
    // A climb of this window may have paid chests already, on a clock that ran ahead or on another device: they stand
    // claimed, and this climb pays only the others.
    RaceSoloEntry& joined = *_state->CurrentEntryState;
    // The ladder of this climb may be shorter than the one that paid the chests, so an index past
    // its last checkpoint is dropped.
    for (const int index : PaidWindows::IdsOf(PfdSaveGame::Get<RaceSoloEventState>().ChestsPaid, startTime))
        if (index >= 0 && index < joined.CheckpointsCount()) joined.CheckpointsPaidBeforeIndices.push_back(index);
    joined.CheckpointRewardsClaimedIndices = joined.CheckpointsPaidBeforeIndices;
    _state->EventEntriesCount += 1;
    // Asked after `EventEntriesCount` has gone up. `TakeBackAnEntryOfAClockSetBack` asks before it
    // brings the count down, so both see the same numbers and undo exactly what was counted here.
    if (!HasAlreadyParticipatedInThisEvent(week, index, startTime)) _state->EventsPlayedCount += 1;
    _state->IsParticipating = true;
    SaveState();
    Log::Info(Prefixed(fmt::format("Joined {}.", EventName)));
    TrackJoined();
    ResetScreenState();
    if (onSuccess) onSuccess();
    _showButton = true;
    StateChanged.Raise();
    ButtonAnimationRequested.Raise();
    if (PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::JoinedEvent);
}

// ---- Level outcomes -------------------------------------------------------------------------------------------------

void RaceSoloManager::OnLevelEnded(RaceSoloScoreEvent scoreEvent) {
    // Applies one finished level to the climb: to the score while it runs, to the counters of
    // levels since the end once it is over. Those counters decide when unclaimed chests are lost
    // and when the climb is left.
    if (!_isInitialized || !IsParticipating()) return;
    RaceSoloEntry& entry = Entry();
    const bool connected = IsConnected();
    // Both values are taken before the score changes. They tell later whether this level brought a
    // new chest and whether it still belonged to the climb.
    const int before = entry.AvailableRewardsCount();
    const bool endedBefore = entry.IsFinished();
    if (endedBefore) {
        // A level that was under way when time ran out is passed over once, and the flag is
        // cleared below.
        if (!shouldCompensateForTimingOutInLevel) {
            ++entry.LevelsPlayedSinceEventEndedCount;
            if (entry.HasProgressionScreenBeenShownSinceEventEnded)
                ++entry.LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount;
            if (before == 0) ++entry.LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount;
        }
    } else {
        // Indexed by the enum's value, so the words must stay in the enum's order.
        static constexpr const char* Verbs[] = {"won", "lost", "quit"};
        const char* verb = Verbs[size_t(scoreEvent)];
        if (connected) {
            Log::Info(Prefixed(fmt::format("Player {} level. {} score.", verb,
                                           scoreEvent == RaceSoloScoreEvent::LevelWon ? "Increasing" : "Decreasing")));
            // Just with a connection: offline, neither a win nor a loss moves the score, which is
            // why `GetPointsPlayerWillLoseIfTheyLoseLevel` returns 0 there.
            entry.AddScoreEvent(scoreEvent);
        } else {
            Log::Info(Prefixed(fmt::format("Player {} level, but is not connected.", verb)));
        }
    }
    // Counts levels since a chest last became available. The level that brings the first chest
    // sets the flag and leaves 0, a level without a new chest makes it 1, and the next new chest
    // sets it to 0 again.
    if (entry.HasRewardEverBeenAvailable)
        ++entry.LevelsPlayedSinceLastTimeRewardBecameAvailableCount;
    else if (entry.AvailableRewardsCount() > 0)
        entry.HasRewardEverBeenAvailable = true;
    if (entry.AvailableRewardsCount() > before) entry.LevelsPlayedSinceLastTimeRewardBecameAvailableCount = 0;
    shouldCompensateForTimingOutInLevel = false;
    SaveState();
    // A level played once the climb is over counts for nothing, and its end may already be reported: it is no
    // progress of the climb.
    if (connected && !endedBefore) TrackProgress(scoreEvent == RaceSoloScoreEvent::LevelWon);
    // Comes after the save and the progress report, so the winning level is recorded as progress
    // before the climb's end. `endedBefore` keeps a level after the end from winning the climb
    // again.
    if (!endedBefore && entry.Score() >= entry.MaxScore()) OnPlayerWonInGame();
}

int RaceSoloManager::GetPointsPlayerWillLoseIfTheyLoseLevel() const {
    if (!_configParameters.enabled || !_isInitialized || !IsParticipating() || Entry().IsFinished() || !IsConnected())
        return 0;
    // Plays a loss on a copy of the progression, with the same function family and checkpoints as
    // the real score, and compares the two totals. The entry itself is untouched, and `reached` is
    // just there to take an output that is not used.
    std::vector<int> progression = Entry().ScoreProgression();
    int reached = 0;
    RaceSoloUtils::AddScoreEvent(RaceSoloScoreEvent::LevelLost, progression, Entry().Checkpoints(), reached);
    return Entry().Score() - RaceSoloUtils::GetScore(progression);
}

// ---- Rewards --------------------------------------------------------------------------------------------------------

std::vector<HeldRewardList> RaceSoloManager::GetRewardsPerCheckpoint(int start, int end,
                                                                     const CheckpointFilter& filter) const {
    // One list per checkpoint that passes the filter, so positions in the result are not
    // checkpoint indices once something is filtered out. `end` is included, and both ends are cut
    // to the ladder.
    std::vector<HeldRewardList> rewards;
    if (!IsParticipating()) return rewards;
    const auto& checkpoints = Entry().Checkpoints();
    for (int i = std::max(start, 0); i <= end && i < int(checkpoints.size()); ++i)
        if (!filter || filter(i)) rewards.emplace_back(checkpoints[size_t(i)].Rewards);
    return rewards;
}

std::vector<RewardSettings> RaceSoloManager::GetAllRewards(int start, int end, const CheckpointFilter& filter,
                                                           const std::function<void(int)>& onNotClaimedRewardFound) {
    // Adds rewards of the same type into one: on the fallback ladder the first, sixth and tenth
    // chests give 15, 30 and 60 of `UnlimitedLives`, merged to 105. The callback runs once per
    // accepted checkpoint, after its rewards are added, so it may mark that checkpoint as claimed.
    std::vector<RewardSettings> merged;
    if (!IsParticipating()) return merged;
    const auto& checkpoints = Entry().Checkpoints();
    for (int i = std::max(start, 0); i <= end && i < int(checkpoints.size()); ++i) {
        if (filter && !filter(i)) continue;
        for (const RewardSettings& reward : checkpoints[size_t(i)].Rewards) {
            const auto same = std::ranges::find(merged, reward.Type, &RewardSettings::Type);
            if (same == merged.end())
                merged.push_back({.Type = reward.Type, .Quantity = reward.Quantity});
            else
                same->Quantity += reward.Quantity;
        }
        if (onNotClaimedRewardFound) onNotClaimedRewardFound(i);
    }
    return merged;
}

// Pays one chest. The checks come first and change nothing but `rewards`, which is empty on
// refusal. After them the order is grant, claim, mark as paid, save, and last the end report if
// this was the final chest waiting.
bool RaceSoloManager::TryClaimRewardsForCheckpoint(int checkpointIndex, std::vector<RewardSettings>& rewards) {
    rewards.clear();
    const auto refuse = [&](std::string_view why) {
        Log::Error(fmt::format("{}Tried to claim {} rewards for checkpoint {}, but {}", DEBUG_PREFIX, EventName,
                               checkpointIndex, why));
        return false;
    };
    if (!IsParticipating()) return refuse("Player is not participating.");
    if (checkpointIndex < 0) return refuse("there is no such checkpoint.");
    if (checkpointIndex >= Entry().CheckpointsCount())
        return refuse(fmt::format("there are only {} checkpoints.", Entry().CheckpointsCount()));
    if (CurrentEntryIsRewardClaimed(checkpointIndex)) return refuse("it is already claimed.");
    // A chest whose rewards this build cannot read stays owed, to be paid by a build that can.
    if (Entry().Checkpoints()[size_t(checkpointIndex)].Rewards.empty())
        return refuse("none of its rewards can be read.");
    rewards = Entry().Checkpoints()[size_t(checkpointIndex)].Rewards;
    // Read before the claim is recorded; afterwards the last chest would look as if none had been
    // waiting, and the climb's end would go unreported.
    const bool hadRewards = Entry().IsRewardAvailable();
    for (const RewardSettings& reward : rewards)
        RaceSoloServices::Resources()->GrantRewards(reward, RewardSource, ResourceFlowReason::Other, {}, true);
    Entry().CheckpointRewardsClaimedIndices.push_back(checkpointIndex);
    MarkTheChestPaid(checkpointIndex);
    // After the claim is in the list, since this copies the list into the kept climb.
    KeepTheClaimsWithTheEntryEndedAhead();
    SaveState();
    TrackEndedOnceClaimed(hadRewards);
    return true;
}

// Returns false just when no climb is running. With nothing left to claim it returns true and
// `rewards` stays empty, so callers should look at the list, not the result, to see whether
// something was paid.
bool RaceSoloManager::TryClaimAllAvailableRewards(std::vector<RewardSettings>& rewards) {
    rewards.clear();
    if (!IsParticipating()) {
        Log::Error(Prefixed(
            fmt::format("Tried to claim all available {} rewards, but Player is not participating.", EventName)));
        return false;
    }
    RaceSoloEntry& entry = Entry();
    const bool hadRewards = entry.IsRewardAvailable();
    // The same chests as one claim at a time would pay: none already claimed, and none whose rewards cannot be read.
    rewards = GetAllRewards(
        0, entry.LastCheckpointReachedIndex(),
        [this, &entry](int index) {
            // Asked for each checkpoint before the callback below marks it, so the marking does
            // not disturb the filter.
            return !CurrentEntryIsRewardClaimed(index) && !entry.Checkpoints()[size_t(index)].Rewards.empty();
        },
        [this, &entry](int index) {
            entry.CheckpointRewardsClaimedIndices.push_back(index);
            MarkTheChestPaid(index);
        });
    for (const RewardSettings& reward : rewards)
        RaceSoloServices::Resources()->GrantRewards(reward, RewardSource, ResourceFlowReason::Other, {}, true);
    KeepTheClaimsWithTheEntryEndedAhead();
    SaveState();
    TrackEndedOnceClaimed(hadRewards);
    return true;
}

// Filed under the window's start, not the climb, so that another climb of the same window finds
// the chest paid when it is joined or brought back.
void RaceSoloManager::MarkTheChestPaid(int checkpointIndex) {
    // In the same save as the grant and the claim.
    PaidWindows::Add(PfdSaveGame::Get<RaceSoloEventState>().ChestsPaid, Entry().StartTimeUtc(), checkpointIndex);
    PfdSaveGame::SetDirty<RaceSoloEventState>();
}

bool RaceSoloManager::CurrentEntryIsRewardClaimed(int checkpointIndex) const {
    return IsParticipating() && std::ranges::find(Entry().CheckpointRewardsClaimedIndices, checkpointIndex) !=
                                    Entry().CheckpointRewardsClaimedIndices.end();
}

// ---- Queries over the entries ---------------------------------------------------------------------------------------

RaceSoloEndStates RaceSoloManager::CurrentEntryEndState() const {
    // This query and those below may be called at any time: without a climb they return a neutral
    // value instead of touching an entry.
    return IsParticipating() ? Entry().EndState : RaceSoloEndStates::None;
}
bool RaceSoloManager::CurrentEntryIsFinished() const {
    return IsParticipating() && Entry().IsFinished();
}
bool RaceSoloManager::CurrentEntryIsRewardAvailable() const {
    return IsParticipating() && Entry().IsRewardAvailable();
}
int RaceSoloManager::CurrentEntryAvailableRewardsCount() const {
    return IsParticipating() ? Entry().AvailableRewardsCount() : 0;
}
bool RaceSoloManager::CurrentEntryIsLastCheckpointReached() const {
    return IsParticipating() && Entry().IsLastCheckpointReached();
}
// The 0 returned without a climb is also a real checkpoint index, so ask `IsParticipating` first
// where the difference matters.
int RaceSoloManager::CurrentEntryLastCheckpointReachedIndex() const {
    return IsParticipating() ? Entry().LastCheckpointReachedIndex() : 0;
}
int RaceSoloManager::CurrentEntryScore() const {
    return IsParticipating() ? Entry().Score() : 0;
}
int RaceSoloManager::CurrentEntryMaxScore() const {
    return IsParticipating() ? Entry().MaxScore() : 0;
}
// Refers into the current entry while a climb runs, so the reference should not be kept past a
// `Leave` or a `Join`, which replace that entry.
const std::vector<int>& RaceSoloManager::CurrentEntryScoreProgression() const {
    return IsParticipating() ? Entry().ScoreProgression() : NoIndices;
}
const std::vector<RaceSoloCheckpointData>& RaceSoloManager::CurrentEntryCheckpoints() const {
    return IsParticipating() ? Entry().Checkpoints() : NoCheckpoints;
}
int RaceSoloManager::CurrentEntryCheckpointsCount() const {
    return IsParticipating() ? Entry().CheckpointsCount() : 0;
}
const std::vector<int>& RaceSoloManager::CurrentEntryCheckpointRewardsClaimedIndices() const {
    return IsParticipating() ? Entry().CheckpointRewardsClaimedIndices : NoIndices;
}
DateTime RaceSoloManager::CurrentEntryStartTimeUtc() const {
    return IsParticipating() ? Entry().StartTimeUtc() : DateTime();
}
DateTime RaceSoloManager::CurrentEntryEndTimeUtc() const {
    return IsParticipating() ? Entry().EndTimeUtc() : DateTime();
}
int RaceSoloManager::CurrentEntryConfigurationIndex() const {
    return IsParticipating() ? Entry().ConfigurationIndex() : 0;
}
// Counts checkpoints still above the player: with ten, index 9 gives 0 and index 0 gives 9.
// Without a climb it is -1, which a running climb does not give while its index stays below the
// checkpoint count.
int RaceSoloManager::CurrentEntryRank() const {
    return IsParticipating() ? Entry().CheckpointsCount() - 1 - Entry().LastCheckpointReachedIndex() : -1;
}

} // namespace pitfold
