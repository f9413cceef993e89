#include "game/meta/social/teamevent/TeamEventManager.h"

#include "core/async/Wait.h"
#include "game/backend/IConnectivityManager.h"
#include "game/backend/hosted/IPlayfabLoading.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/IPlayfabTeam.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/IGameManager.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/HomeRequests.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/gameflow/SessionStart.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/meta/social/teamevent/TeamEventAnalyticsHandler.h"
#include "game/meta/social/teamevent/TeamEventServices.h"
#include "game/meta/social/teamevent/TeamEventState.h"
#include "game/meta/social/teamevent/TeamEventTunables.h"
#include "game/meta/social/teamevent/TeamEventViews.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/telemetry/liveops/KeptEndRecords.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

/// The start of the event that the player has joined, which the server is asked about; none before they join.
std::optional<int64_t> JoinedEventStart() {
    const auto state = PfdSaveGame::TryGet<TeamEventState>();
    return state && state->PlayerIsInTeamEvent ? std::optional(state->CurrentTeamEventStartTimestamp) : std::nullopt;
}

constexpr int MostFlyingItems = 10;
constexpr int TeamRewardCount = 3;
constexpr double CheckSeconds = 1;
constexpr double GrantHoldSeconds = 2;

DateTime ServerTime() {
    return TeamEventServices::ServerTime();
}

DateTime FromTicks(int64_t ticks) {
    return DateTime(ticks, DateTimeKind::Utc);
}

bool IsConnected() {
    return TeamEventServices::IsOnline();
}

PlayfabTeamEventModule* Module() {
    IPlayfabManager* manager = TeamEventServices::Backend();
    return manager ? manager->TeamEvents() : nullptr;
}

int GamesOfSession() {
    SessionStart* const session = TeamEventServices::Session();
    return session ? session->CurrentGamesOfSession : 0;
}

int PlayerLevelShown() {
    return PfdSaveGame::Get<PlayerState>().Level() + 1;
}

std::string PlayerId() {
    return TeamEventServices::Identity() ? TeamEventServices::Identity()->GetPlayerId() : std::string();
}

} // namespace

TeamEventInfos::RewardsList::RewardsList() = default;
TeamEventInfos::RewardsList::RewardsList(const RewardsList& other) = default;
TeamEventInfos::RewardsList::RewardsList(RewardsList&& other) noexcept = default;
TeamEventInfos::RewardsList& TeamEventInfos::RewardsList::operator=(const RewardsList& other) = default;
TeamEventInfos::RewardsList& TeamEventInfos::RewardsList::operator=(RewardsList&& other) noexcept = default;
TeamEventInfos::RewardsList::~RewardsList() = default;

void TeamEventInfos::RewardsList::Describe(Fields& fields) {
    fields("rewardInfos", rewardInfos);
}

void TeamEventInfos::Describe(Fields& fields) {
    fields("ContributorRewards", ContributorRewards);
}

const std::vector<RewardSettings>* TeamEventInfos::GetIndividualRewards(int rank) const {
    return rank >= 0 && rank < std::ssize(ContributorRewards) ? &ContributorRewards[size_t(rank)].rewardInfos : nullptr;
}

TeamEventManager::TeamEventManager() = default;
TeamEventManager::~TeamEventManager() = default;

std::shared_ptr<TeamEventManager> TeamEventManager::Instance() {
    const auto& features = TeamEventServices::Features();
    return features ? features->GetFeature<TeamEventManager>() : nullptr;
}

TeamEventState& TeamEventManager::State() {
    return PfdSaveGame::Get<TeamEventState>();
}

int TeamEventManager::FeatureGroupId() const {
    return TeamEventServices::Tunables()->FeatureGroupId(LegacyFeatureId::TeamEvent);
}

DateTime TeamEventManager::StartDate() const {
    return FromTicks(State().CurrentTeamEventStartTimestamp);
}

bool TeamEventManager::ShouldBeInitialized() const {
    return _isPreInitialized && TeamEventTunables::Enabled(*TeamEventServices::Tunables());
}

// What the screens and the level ask

bool TeamEventManager::TeamEventEnabled() const {
    return _teamEventEnabled && TeamEventTunables::Enabled(*TeamEventServices::Tunables());
}

void TeamEventManager::SetTeamEventEnabled(bool enabled) {
    _teamEventEnabled = enabled;
    if (const Ref<TeamEventButton> badge = TeamEventServices::Badge()) badge->SetShouldBeVisible(TeamEventEnabled());
}

bool TeamEventManager::PlayerHasTeam() {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    return team && !team->TeamName.empty();
}

