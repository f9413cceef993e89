#include "game/meta/startournament/StarTournamentManager.h"

#include "core/async/Wait.h"
#include "core/data/CountLimits.h"
#include "game/backend/IConnectivityManager.h"
#include "game/backend/hosted/IPlayfabLoading.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/backend/sync/UnsentProgress.h"
#include "game/config/IGameManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/HomeRequests.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/gameflow/SessionStart.h"
#include "game/meta/startournament/StarTournamentAnalyticsHandler.h"
#include "game/meta/startournament/StarTournamentLeaderboard.h"
#include "game/meta/startournament/StarTournamentServices.h"
#include "game/meta/startournament/StarTournamentState.h"
#include "game/meta/startournament/StarTournamentTunables.h"
#include "game/meta/startournament/StarTournamentViews.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/ITime.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

using namespace EventStartDateAndDurationHelper;

constexpr double CheckIntervalSeconds = 1;
const TimeSpan LastHourToJoin = TimeSpan::FromHours(1);

int PlayerLevelNumber() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player ? player->Level() + 1 : 1;
}

bool IsOnline() {
    return StarTournamentServices::IsOnline();
}

void MarkDirty() {
    PfdSaveGame::SetDirty<StarTournamentState>();
}

/// The start and polling decisions see whole hours.
DateTime ThisHour(DateTime now) {
    return now.Date().AddHours(now.Hour());
}

} // namespace

DateTime StarTournamentManager::Now() {
    return StarTournamentServices::Clock()->UtcNow();
}

std::shared_ptr<StarTournamentManager> StarTournamentManager::Instance() {
    const auto& features = StarTournamentServices::Features();
    return features ? features->GetFeature<StarTournamentManager>() : nullptr;
}

StarTournamentState& StarTournamentManager::State() {
    return PfdSaveGame::Get<StarTournamentState>();
}

int StarTournamentManager::FeatureGroupId() const {
    return StarTournamentServices::Tunables()->FeatureGroupId(LegacyFeatureId::StarTournament);
}

DateTime StarTournamentManager::StartDate() const {
    return State().StarTournamentStartDate;
}

bool StarTournamentManager::HasPendingRewards() const {
    return State().CurrentStarTournament != 0 && State().StarTournamentIsOver;
}

bool StarTournamentManager::TournamentEnabled() {
    return StarTournamentTunables::Enabled(*StarTournamentServices::Tunables()) &&
           PlayerLevelNumber() >= StarTournamentTunables::LevelAppearance(*StarTournamentServices::Tunables());
}

Task<> StarTournamentManager::PreInitializeAsync() {
    todayDateTime = Now();
    IPlayfabManager* playfab = StarTournamentServices::Backend();
    if (IPlayfabLoading* loading = playfab ? playfab->Loading() : nullptr; loading && !loading->IsLoaded()) {
        const CompletionSource<> loaded;
        const Object waiting;
        loading->RegisterLoadingCallback(&waiting, [loaded] { loaded.SetResult(); });
        co_await loaded.GetTask();
    }
    // An end that stands on the disk with its record not yet confirmed was cut short: its record goes again.
    EndRecordsKeptIn<StarTournamentState>::SendKept(StarTournamentServices::Save());
    StarTournamentAnalyticsHandler::TakeTheMarksOfAnOlderSave();
    _isPreInitialized =
        State().CurrentStarTournament != 0 || (TournamentEnabled() && IsOnline() && Config::Initialized);
}

Task<> StarTournamentManager::InitializeAsync() {
    if (State().FirstTimeOpened)
        if (SessionStart* const session = StarTournamentServices::Session())
            session->OnStartOfSession.Subscribe(Lifetime(), [this] { ListenToRanking(); });
    IGameManager::OnPlayerWinsStars.Subscribe(Lifetime(), this, &StarTournamentManager::OnPlayerWinStars);
    CheckCurrentTournament();
    co_return;
}

void StarTournamentManager::Dispose() {
    _disposed = true;
    if (_checkCts) _checkCts->Cancel();
    _checkCts.reset();
}

void StarTournamentManager::SetInTournament(bool value) {
    if (const Ref<StarTournamentHomeButton> badge = StarTournamentServices::Badge())
        badge->ToggleAndCheckLockState(value);
    inTournament = value;
}

bool StarTournamentManager::IsTournamentOver() const {
    return inTournament && Now() > endTournamentDateTime;
}

TimeSpan StarTournamentManager::GetTimeUntilEndOfTournament() const {
    return endTournamentDateTime - Now();
}

std::string StarTournamentManager::GetFormattedTimeUntilEndOfTournament() const {
    const TimeSpan left = GetTimeUntilEndOfTournament();
    if (left > TimeSpan()) return MetaEventUtils::Format(left);
    const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
    if (!board || !board->FirstInitDone) return {};
    return board->CurrentPlayerRewardsAmount() > 0 ? "CLAIM" : "FINISHED";
}

bool StarTournamentManager::WillOpenLeaderboard() const {
    return inTournament && !IsTournamentOver() && !State().FirstTimeOpened && IsOnline() &&
           !startedNewTournamentThisLevel;
}

void StarTournamentManager::ReadSchedule() {
    tournamentStarsInfos =
        GetStartDatesAndDurations(StarTournamentTunables::StartDateAndDuration(*StarTournamentServices::Tunables()));
}

int StarTournamentManager::GetEventIndex(DateTime time) const {
    return GetActiveEventIndex(tournamentStarsInfos, time);
}

std::optional<DateTime> StarTournamentManager::GetEventStartTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index < 0) {
        Log::Error("[Star Tournament] Could not find start time for StarTournament because it is not available at {}. "
                   "Returning default, and something might be broken.",
                   time.ToString());
        return std::nullopt;
    }
    const EventStartDateAndDuration& window = tournamentStarsInfos[size_t(index)];
    return GetPreviousDayOfWeekAtTime(time, window.StartDay, window.StartHour, window.StartMinute);
}

std::optional<DateTime> StarTournamentManager::GetEventEndTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index < 0) {
        Log::Error("[Star Tournament] Could not find end time for StarTournament because it is not available at {}. "
                   "Returning default, and something might be broken.",
                   time.ToString());
        return std::nullopt;
    }
    const EventStartDateAndDuration& window = tournamentStarsInfos[size_t(index)];
    return GetNextDayOfWeekAtTime(time, window.EndDay(), window.EndHour(), window.EndMinute());
}

DateTime StarTournamentManager::GetNextEventStartTime(DateTime now) const {
    std::optional<DateTime> soonest;
    for (const EventStartDateAndDuration& window : tournamentStarsInfos) {
        const DateTime start = GetNextDayOfWeekAtTime(now, window.StartDay, window.StartHour, window.StartMinute);
        if (!soonest || start < *soonest) soonest = start;
    }
    return soonest.value_or(DateTime());
}

std::optional<DateTime> StarTournamentManager::GetPreviousEventEndTime(DateTime now) const {
    if (tournamentStarsInfos.empty()) return std::nullopt;
    const int active = GetEventIndex(now);
    const size_t previous = active > 0 ? size_t(active - 1) : tournamentStarsInfos.size() - 1;
    const EventStartDateAndDuration& window = tournamentStarsInfos[previous];
    return GetPreviousDayOfWeekAtTime(now, window.EndDay(), window.EndHour(), window.EndMinute());
}

std::optional<EventStartDateAndDuration> StarTournamentManager::WindowAt(const EventSchedule& windows, DateTime now) {
    // Weekday and hour come from the same moment, so that a check past midnight sees the new day.
    const int index = GetActiveEventIndex(windows, ThisHour(now));
    if (index < 0) return std::nullopt;
    return windows[size_t(index)];
}

int StarTournamentManager::NextDifficulty(int current, int place, int increaseRank, int stayRank, int distributions) {
    if (place <= 0) return current;
    return SocialEventsDifficultyHelper::GetNextDifficulty(current, std::max(distributions - 1, 0), increaseRank,
                                                           stayRank, place);
}