bool TeamEventManager::IsExcludedFromEvents() const {
    // A player who left a team sits out until the end of the event left, on the services' clock: days ahead at most.
    // An end further ahead than that comes of damage, of an older version's or of a packed moment read as bare ticks,
    // and would shut the player out of events that the services would take part in: it shuts out nothing.
    const int64_t now = ServerTime().Ticks();
    const int64_t until = State().PlayerExcludedFromEventsUntil;
    const bool sittingOut = now < until && until - now <= TimeSpan::FromDays(ValueBounds::MaxExclusionDays).Ticks();
    return sittingOut || PlayerLevelShown() < TeamEventTunables::LevelAppearance(*TeamEventServices::Tunables());
}

bool TeamEventManager::PlayerCanCollectItemsForTeamEvent() const {
    // A clock set back before the start of the event that the player is in stands in another week: what a level
    // gathers then is not this event's, and the services take none of it.
    return State().PlayerIsInTeamEvent && FromTicks(State().CurrentTeamEventStartTimestamp) <= ServerTime() &&
           !IsTeamEventOver();
}

bool TeamEventManager::IsTeamEventOver() const {
    return GetTimeUntilEndOfTeamEvent() < TimeSpan();
}

TimeSpan TeamEventManager::GetTimeUntilEndOfTeamEvent() const {
    if (_currentTeamEventData) return FromTicks(_currentTeamEventData->EndTimestamp) - ServerTime();
    if (CurrentTeamEventWindowForPlayer) return FromTicks(CurrentTeamEventWindowForPlayer->End) - ServerTime();
    return TimeSpan();
}

TimeSpan TeamEventManager::GetTimeUntilStartOfNextTeamEvent() const {
    return NextTimeEventStartTime - ServerTime();
}

std::string TeamEventManager::GetFormattedTimeUntilEndOfTeamEvent() const {
    const TimeSpan left = GetTimeUntilEndOfTeamEvent();
    if (left.TotalSeconds() <= 0) return LocalizedStringsDatabase::EventFinished.Get();
    return MetaEventUtils::Format(left);
}

int TeamEventManager::GetPlayerTeamEventScore() const {
    if (!_currentTeamEventData) return 0;
    const auto found = _currentTeamEventData->ActiveContributionsMap.find(PlayerId());
    return found == _currentTeamEventData->ActiveContributionsMap.end() ? 0 : found->second;
}

bool TeamEventManager::HasIndividualRewardsToClaim() const {
    return !State().IndividualRewardsClaimed && !IndividualRewards.empty() && IsTeamEventOver() &&
           !AreRewardsHeldForTheServicesCopy();
}

bool TeamEventManager::HasRewardsToClaim() const {
    return (_numberOfTeamRewardsToClaim > 0 || HasIndividualRewardsToClaim()) && GetPlayerTeamEventScore() > 0;
}

bool TeamEventManager::ShowPopUpDuringRewardsLoop() const {
    if (State().ProgressionPopUpOpenedForThisEvent || PopUpShownThisSession || GamesOfSession() < 1) return false;
    return State().PlayerIsInTeamEvent && !IsTeamEventOver();
}

bool TeamEventManager::GetRewardClaimedState(int index) const {
    const std::vector<bool>& claimed = State().RewardsClaimed;
    return index >= 0 && index < std::ssize(claimed) && claimed[size_t(index)];
}

bool TeamEventManager::IsRewardToBeHad(int index) const {
    return !GetRewardClaimedState(index) && !AreRewardsHeldForTheServicesCopy();
}

bool TeamEventManager::AreRewardsHeldForTheServicesCopy() {
    return TeamEventServices::AwaitsTheServicesCopy(TeamEventState().ServerStateKey());
}

int TeamEventManager::TeamTotal() const {
    return _currentTeamEventData ? _currentTeamEventData->GetTotalScore() : 0;
}

int TeamEventManager::GetPlayerTeamEventRank() const {
    if (!_currentTeamEventData) return 0;
    std::vector<std::pair<std::string, int>> ranking(_currentTeamEventData->ActiveContributionsMap.begin(),
                                                     _currentTeamEventData->ActiveContributionsMap.end());
    std::ranges::stable_sort(ranking, std::greater(), &std::pair<std::string, int>::second);
    const auto found = std::ranges::find(ranking, PlayerId(), &std::pair<std::string, int>::first);
    return int(found - ranking.begin());
}

void TeamEventManager::SetCurrentTeamEventData(std::shared_ptr<TeamEventData> data) {
    _currentTeamEventData = std::move(data);
    // The services take no points once the event is over, so what they say after its end is its final score.
    _currentDataIsFinal = _currentTeamEventData && FromTicks(_currentTeamEventData->EndTimestamp) <= ServerTime();
    if (_currentTeamEventData) {
        State().CurrentTeamEventStartTimestamp = _currentTeamEventData->StartTimestamp;
        SetDataDirty();
    }
    Log::Info("Team Event: Invoke On Team Event Data Received");
    OnTeamEventDataReceived.Raise();
}