Task<> StarTournamentManager::CheckCurrentTournament() {
    try {
        co_await WaitUntil([] { return bool(StarTournamentServices::Screens()); });
        if (_disposed) co_return;
        StarTournamentState& state = State();
        ServicesClock();
        int current = state.CurrentStarTournament;
        if (current == 0 && BringBackATournamentSetAside()) current = state.CurrentStarTournament;
        if (current == 0) {
            if (!TournamentEnabled()) co_return SetInTournament(false);
            if (!IsOnline()) {
                SetInTournament(false);
                if (IConnectivityManager* connectivity = StarTournamentServices::Connectivity())
                    connectivity->AddConnectivityListener(
                        _waitingForConnection.Begin(Lifetime()),
                        [this](bool connected, const std::string&) { OnConnectionChange(connected); });
                co_return;
            }
            if (!Config::Initialized) co_return SetInTournament(false);
        }
        if (!state.CurrentStarTournamentPlayFabKey.empty())
            CurrentStarTournamentPlayfabKey = state.CurrentStarTournamentPlayFabKey;
        const ABTestManager& tunables = *StarTournamentServices::Tunables();
        if (!StarTournamentTunables::AutomaticReward(tunables) &&
            state.CurrentGamesPlayedSinceTournamentOver >=
                StarTournamentTunables::NoAutomaticRewardIconDisappears(tunables)) {
            if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
                board->FinishTournamentWithoutRewards(true);
            state.FirstTimeOpened = true;
        }
        const int week = Now().IsoWeek();
        ReadSchedule();

        if (current == 0) {
            const std::vector<int> weeks = StarTournamentTunables::WeekAppearance(tunables);
            if (size_t(week) >= weeks.size()) throw std::out_of_range("The week list is shorter than this week.");
            if (weeks[size_t(week)] == 0) {
                SetInTournament(false);
            } else if (const std::optional<EventStartDateAndDuration> window = WindowOfThisHour()) {
                // The window's tournament was seen through already, on a clock that ran ahead past its end: its place
                // was paid then, and the next window's tournament starts at a later check.
                if (state.SawThrough(
                        GetNextDayOfWeekAtTime(Now(), window->EndDay(), window->EndHour(), window->EndMinute())))
                    SetInTournament(false);
                else
                    co_await StartStarTournament(*window);
            } else {
                SetInTournament(false);
                CheckIfTournamentAvailableAsync();
            }
        } else {
            if (current == 1) {
                const auto events = PfdSaveGame::TryGet<PlayFabSocialEventsState>();
                const std::shared_ptr<SocialEventData> event =
                    SocialEventManager::FindEvent(CurrentStarTournamentPlayfabKey);
                if (events && event && event->PlayersData.empty() && !RebuildTheBoardOfAnOlderCopy(*event)) {
                    state.CurrentStarTournament = 0;
                    MarkDirty();
                    CheckCurrentTournament();
                    co_return;
                }
            }
            if (!tournamentStarsInfos.empty() &&
                StartedWellPastTheNextWindow(state.StarTournamentStartDate, Now().ToLocalTime(),
                                             GetNextEventStartTime(Now()))) {
                SetTheTournamentAside();
                CheckCurrentTournament();
                co_return;
            }
            SetEndTournamentDateTime(state.StarTournamentEndDate);
            SetInTournament(true);
            if (!state.HasJoinedTournament && IsTournamentOver()) {
                if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
                    board->FinishTournamentWithoutRewards(false);
                state.FirstTimeOpened = true;
                MarkDirty();
                CheckCurrentTournament();
                co_return;
            }
            SessionStart* const session = StarTournamentServices::Session();
            if (IsTournamentOver() || !session || session->CurrentGamesOfSession == 0) ListenToRanking();
            if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
                board->InitExistingTournament();
        }
        StarTournamentInitialized = true;
        IncrementCurrentGamesPlayedSinceTournamentOverAtStartOfSession();
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error("{}The tournament could not be checked: {}", DEBUG_PREFIX, error.what());
    }
}

bool StarTournamentManager::RebuildTheBoardOfAnOlderCopy(const SocialEventData& event) {
    // A claimed board is cleared to its id alone. One that still has its dates came down from the services in a copy
    // uploaded by a build that kept the participants on the device: the tournament runs on, and its start has gone or
    // not as it had. Begun again, it would start a second time under the same id and lose the player's stars, so the
    // board is made again around the score that the event kept, as a join at this moment would make it.
    if (event.EndDate == 0) return false;
    const std::shared_ptr<const SocialEventConfig> config =
        SocialEventManager::GetConfigForEvent(CurrentStarTournamentPlayfabKey);
    const int distributions = config && config->botRules ? int(config->botRules->botDistributions.size()) : 1;
    const int difficulty = std::clamp(State().NextDifficultyIndex, 0, std::max(distributions - 1, 0));
    Log::Info("{}The tournament came down without its board: it is made again around the player's {} stars",
              DEBUG_PREFIX, event.LocalPlayerScore);
    return SocialEventManager::RebuildSocialEvent(CurrentStarTournamentPlayfabKey, difficulty,
                                                  SocialEventManager::DefaultBotsGeneratedProcessors());
}

void StarTournamentManager::ListenToRanking() {
    if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
        board->onUpdateRanking.Subscribe(_rankingUpdate.Begin(Lifetime()), this,
                                         &StarTournamentManager::UpdateRankingOnHomeButton);
}

Task<> StarTournamentManager::StartStarTournament(EventStartDateAndDuration window) {
    startedNewTournamentThisLevel = true;
    StarTournamentState& state = State();
    CurrentStarTournamentPlayfabKey = state.CurrentStarTournamentPlayFabKey = EVENT_ID;
    state.CurrentStarTournament = 1;
    state.StarTournamentStartDate = Now().ToLocalTime().Date();
    state.TournamentBegunAt = Now();
    SetEndTournamentDateTime(GetNextDayOfWeekAtTime(Now(), window.EndDay(), window.EndHour(), window.EndMinute()));
    Log::Info("{}End day: {} End hour: {} End date: {}", DEBUG_PREFIX, EnumName(window.EndDay()), window.EndHour(),
              endTournamentDateTime.ToString());
    state.StarTournamentEndDate = endTournamentDateTime;
    MarkDirty();
    ListenToRanking();
    if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
        board->InitNewTournament(endTournamentDateTime, int(window.DurationMinutesTotal()));
    SetInTournament(true);
    if (!state.HasJoinedTournament && GetTimeUntilEndOfTournament() < LastHourToJoin) {
        _rankingUpdate.End();
        co_return;
    }
    co_await WaitUntil([] { return StarTournamentServices::Game() != nullptr; });
    if (Require(StarTournamentServices::Game(), "the game")->HasFinishedAnimationsLoop()) {
        if (const Ref<StarTournamentPopUp> popup = StarTournamentServices::JoinPopup()) popup->Show({});
    } else {
        ShowPopUpDuringRewardsLoop = true;
    }
    int& joined = State().NumberOfStarTournamentJoined;
    joined = CountLimits::OneMore(joined);
    MarkDirty();
}

Task<> StarTournamentManager::CheckIfTournamentAvailableAsync() {
    if (_checkCts) _checkCts->Cancel();
    _checkCts = std::make_shared<CancellationSource>();
    const CancellationToken token = _checkCts->Token();
    while (!token.IsCancelled()) {
        IGameManager* const game = StarTournamentServices::Game();
        if (!game || game->HasGameStarted) co_return;
        if (WindowOfThisHour()) {
            CheckCurrentTournament();
            co_return;
        }
        try {
            co_await WaitSeconds(CheckIntervalSeconds, token);
        } catch (const TaskCancelled&) {
            co_return;
        }
    }
}

void StarTournamentManager::OnConnectionChange(bool connected) {
    if (!connected) return;
    _waitingForConnection.End();
    CheckCurrentTournament();
}