void TeamEventManager::SetNumberOfTeamRewardsToClaim(int count) {
    _numberOfTeamRewardsToClaim = count;
    if (const Ref<TeamEventButton> badge = TeamEventServices::Badge())
        badge->SetGreenNotificationIcon(ClaimCount(), false);
}

int TeamEventManager::ClaimCount() const {
    return _numberOfTeamRewardsToClaim + (HasIndividualRewardsToClaim() ? 1 : 0);
}

void TeamEventManager::SetDataDirty() {
    if (const auto player = PfdSaveGame::TryGet<PlayerState>())
        player->AddToRecordData(GameRecordType::UpdateTeamEvent, ServerTime());
    PfdSaveGame::SetDirty<PlayerState>();
    PfdSaveGame::SetDirty<TeamEventState>();
}

// Life of the feature

Task<> TeamEventManager::PreInitializeAsync() {
    IPlayfabManager* playfab = TeamEventServices::Backend();
    if (IPlayfabLoading* loading = playfab ? playfab->Loading() : nullptr; loading && !loading->IsLoaded()) {
        const CompletionSource<> loaded;
        const Object waiting;
        loading->RegisterLoadingCallback(&waiting, [loaded] { loaded.SetResult(); });
        co_await loaded.GetTask();
    }
    // An end that stands on the disk with its record not yet confirmed was cut short: its record goes again.
    EndRecordsKeptIn<TeamEventState>::SendKept(TeamEventServices::Save());
    if (State().PlayerIsInTeamEvent) {
        _isPreInitialized = true;
        co_return;
    }
    if (!TeamEventTunables::Enabled(*TeamEventServices::Tunables()) || IsExcludedFromEvents()) co_return;
    _isPreInitialized = IsConnected();
}

Task<> TeamEventManager::InitializeAsync() {
    SetTeamEventEnabled(false);
    if (const Ref<TeamEventButton> badge = TeamEventServices::Badge()) badge->WaitForAnimToUpdate = false;
    BindLevelEndScreens();
    LiveEventItems::PlayerCanCollectItemsForTeamEvent = [] {
        const auto manager = Instance();
        return manager && manager->PlayerCanCollectItemsForTeamEvent();
    };
    LiveEventItems::CollectTeamEventItem = [] {
        const auto manager = Instance();
        if (!manager) return 0;
        manager->ItemCollected();
        return State().ItemsCollectedDuringLevel;
    };
    LiveEventItems::ReportTeamEventProgress = [] {
        if (const auto manager = Instance()) manager->SendAnalyticsProgressTeamEvent();
    };
    const Owner lifetime = Lifetime();
    IGameManager::OnGameStarted.Subscribe(lifetime, this, &TeamEventManager::ResetItemsOfLevel);
    IGameManager::OnGameLost.Subscribe(lifetime, this, &TeamEventManager::ResetItemsOfLevel);
    IGameManager::OnGameQuit.Subscribe(lifetime, this, &TeamEventManager::ResetItemsOfLevel);
    IPlayfabManager* playfab = TeamEventServices::Backend();
    if (const Ref<IPlayfabTeam> team = playfab ? playfab->Team() : Ref<IPlayfabTeam>()) {
        team->PlayerJoinedTeam.Subscribe(lifetime, this, &TeamEventManager::PlayerJoinTeam);
        team->PlayerLeftTeam.Subscribe(lifetime, this, &TeamEventManager::PlayerLeftTeam);
    }
    if (IsConnected())
        CheckTeamEvent();
    else
        OnPlayfabInit();
    OnBackOnHomeScreen();
    co_return;
}

void TeamEventManager::Dispose() {
    if (_checkCts) _checkCts->Cancel();
    _checkCts.reset();
    LiveEventItems::PlayerCanCollectItemsForTeamEvent = nullptr;
    LiveEventItems::CollectTeamEventItem = nullptr;
    LiveEventItems::ReportTeamEventProgress = nullptr;
}

void TeamEventManager::BindLevelEndScreens() {
    if (!TeamEventServices::HasScreens()) return;
    const Ref<UIManager> screens = TeamEventServices::Screens();
    if (screens->EndOfLevel)
        screens->EndOfLevel->InitializeLoseWarningInfoItem<UITeamEventLossWarningInfoItem>(
            std::make_shared<TeamEventEndOfLevelScreenViewModel>());
    if (screens->GameQuitConfirm)
        screens->GameQuitConfirm->InitializeLossInfoItem<UITeamEventLossWarningInfoItem>(
            std::make_shared<TeamEventEndOfLevelScreenViewModel>());
}