Task<> StarTournamentManager::CheckStarTournament() {
    Log::Info("[Home Animation] CheckStarTournament");
    if (!TournamentEnabled()) co_return;
    CheckCurrentTournament();
    StarTournamentState& state = State();
    if (state.StarsWonByPlayer >= 1 && (state.HasJoinedTournament || GetTimeUntilEndOfTournament() >= LastHourToJoin)) {
        co_await GiveStarsVisuallyIfLevelWon();
        co_await ContinueLoopOfCheckHomeAnimations();
        if (const Ref<StarTournamentHomeButton> badge = StarTournamentServices::Badge()) badge->UpdateRank();
    }
    if (!AutomaticRewardChecked) co_await CheckAutomaticReward();
    co_await CheckTournamentStart();
}

Task<> StarTournamentManager::GiveStarsVisuallyIfLevelWon() {
    const Ref<UIManager> screens = StarTournamentServices::Screens();
    IConnectivityManager* connectivity = StarTournamentServices::Connectivity();
    const Ref<StarTournamentHomeButton> badge = StarTournamentServices::Badge();
    if (screens && screens->HomeCollectAnimations && badge && inTournament && !IsTournamentOver() && connectivity &&
        connectivity->PseudoinstantConnectivityTest()) {
        const CompletionSource<> flown;
        screens->HomeCollectAnimations->GiveStarTournament(State().StarsWonByPlayer, badge->GetNode(),
                                                           [flown] { flown.SetResult(); });
        co_await flown.GetTask();
    }
    // The stars went onto the board at the win; what is left is only that they were shown.
    UnsentProgress::Bookkeeping(State(), [] {
        State().StarsWonByPlayer = 0;
        MarkDirty();
    });
}

Task<bool> StarTournamentManager::ContinueLoopOfCheckHomeAnimations() {
    if (!WillOpenLeaderboard()) co_return true;
    const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
    if (!board) co_return true;
    if (!board->FirstInitDone) {
        board->OpenAtEndOfUpdate = true;
        co_return false;
    }
    co_await HomeRequests::Popup({TriggerSource::StarTournament, TriggerType::EventProgress, [board]() -> Task<bool> {
                                      if (!board) return Task<bool>::Completed(false);
                                      State().FirstTimeOpened = true;
                                      MarkDirty();
                                      return board->OpenLeaderboardAsync();
                                  }});
    co_return true;
}

Task<> StarTournamentManager::CheckAutomaticReward() {
    AutomaticRewardChecked = true;
    SessionStart* const session = StarTournamentServices::Session();
    if (!inTournament || !IsTournamentOver() || !session || session->CurrentGamesOfSession < 1) co_return;
    if (!CheckAutoclaimRewards()) co_return;
    const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
    if (!board) co_return;
    if (!board->FirstInitDone) {
        board->ClaimRewardAtEndOfLeaderboardUpdate = true;
        AutoClaimingRewards = true;
        co_return;
    }
    const TriggerType trigger =
        board->CurrentPlayerRewardsAmount() > 0 ? TriggerType::UnclaimedRewards : TriggerType::EventEnd;
    co_await HomeRequests::Popup({TriggerSource::StarTournament, trigger, [this, board]() -> Task<bool> {
                                      if (!board) return Task<bool>::Completed(false);
                                      AutoClaimingRewards = true;
                                      return board->OpenLeaderboardAsync();
                                  }});
}

bool StarTournamentManager::CheckAutoclaimRewards() {
    const ABTestManager& tunables = *StarTournamentServices::Tunables();
    StarTournamentState& state = State();
    if (StarTournamentTunables::AutomaticReward(tunables) &&
        state.CurrentGamesPlayedSinceTournamentOver >= StarTournamentTunables::RewardAutomaticGamesRequired(tunables))
        return true;
    ++state.CurrentGamesPlayedSinceTournamentOver;
    MarkDirty();
    return false;
}

void StarTournamentManager::IncrementCurrentGamesPlayedSinceTournamentOverAtStartOfSession() {
    if (!TournamentEnabled()) return;
    StarTournamentState& state = State();
    if (!IsTournamentOver()) {
        // Counted by a start whose clock ran past the tournament's end, and put right before it: the tournament
        // runs on, and no game has been played since its end. Kept, the count would take its reward away, or claim
        // it, that many games too early once it truly ends.
        if (inTournament && state.CurrentGamesPlayedSinceTournamentOver != 0) {
            state.CurrentGamesPlayedSinceTournamentOver = 0;
            MarkDirty();
        }
        return;
    }
    ++state.CurrentGamesPlayedSinceTournamentOver;
    MarkDirty();
}

Task<> StarTournamentManager::CheckTournamentStart() {
    if (!std::exchange(ShowPopUpDuringRewardsLoop, false)) co_return;
    State().StarsWonByPlayer = 0;
    MarkDirty();
    const TriggerType trigger =
        State().NumberOfStarTournamentJoined < 1 ? TriggerType::Mandatory : TriggerType::EventStart;
    co_await HomeRequests::Popup({TriggerSource::StarTournament, trigger, []() -> Task<bool> {
                                      const Ref<StarTournamentPopUp> popup = StarTournamentServices::JoinPopup();
                                      if (!popup) return Task<bool>::Completed(false);
                                      return popup->OpenAsync();
                                  }});
}

bool StarTournamentManager::StartedWellPastTheNextWindow(DateTime startDay, DateTime localNow, DateTime nextStart) {
    // A clock set back up to two weeks keeps the tournament, which comes back as it was once the clock is right; one
    // set back further would keep the player out of every tournament for that long.
    return startDay > localNow && startDay > nextStart.ToLocalTime().AddDays(14);
}

void StarTournamentManager::SetTheTournamentAside() {
    // The clock stands far before the tournament's day: the player cannot play in it until the clock comes back to
    // it, and it would keep them out of every tournament until then. It may be the real one, on a clock set back, so
    // it goes aside as it stands, board and stars, with no end and no place, and this clock's windows have their own
    // tournaments. Its start has gone or not, as it had.
    StarTournamentState& state = State();
    Log::Info(
        "{}The tournament begun on {} starts well past the next window, and is set aside until the clock comes to "
        "it",
        DEBUG_PREFIX, state.StarTournamentStartDate.ToString());
    PlayFabSocialEventsState& events = PfdSaveGame::Get<PlayFabSocialEventsState>();
    StarTournamentSetAside aside{.Rank = state.Rank,
                                 .CurrentStarTournamentPlayFabKey = state.CurrentStarTournamentPlayFabKey,
                                 .StarTournamentIsOver = state.StarTournamentIsOver,
                                 .FirstTimeOpened = state.FirstTimeOpened,
                                 .HasJoinedTournament = state.HasJoinedTournament,
                                 .CurrentGamesPlayedSinceTournamentOver = state.CurrentGamesPlayedSinceTournamentOver,
                                 .StarTournamentStartDate = state.StarTournamentStartDate,
                                 .StarTournamentEndDate = state.StarTournamentEndDate,
                                 .TournamentBegunAt = state.TournamentBegunAt,
                                 .AnalyticsDict = state.AnalyticsDict,
                                 .Board = SocialEventManager::FindEvent(CurrentStarTournamentPlayfabKey)};
    // The next tournament makes a board of its own; this one's stays with it.
    events.EventsData.erase(CurrentStarTournamentPlayfabKey);
    PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
    std::vector<StarTournamentSetAside>& setAside = state.TournamentsSetAside;
    setAside.push_back(std::move(aside));
    std::ranges::stable_sort(setAside, {}, &StarTournamentSetAside::StarTournamentEndDate);
    std::optional<StarTournamentSetAside> pushedOut;
    if (setAside.size() > StarTournamentState::TournamentsSetAsideKept) {
        const auto out = setAside.begin() + std::ptrdiff_t(PushedOut(setAside, ServicesClock()));
        pushedOut = std::move(*out);
        setAside.erase(out);
    }
    // Out of play now, the tournament leaves the state as the end of one does, but with nothing ended: the next
    // tournament is as hard as this one would have made it, and its window is not seen through.
    state.CurrentStarTournament = 0;
    state.StarTournamentIsOver = false;
    state.FirstTimeOpened = false;
    state.HasJoinedTournament = false;
    state.CurrentGamesPlayedSinceTournamentOver = 0;
    state.Rank = 0;
    state.StarsWonByPlayer = 0;
    if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard()) {
        board->ClaimRewardAtEndOfLeaderboardUpdate = false;
        board->FirstInitDone = false;
    }
    SetInTournament(false);
    MarkDirty();
    // More set aside than are kept: the one furthest from the right clock ends here, with its one end record, as one
    // let go does.
    if (pushedOut) {
        TakeUp(*pushedOut);
        LetGoOfATournamentAhead();
    }
}