void TeamEventManager::ResetItemsOfLevel() {
    // The items of a level that is lost or quit are forfeited; the loss warning says so.
    State().ItemsCollectedDuringLevel = 0;
    SetDataDirty();
}

void TeamEventManager::ItemCollected() {
    ++State().ItemsCollectedDuringLevel;
    SetDataDirty();
}

// Checking the event

void TeamEventManager::OnPlayfabInit() {
    if (IsConnected()) return CheckTeamEvent();
    if (_waitingForConnection.IsUnderWay()) return;
    if (IConnectivityManager* connectivity = TeamEventServices::Connectivity())
        connectivity->AddConnectivityListener(_waitingForConnection.Begin(Lifetime()),
                                              [this](bool, const std::string&) { CheckTeamEvent(); });
}

void TeamEventManager::CheckTeamEvent() {
    Log::Info("Team Event: Checking Team Event");
    if (!IsConnected() || !TeamEventTunables::Enabled(*TeamEventServices::Tunables()) || IsExcludedFromEvents()) return;
    PlayfabTeamEventModule* module = Module();
    if (!module) return;
    if (!PlayerHasTeam()) return module->GetTeamEventWindow();
    if (!ParseInfos()) return;
    _waitingForConnection.End();
    if (State().PlayerIsInTeamEvent)
        LoadPreviousTeamEventInfosWhenPlayerIsParticipating();
    else
        module->GetTeamEventData(JoinedEventStart());
}

bool TeamEventManager::ParseInfos() {
    // A table that cannot be read keeps the event off rather than throwing out of every check.
    try {
        Infos = FromJson<TeamEventInfos>(Json::Parse(TeamEventTunables::Infos(*TeamEventServices::Tunables())));
        return true;
    } catch (const std::exception& error) {
        Log::Error("TeamEventManager: TEAM_EVENT_INFOS cannot be read, the team event stays off - {}", error.what());
        Infos = {};
        SetTeamEventEnabled(false);
        return false;
    }
}

void TeamEventManager::LoadPreviousTeamEventInfosWhenPlayerIsParticipating() {
    if (!PlayerHasTeam()) return PlayerLeftTeam();
    TeamEventProgressUI::InitAll();
    if (const Ref<TeamEventButton> badge = TeamEventServices::Badge())
        badge->SetRedNotificationIcon(!State().ProgressionPopUpOpenedForThisEvent);
    if (PlayfabTeamEventModule* module = Module()) module->GetTeamEventData(JoinedEventStart());
}

void TeamEventManager::TeamEventWindowReceived(std::shared_ptr<GetTeamEventWindowResult> window) {
    if (!TeamEventTunables::Enabled(*TeamEventServices::Tunables())) return;
    if (!window) {
        Log::Error("TeamEventManager: TeamEventWindowReceived - window is null");
        return SetTeamEventEnabled(false);
    }
    CurrentTeamEventWindowForPlayer = window;
    const bool running = FromTicks(window->Start) < ServerTime();
    if (running) Log::Info("Team Event Window Received - Event currently running");
    SetTeamEventEnabled(running);
}

void TeamEventManager::OnTeamResultsReceivedFromServer(
    std::shared_ptr<TeamEventData> eventData, std::shared_ptr<TeamEventDifficultyVariation> difficultyVariation,
    int64_t nextTeamEventTimestamp) {
    if (!TeamEventTunables::Enabled(*TeamEventServices::Tunables())) return;
    Log::Info("TeamEventManager: OnTeamResultsReceivedFromServer {}", eventData ? ToJson(*eventData).Dump() : "null");
    // An answer about an event that is over joins nothing: it is one asked before the player's part in that event
    // was settled and reset, and would make the player take part in it, and be paid its chests, again. So is one
    // that ends no later than the last event whose end the player has seen through: a clock that ran ahead past
    // its end and then went back stands in its window again, and it is over all the same.
    const std::optional<DateTime>& lastEnded = State().LastEventEndedTime;
    if (eventData && !State().PlayerIsInTeamEvent &&
        (FromTicks(eventData->EndTimestamp) <= ServerTime() ||
         (lastEnded && FromTicks(eventData->EndTimestamp) <= *lastEnded))) {
        Log::Info("Team Event: the event answered is over, and the player no longer takes part in it");
        eventData.reset();
        difficultyVariation.reset();
    }
    // The player's event, joined on a clock that ran ahead, starts after the next one on this clock: it cannot be
    // played in until the clock has gone all the way there again, and would keep the player out of every event until
    // then. It is let go as one that the services no longer have, but only while none of its chests is claimed,
    // since joining it again starts afresh; its points stay with the services.
    if (eventData && State().PlayerIsInTeamEvent && nextTeamEventTimestamp != -1 &&
        eventData->StartTimestamp > nextTeamEventTimestamp && NothingClaimedOfTheEvent()) {
        Log::Info("Team Event: the player's event starts after the next one, and is let go");
        LetGoEventStarted(*eventData);
        eventData.reset();
        difficultyVariation.reset();
    }
    if (!eventData && State().PlayerIsInTeamEvent) SendEndAnalytics();
    SetCurrentTeamEventData(eventData);
    CurrentDifficultyVariation = std::move(difficultyVariation);
    if (nextTeamEventTimestamp != -1) NextTimeEventStartTime = FromTicks(nextTeamEventTimestamp);

    const bool inMenu = GameplayProxy::GameState() == GameState::Waiting;
    SendTheHeldStart();
    if (eventData && !State().PlayerIsInTeamEvent)
        JoinTeamEvent(inMenu);
    else if (!eventData && State().PlayerIsInTeamEvent)
        ResetTeamEventForPlayer(inMenu);

    if (!inMenu) return;
    const Ref<UIManager> screens = TeamEventServices::Screens();
    if (!screens)
        return Log::Error(
            "TeamEventManager: OnTeamResultsReceivedFromServer - UIManager has no instance, skipping UI updates");
    if (!TeamEventServices::Window())
        Log::Error("TeamEventManager: OnTeamResultsReceivedFromServer - teamEventUi is null");
    if (!screens->Home) Log::Error("TeamEventManager: OnTeamResultsReceivedFromServer - Home is null");
    // The badge lies hidden on the home screen until the event first shows it.
    if (!TeamEventServices::Badge() &&
        !(screens->Home && screens->Home->GetNode()->GetInChildren<TeamEventButton>(Search::IncludeInactive)))
        Log::Error("TeamEventManager: OnTeamResultsReceivedFromServer - _teamEventButton is null");
    if (const Ref<TeamEventUI> screen = TeamEventServices::Window()) screen->RefreshOrInitTeamEventUI();
    if (State().PlayerIsInTeamEvent) {
        SetTeamEventEnabled(true);
        if (const Ref<TeamEventButton> badge = TeamEventServices::Badge()) badge->SetProgression();
        TeamEventProgressUI::InitAll();
        CheckIfIndividualRewardsAvailable();
        CheckIfTeamRewardsAvailable();
        StartEndCheck();
    } else {
        StartAvailabilityCheck();
    }
}

void TeamEventManager::JoinTeamEvent(bool isInMenu) {
    TeamEventState& state = State();
    state.ProgressionPopUpOpenedForThisEvent = false;
    state.PlayerIsInTeamEvent = true;
    state.HasSentEndAnalyticsForThisEvent = false;
    ++state.NumberOfTeamEventJoined;
    // The player takes part from here on, whether or not the join popup ever shows: the event starts for them now.
    // The start record reaches the disk with the join in one write, and only then goes: a kill before the write joins
    // the event again at the next start, and one after it leaves the record to go again under the same id. An event
    // let go on a clock set back, and joined again once the clock reaches it, has started already.
    bool started = std::erase(state.LetGoEventIds, TeamEventAnalyticsHandler::GetEventId()) > 0;
    const Json record = TeamEventAnalyticsHandler::EventStartRecord();
    if (isInMenu)
        if (const Ref<TeamEventButton> badge = TeamEventServices::Badge()) badge->SetRedNotificationIcon(true);
    // A state that stands in for one lost from its file may join the very event whose start went before the loss: the
    // record waits for the services' copy to tell.
    if (!started && AreRewardsHeldForTheServicesCopy()) {
        state.StartHeldFor = state.CurrentTeamEventStartTimestamp;
        started = true;
    }
    SetDataDirty();
    if (!started) SendStartRecord(record);
    if (PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::JoinedEvent);
}

void TeamEventManager::SendStartRecord(const Json& record) {
    if (!EndRecordsKeptIn<TeamEventState>::KeepStartAndSend(TeamEventServices::Save(), record, "Team event start"))
        Analytics::CustomEvent(EventStartAnalyticsData().AnalyticEventName(), record);
}

void TeamEventManager::SendTheHeldStart() {
    TeamEventState& state = State();
    if (state.StartHeldFor == 0 || AreRewardsHeldForTheServicesCopy()) return;
    // The services held no copy (one that came let the hold go): nothing tells that the start went, and it goes now,
    // while the player is still in that event.
    const bool stillIn = state.PlayerIsInTeamEvent && state.CurrentTeamEventStartTimestamp == state.StartHeldFor;
    state.StartHeldFor = 0;
    SetDataDirty();
    if (stillIn) SendStartRecord(TeamEventAnalyticsHandler::EventStartRecord());
}

void TeamEventManager::LetGoEventStarted(const TeamEventData& event) {
    State().KeepLetGo(TeamEventAnalyticsHandler::EventIdOf(event));
    SetDataDirty();
}