size_t StarTournamentManager::PushedOut(const std::vector<StarTournamentSetAside>& setAside,
                                        std::optional<DateTime> servicesClock) {
    // Begun on clocks far from one another, the tournaments set aside are told apart by their windows, on the clock
    // of each: one of the right clock stands near the services' clock, and one begun a year ahead far from it. With
    // no such clock known, the device's own set them aside for standing far past it: the earliest is the one that
    // the clock set back furthest began.
    if (setAside.empty() || !servicesClock) return 0;
    const auto distance = [&](const StarTournamentSetAside& aside) {
        return (aside.StarTournamentEndDate - *servicesClock).Duration();
    };
    return size_t(std::ranges::max_element(setAside, {}, distance) - setAside.begin());
}

std::optional<DateTime> StarTournamentManager::ServicesClock() {
    StarTournamentState& state = State();
    const std::shared_ptr<ITime>& clock = StarTournamentServices::Clock();
    if (clock && clock->IsTheBackendsTime() && !clock->HasTheDevicesClockMoved()) {
        const DateTime now = clock->UtcNow();
        // Noted to the day, so that a check writes nothing new most of the time.
        if (state.LastSeenOnServicesClock == DateTime() ||
            (now - state.LastSeenOnServicesClock).Duration() > TimeSpan::FromDays(1)) {
            state.LastSeenOnServicesClock = now;
            MarkDirty();
        }
        return now;
    }
    if (state.LastSeenOnServicesClock == DateTime()) return std::nullopt;
    return state.LastSeenOnServicesClock;
}

void StarTournamentManager::TakeUp(const StarTournamentSetAside& aside) {
    StarTournamentState& state = State();
    state.CurrentStarTournament = 1;
    state.Rank = aside.Rank;
    CurrentStarTournamentPlayfabKey = state.CurrentStarTournamentPlayFabKey =
        aside.CurrentStarTournamentPlayFabKey.empty() ? EVENT_ID : aside.CurrentStarTournamentPlayFabKey;
    state.StarTournamentIsOver = aside.StarTournamentIsOver;
    state.FirstTimeOpened = aside.FirstTimeOpened;
    state.HasJoinedTournament = aside.HasJoinedTournament;
    state.CurrentGamesPlayedSinceTournamentOver = aside.CurrentGamesPlayedSinceTournamentOver;
    state.StarTournamentStartDate = aside.StarTournamentStartDate;
    state.StarTournamentEndDate = aside.StarTournamentEndDate;
    state.TournamentBegunAt = aside.TournamentBegunAt;
    state.AnalyticsDict = aside.AnalyticsDict;
    state.StarsWonByPlayer = 0;
    PlayFabSocialEventsState& events = PfdSaveGame::Get<PlayFabSocialEventsState>();
    if (aside.Board)
        events.EventsData[CurrentStarTournamentPlayfabKey] = aside.Board;
    else
        events.EventsData.erase(CurrentStarTournamentPlayfabKey);
    PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
    MarkDirty();
}