int TeamEventManager::TeamRewardsReached() const {
    int reached = 0;
    const int total = TeamTotal();
    const std::vector<VariationData>* steps =
        CurrentDifficultyVariation ? &CurrentDifficultyVariation->variationData : nullptr;
    const int count = steps ? int(steps->size()) : 0;
    // Only the checkpoints that the event has count: a missing one could never be claimed.
    for (int i = 0; i < std::min(count, TeamRewardCount); ++i)
        if (IsRewardToBeHad(i) && total >= (*steps)[size_t(i)].Checkpoint) ++reached;
    return reached;
}

void TeamEventManager::CheckIfTeamRewardsAvailable() {
    const std::vector<VariationData>* steps =
        CurrentDifficultyVariation ? &CurrentDifficultyVariation->variationData : nullptr;
    const int lastStep = std::min(steps ? int(steps->size()) : 0, TeamRewardCount) - 1;
    AllTeamRewardsUnlocked = lastStep >= 0 && TeamTotal() >= (*steps)[size_t(lastStep)].Checkpoint;
    SetNumberOfTeamRewardsToClaim(TeamRewardsReached());
}

void TeamEventManager::CheckIfIndividualRewardsAvailable() {
    if (const std::vector<RewardSettings>* rewards = Infos.GetIndividualRewards(GetPlayerTeamEventRank());
        rewards && GetPlayerTeamEventScore() > 0)
        IndividualRewards = *rewards;
}

// Items of the level to the team's score

Task<> TeamEventManager::GiveItemsCollectedDuringLevelAsync() {
    const int items = State().ItemsCollectedDuringLevel;
    if (const Ref<TeamEventButton> badge = TeamEventServices::Badge())
        co_await badge->AnimateSpecialItemsAsync(std::clamp(items, 0, MostFlyingItems));
    if (const Ref<TeamEventButton> badge = TeamEventServices::Badge()) {
        badge->WaitForAnimToUpdate = false;
        badge->SetGreenNotificationIcon(ClaimCount(), false);
    }
    if (PlayfabTeamEventModule* module = Module()) module->UpdateTeamEventData(items);
    // Sent or not, the items are the backend's now.
    State().ItemsCollectedDuringLevel = 0;
    SetDataDirty();
    co_await WaitRealSeconds(GrantHoldSeconds);
}

Task<> TeamEventManager::CheckGardeningEvent() {
    Log::Info("[Home Animation] CheckGardeningEvent");
    if (!TeamEventTunables::Enabled(*TeamEventServices::Tunables()) || IsExcludedFromEvents()) co_return;
    CheckTeamEvent();
    if (!State().PlayerIsInTeamEvent) co_return;
    if (GamesOfSession() >= 1) OnBackOnHomeScreen();
    if (State().ItemsCollectedDuringLevel > 0) {
        co_await GiveItemsCollectedDuringLevelAsync();
        co_return;
    }
    if (AutomaticallyClaimRewardsDuringHomeLoop) {
        AutomaticallyClaimRewards();
        while (IsHomeAnimationsLockEnabled())
            co_await NextFrame();
        co_return;
    }
    if (!ShowPopUpDuringRewardsLoop()) co_return;
    co_await HomeRequests::Popup({
        .TriggerEvent = TriggerSource::TeamGardening,
        .TriggerType = State().NumberOfTeamEventJoined < 1 ? TriggerType::Mandatory : TriggerType::EventStart,
        .TryShowPopupCallback = ShowJoinPopup,
    });
}

Task<bool> TeamEventManager::ShowJoinPopup() {
    // The popup manager outlives this scene's feature: it asks for whichever one runs then.
    const std::shared_ptr<TeamEventManager> manager = Instance();
    const Ref<TeamEventJoinPopUp> popup = TeamEventServices::JoinPopup();
    if (!manager || !popup) co_return false;
    manager->PendingHomeLoopAnimationCallback = true;
    co_await popup->OpenAsync();
    while (manager->IsHomeAnimationsLockEnabled())
        co_await NextFrame();
    co_return true;
}

void TeamEventManager::SendAnalyticsProgressTeamEvent() {
    if (_currentTeamEventData) TeamEventAnalyticsHandler::SendEventProgressAnalytics(*_currentTeamEventData);
}

void TeamEventManager::SendEndAnalytics() {
    // The event's end, an answer without it and leaving the team may all come for one event; it is reported once.
    TeamEventState& state = State();
    if (!_currentTeamEventData || !state.PlayerIsInTeamEvent || state.HasSentEndAnalyticsForThisEvent) return;
    const std::optional<Json> record = TeamEventAnalyticsHandler::EventEndRecord(*_currentTeamEventData);
    state.HasSentEndAnalyticsForThisEvent = true;
    SetDataDirty();
    if (!record) return;
    // The record reaches the disk with the mark in one write, and only then goes: a kill before the write reports the
    // end again at the next start, and one after it leaves the record to go again under the same id, which the
    // collector counts once.
    if (!EndRecordsKeptIn<TeamEventState>::KeepAndSend(TeamEventServices::Save(), {*record}, "Team event end"))
        Analytics::CustomEvent(EventEndAnalyticsData().AnalyticEventName(), *record);
}

void TeamEventManager::OnBackOnHomeScreen() {
    if (GamesOfSession() < 1) return;
    if (!State().PlayerIsInTeamEvent || !_currentTeamEventData) return OnPlayfabInit();
    StartEndCheck();
    if (PlayerCanCollectItemsForTeamEvent() && State().ItemsCollectedDuringLevel < 1) {
        if (const Ref<TeamEventButton> badge = TeamEventServices::Badge()) badge->WaitForAnimToUpdate = false;
        if (PlayfabTeamEventModule* module = Module()) module->GetTeamEventData(JoinedEventStart());
    }
}

// The one-second checks

std::shared_ptr<CancellationSource> TeamEventManager::RestartCheck() {
    if (_checkCts) _checkCts->Cancel();
    _checkCts = std::make_shared<CancellationSource>();
    return _checkCts;
}

void TeamEventManager::StartEndCheck() {
    (void)CheckIfTeamEventIsOverEverySecondAsync(RestartCheck()->Token());
}

void TeamEventManager::StartAvailabilityCheck() {
    (void)CheckIfTeamEventAvailableAsync(RestartCheck()->Token());
}

Task<> TeamEventManager::CheckIfTeamEventIsOverEverySecondAsync(CancellationToken token) {
    try {
        while (true) {
            if (IsTeamEventOver() && IsConnected()) {
                CheckIfTeamEventIsOver();
                co_return;
            }
            co_await WaitRealSeconds(CheckSeconds, token);
            IGameManager* const game = TeamEventServices::Game();
            if ((game && game->HasGameStarted) || !State().PlayerIsInTeamEvent) co_return;
        }
    } catch (const TaskCancelled&) {
        // Another check took the slot, or the feature is gone.
    }
}

Task<> TeamEventManager::CheckIfTeamEventAvailableAsync(CancellationToken token) {
    try {
        while (true) {
            co_await WaitRealSeconds(CheckSeconds, token);
            IGameManager* const game = TeamEventServices::Game();
            if (!game || game->IsGameStarting || game->HasGameStarted) co_return;
            if (GetTimeUntilStartOfNextTeamEvent() < TimeSpan()) {
                OnPlayfabInit();
                co_return;
            }
        }
    } catch (const TaskCancelled&) {
    }
}

// The end of the event

void TeamEventManager::CheckIfTeamEventIsOver() {
    Log::Info("Team Event: Checking if Team Event over");
    if (!IsTeamEventOver()) return;
    TeamEventState& state = State();
    // Data from before the end may lack what the team mates brought last, as after a time away: the end is reported,
    // and its chests counted, from the final score, which the answer brings back here.
    if (state.PlayerIsInTeamEvent && _currentTeamEventData && !_currentDataIsFinal) {
        if (PlayfabTeamEventModule* module = Module()) return module->GetTeamEventData(JoinedEventStart());
    }
    SendEndAnalytics();
    if (!state.PlayerIsInTeamEvent) return ResetTeamEventAndRecheckIfNewOneIsAvailable();
    if (HasRewardsToClaim()) {
        Log::Info("Team Event: Checking if Team Event over - Has rewards to claim");
        if (GamesOfSession() >= 1) ++state.NumberOfLevelsPlayedSinceEventIsOver;
        const ABTestManager& tunables = *TeamEventServices::Tunables();
        if (TeamEventTunables::AutomaticRewards(tunables)) {
            if (state.NumberOfLevelsPlayedSinceEventIsOver >= TeamEventTunables::AutomaticRewardGamesRequired(tunables))
                PlanningToAutomaticallyClaimRewards();
        } else if (state.NumberOfLevelsPlayedSinceEventIsOver >=
                   TeamEventTunables::TeamEventNoAutomaticRewardIconDisappears(tunables)) {
            ResetTeamEventAndRecheckIfNewOneIsAvailable();
        }
        State().HasPlayerSeenEventOverAndNoRewardsToClaim = true;
        SetDataDirty();
        return;
    }
    Log::Info("Team Event: Checking if Team Event over - No rewards to claim");
    if (state.HasPlayerSeenEventOverAndNoRewardsToClaim) {
        ResetTeamEventAndRecheckIfNewOneIsAvailable();
    } else {
        state.HasPlayerSeenEventOverAndNoRewardsToClaim = true;
    }
    SetDataDirty();
}