bool StarTournamentManager::BringBackATournamentSetAside() {
    StarTournamentState& state = State();
    std::vector<StarTournamentSetAside>& setAside = state.TournamentsSetAside;
    const DateTime today = Now().ToLocalTime();
    for (;;) {
        auto next = std::ranges::find(setAside, true, &StarTournamentSetAside::LetGo);
        if (next == setAside.end() && !setAside.empty() && setAside.front().StarTournamentStartDate <= today)
            next = setAside.begin();
        if (next == setAside.end()) return false;
        const StarTournamentSetAside aside = std::move(*next);
        setAside.erase(next);
        TakeUp(aside);
        // Its window was seen through meanwhile, by another tournament of it: a window has one result, and this one
        // ends with its one end record. So does one of the progress that the player gave up.
        if (aside.LetGo || state.SawThrough(aside.StarTournamentEndDate)) {
            LetGoOfATournamentAhead();
            continue;
        }
        Log::Info("{}The clock has come to the tournament begun on {}, set aside by a clock set back: it is back as it "
                  "stood",
                  DEBUG_PREFIX, aside.StarTournamentStartDate.ToString());
        return true;
    }
}

void StarTournamentManager::LetGoOfATournamentAhead() {
    // A tournament set aside that is not to come back: one of more than are kept, or one whose window another
    // tournament saw through. It ends here with no place, its board never read on this clock: it says nothing of how
    // hard the next one should be, and its window is seen through by the other, or not at all. Its start may have
    // gone, and then its end record goes too.
    StarTournamentState& state = State();
    Log::Info("{}The tournament begun on {}, set aside, is let go", DEBUG_PREFIX,
              state.StarTournamentStartDate.ToString());
    const DateTime seenThrough = state.LastTournamentEndDate;
    const std::vector<DateTime> windowsSeenThrough = state.WindowsSeenThrough;
    const int difficulty = state.NextDifficultyIndex;
    // Taken first, the record is the only one: the board's end below finds it kept.
    const std::optional<Json> record = StarTournamentLeaderboard::EndRecordOfTheSavedBoard(false);
    if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard())
        board->FinishTournamentWithoutRewards(false);
    else
        ResetStarTournament();
    state.LastTournamentEndDate = seenThrough;
    state.WindowsSeenThrough = windowsSeenThrough;
    state.NextDifficultyIndex = difficulty;
    MarkDirty();
    if (record) StarTournamentLeaderboard::KeepAndSendEndRecord(record, "Star Tournament let go");
}

void StarTournamentManager::ResetStarTournament() {
    StarTournamentState& state = State();
    state.SeeThrough(state.StarTournamentEndDate);
    const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
    const int place = board ? board->PlayerRank : 0;
    const std::vector<int> rule = StarTournamentTunables::DifficultyVariationRule(*StarTournamentServices::Tunables());
    const std::shared_ptr<const SocialEventConfig> config =
        SocialEventManager::GetConfigForEvent(CurrentStarTournamentPlayfabKey);
    const int distributions = config && config->botRules ? int(config->botRules->botDistributions.size()) : 1;
    // A tournament in which the player was never placed says nothing about how hard the next one should be.
    if (rule.size() >= 2)
        state.NextDifficultyIndex = NextDifficulty(state.NextDifficultyIndex, place, rule[0], rule[1], distributions);
    if (board) {
        board->ClaimRewardAtEndOfLeaderboardUpdate = false;
        board->FirstInitDone = false;
    }
    state.FirstTimeOpened = false;
    state.CurrentStarTournament = 0;
    state.StarTournamentIsOver = false;
    state.HasJoinedTournament = false;
    state.CurrentGamesPlayedSinceTournamentOver = 0;
    state.Rank = 0;
    SetInTournament(false);
    MarkDirty();
}

void StarTournamentManager::OnPlayerWinStars(int stars) {
    // The level is still the won one's: the game moves on to the next after telling.
    if (!TournamentEnabled()) return;
    if (const Ref<StarTournamentLeaderboard> board = StarTournamentServices::Leaderboard();
        board && StarTournamentServices::Screens())
        board->PlayerWinsStars(stars);
}

void StarTournamentManager::UpdateRankingOnHomeButton() {
    if (const Ref<StarTournamentHomeButton> badge = StarTournamentServices::Badge()) badge->UpdateRank();
    _rankingUpdate.End();
}

} // namespace pitfold