void TeamEventManager::PlanningToAutomaticallyClaimRewards() {
    IGameManager* const game = TeamEventServices::Game();
    if (!game) return;
    if (game->HasFinishedAnimationsLoop())
        AutomaticallyClaimRewards();
    else
        AutomaticallyClaimRewardsDuringHomeLoop = true;
}

void TeamEventManager::AutomaticallyClaimRewards() {
    const Ref<TeamEventUI> screen = TeamEventServices::Window();
    // Nothing can show the claim then, and nothing holds home.
    if (!screen || !PlayerHasTeam()) return;
    screen->SetUiForAutomaticRewardsClaim();
    TeamEventUI::OpenTeamEventWindow();
    // The screen's opening holds home: however the player leaves it, home goes on. One that did not open holds none.
    _homeAnimationsLock.KeepWhile(screen->WhileOpen());
}

void TeamEventManager::DisableHomeAnimationsLock() {
    _homeAnimationsLock.Release();
}

bool TeamEventManager::CheckIfHomeLoopAnimationIsPending() {
    if (!PendingHomeLoopAnimationCallback) return false;
    PendingHomeLoopAnimationCallback = false;
    DisableHomeAnimationsLock();
    return true;
}

bool TeamEventManager::NothingClaimedOfTheEvent() {
    const TeamEventState& state = State();
    return std::ranges::none_of(state.RewardsClaimed, std::identity()) && !state.IndividualRewardsClaimed;
}

void TeamEventManager::ResetTeamEventForPlayer(bool updateUi) {
    TeamEventState& state = State();
    if (_currentTeamEventData) state.LastEventEndedTime = FromTicks(_currentTeamEventData->EndTimestamp);
    SetTeamEventEnabled(false);
    PopUpShownThisSession = false;
    state.ProgressionPopUpOpenedForThisEvent = false;
    state.PlayerIsInTeamEvent = false;
    state.HasSentEndAnalyticsForThisEvent = false;
    state.IndividualRewardsClaimed = false;
    state.HasPlayerSeenEventOverAndNoRewardsToClaim = false;
    state.NumberOfLevelsPlayedSinceEventIsOver = 0;
    AllTeamRewardsUnlocked = false;
    IndividualRewards.clear();
    if (updateUi) {
        if (const Ref<TeamEventButton> badge = TeamEventServices::Badge()) badge->SetRedNotificationIcon(true);
        if (const Ref<TeamEventUI> screen = TeamEventServices::Window()) screen->ResetUI();
        TeamEventProgressUI::ResetAll();
    }
    state.NumberOfRewardsCollected = 0;
    SetNumberOfTeamRewardsToClaim(0);
    state.RewardsClaimed = {false, false, false};
    state.CurrentProgress = 0;
    if (PlayfabTeamEventModule* module = Module()) module->TeamEventDataResult.reset();
    SetCurrentTeamEventData(nullptr);
    SetDataDirty();
}

void TeamEventManager::ResetTeamEventAndRecheckIfNewOneIsAvailable() {
    Log::Info("Team Event: Reset event");
    ResetTeamEventForPlayer(true);
    CheckTeamEvent();
}

void TeamEventManager::ExcludePlayerFromTeamEventsUntil(int64_t ticks) {
    State().PlayerExcludedFromEventsUntil = ticks;
    SetDataDirty();
}

void TeamEventManager::PlayerLeftTeam() {
    if (!State().PlayerIsInTeamEvent) return;
    if (_currentTeamEventData)
        ExcludePlayerFromTeamEventsUntil(_currentTeamEventData->EndTimestamp);
    else
        Log::Warning("TeamEventManager.PlayerLeftTeam(): CurrentTeamEventData is null, cannot exclude player from team "
                     "events.");
    SendEndAnalytics();
    ResetTeamEventForPlayer(true);
}

void TeamEventManager::PlayerJoinTeam() {
    OnPlayfabInit();
}

// Screens

void TeamEventManager::TeamEventWindowOpened() {
    State().ProgressionPopUpOpenedForThisEvent = true;
    SetDataDirty();
}

void TeamEventManager::SeenTutorial() {
    State().HasSeenTutorial = true;
    SetDataDirty();
}

void TeamEventManager::SaveRewardClaimed(int index) {
    if (index < 0 || index >= TeamRewardCount) return;
    ++State().NumberOfRewardsCollected;
    State().SetRewardClaimed(index, true);
    SetDataDirty();
    CheckIfTeamRewardsAvailable();
}

void TeamEventManager::IndividualRewardClaimed() {
    State().IndividualRewardsClaimed = true;
    SetDataDirty();
}

} // namespace pitfold
