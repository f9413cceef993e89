// The solo race on the home screen: its automatic join, the one popup it asks for at a visit, and its reports.
#include "core/Log.h"
#include "core/text/NumberFormat.h"
#include "core/time/Clock.h"
#include "game/framework/HomeRequests.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/RaceSoloScreenIds.h"
#include "game/meta/races/solorace/RaceSoloServices.h"
#include "game/meta/races/solorace/RaceSoloTunables.h"
#include "game/meta/races/solorace/UIRaceSoloButton.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/screens/UIProxy.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

constexpr const char* EventTitle = RaceSoloManager::AnalyticsName;

std::string Prefixed(std::string_view text) {
    return std::string(RaceSoloManager::DEBUG_PREFIX) + std::string(text);
}

/// Like the progress record of any event, and says too whether the level was won.
struct RaceSoloEventProgressAnalyticsData final : EventProgressAnalyticsData {
    Json ToDictionary() const override {
        Json values = EventProgressAnalyticsData::ToDictionary();
        if (LevelStatus) values.Set("level_status", *LevelStatus);
        return values;
    }

    std::optional<std::string> LevelStatus;
};

/// The solo event's screen, found by its id so that neither event needs the other.
constexpr std::string_view SoloEventScreenId = "soloEventScreen";

/// The onboarding would stand over either of them, or be hidden by it.
bool IsStartGameOrSoloEventShowing() {
    if (UIProxy::IsScreenOpen(SoloEventScreenId)) return true;
    if (!RaceSoloServices::HasScreens()) return false;
    const Ref<UIStartGame> start = RaceSoloServices::Screens()->StartGame;
    return start && start->IsActive();
}

} // namespace

Task<> RaceSoloManager::CheckDrillUpAsync() {
    Log::Info("[Home Animation] CheckDrillUp");
    const std::shared_ptr<ABTestManager> config = RaceSoloServices::Tunables();
    const Ref<RaceSoloManager> manager = Instance();
    if (!config || !RaceSoloTunables::Enabled(*config) || !manager || !RaceSoloServices::Save()) co_return;
    if (PfdSaveGame::Get<PlayerState>().Level() + 1 < RaceSoloTunables::LevelAppearance(*config)) co_return;
    if (!manager->EventEnabled() && manager->IsInitialized()) co_return;
    try {
        co_await manager->PlayRaceSoloHomeAnimationsAsync();
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error("{} Race Solo animation error: {}", DEBUG_PREFIX, error.what());
    }
    Log::Info(Prefixed("<color=yellow>CheckHomeAnimation: Loop stopped after playing Race Solo animations.</color>"));
}

Task<bool> RaceSoloManager::PlayRaceSoloHomeAnimationsAsync() {
    if (!_isInitialized && isInitializing) {
        Log::Info("<color=yellow>CheckHomeAnimation: Loop stopped to wait for RaceSoloManager to initialize.</color>");
        // An initialisation that gives up (switched off, or a configuration that cannot be read) lets the home
        // checks go on too.
        const CompletionSource<bool> done;
        const Object waiting;
        Initialized.Subscribe(&waiting, [done] { done.SetResult(true); });
        InitializationAbandoned.Subscribe(&waiting, [done] { done.SetResult(false); });
        if (!co_await done.GetTask()) co_return false;
    }
    if (!_isInitialized) co_return false;
    DoPlayRaceSoloHomeAnimations();
    co_return true;
}

void RaceSoloManager::DoPlayRaceSoloHomeAnimations() {
    if (IsParticipating()) {
        Log::Info(Prefixed("Playing animations. Player is participating."));
        ButtonAnimationRequested.Raise();
        if (IsOnboardingDue())
            _raceSoloScreenToOpen = RaceSoloScreensToOpen::Onboarding;
        else if (IsResultDue())
            _raceSoloScreenToOpen = RaceSoloScreensToOpen::Progression;
    } else {
        Log::Info(Prefixed("Playing animations. Player is not participating."));
        if (CanPlayerJoin()) {
            if (JoinAutomatically()) Join();
            if (!HasOnboardingPopupBeenShown()) _raceSoloScreenToOpen = RaceSoloScreensToOpen::Onboarding;
        }
    }
    Log::Info(Prefixed(fmt::format("Will open {} screen.", EnumName(_raceSoloScreenToOpen))));
}

bool RaceSoloManager::IsOnboardingDue() const {
    // The rules of a race that is over would tell the player nothing they could still act on: an ended climb goes
    // straight to its result, and the rules wait for the next climb.
    return !HasOnboardingPopupBeenShown() && !CurrentEntryIsFinished();
}

bool RaceSoloManager::IsResultDue() const {
    if (!IsParticipating() || IsOnboardingDue()) return false;
    const RaceSoloEntry& entry = Entry();
    switch (entry.EndState) {
    case RaceSoloEndStates::TimedOut:
        return entry.IsRewardAvailable() && AutomaticReward() &&
               entry.LevelsPlayedSinceEventEndedCount >= AutomaticRewardGamesRequired();
    case RaceSoloEndStates::Won:
        return AutomaticPopupOpeningOnWin() && !entry.HasProgressionScreenBeenShownSinceEventEnded;
    case RaceSoloEndStates::None:
        return entry.LastCheckpointReachedIndex() >= 0 &&
               !entry.HasProgressionScreenBeenShownSinceReachingFirstCheckpoint;
    }
    return false;
}

bool RaceSoloManager::WillDisplaySoloRacePopup() const {
    if (!IsParticipating()) return CanPlayerJoin() && !HasOnboardingPopupBeenShown();
    return IsOnboardingDue() || IsResultDue();
}

Task<> RaceSoloManager::CheckScreensToOpen() {
    const RaceSoloScreensToOpen chosen = std::exchange(_raceSoloScreenToOpen, RaceSoloScreensToOpen::None);
    if (chosen == RaceSoloScreensToOpen::None) return Task<>::Completed();
    if (!RaceSoloServices::IsOnline()) {
        Log::Warning(Prefixed(fmt::format("CheckHomeAnimation: Will NOT open Race Solo {} screen because player is not "
                                          "connected.",
                                          EnumName(chosen))));
        return Task<>::Completed();
    }
    AutoPopupRequest request{.TriggerEvent = TriggerSource::DrillUp};
    if (chosen == RaceSoloScreensToOpen::Progression) {
        request.TriggerType = !CurrentEntryIsFinished()         ? TriggerType::EventProgress
                              : CurrentEntryIsRewardAvailable() ? TriggerType::UnclaimedRewards
                                                                : TriggerType::EventEnd;
        request.TryShowPopupCallback = ShowProgressPopup;
        return HomeRequests::Popup(std::move(request));
    }
    if (IsStartGameOrSoloEventShowing()) {
        Log::Warning(Prefixed("CheckHomeAnimation: Will NOT open Race Solo Onboarding screen because Start Game or "
                              "Solo Event screen is open."));
        return Task<>::Completed();
    }
    const auto show = [] {
        const Ref<RaceSoloManager> manager = Instance();
        return manager ? manager->ShowOnboarding() : Task<bool>::Completed(false);
    };
    if (EventsPlayedCount() < 1) return HomeRequests::Tutorial(show);
    request.TriggerType = TriggerType::EventStart;
    request.TryShowPopupCallback = show;
    return HomeRequests::Popup(std::move(request));
}

Task<bool> RaceSoloManager::ShowOnboarding() {
    Log::Info(
        Prefixed("<color=yellow>CheckHomeAnimation: Loop stopped after opening Race Solo onboarding screen.</color>"));
    return ShowOnboardingThenClimb();
}

Task<bool> RaceSoloManager::ShowOnboardingThenClimb(bool direct) {
    ScreenParameters parameters;
    if (direct) parameters[UIRaceSoloOnboardingScreen::DirectParameter] = true;
    const bool shown = co_await UIProxy::OpenScreenByIdAndWaitForCloseAsync(RaceSoloScreenIds::Onboarding, parameters);
    if (shown && UIRaceSoloOnboardingScreen::TakeContinueToClimb())
        co_await UIProxy::OpenScreenByIdAndWaitForCloseAsync(RaceSoloScreenIds::Progression);
    co_return shown;
}

Task<bool> RaceSoloManager::ShowProgressPopup() {
    Task<bool> shown = UIProxy::OpenScreenByIdAndWaitForCloseAsync(RaceSoloScreenIds::Progression);
    Log::Info(
        Prefixed("<color=yellow>CheckHomeAnimation: Loop stopped after opening Race Solo progression screen.</color>"));
    return shown;
}

void RaceSoloManager::SetHasOnboardingPopupBeenShown(bool value) {
    if (!_state || _state->HasOnboardingPopupBeenShown == value) return;
    _state->HasOnboardingPopupBeenShown = value;
    SaveState();
}

void RaceSoloManager::SetHasFirstTimeProgressionAnimationBeenShown(bool value) {
    if (!_state || _state->HasFirstTimeProgressionAnimationBeenShown == value) return;
    _state->HasFirstTimeProgressionAnimationBeenShown = value;
    SaveState();
}

void RaceSoloManager::OnProgressionScreenClosed(float timeSpent) {
    TrackMenuClosed(timeSpent);
    OnProgressionScreenShown();
}

void RaceSoloManager::OnProgressionScreenShown() {
    if (!IsParticipating()) return;
    RaceSoloEntry& entry = Entry();
    // A climb of a window that this clock has still to come to stays in play only for its chests. With the last one
    // claimed it makes way for this clock's own climb, as it would at the next set-up, rather than count down the
    // days to a window of another year.
    if (!entry.IsFinished() && !entry.IsRewardAvailable() && RaceSoloServices::ServerTime() < entry.StartTimeUtc()) {
        SetAsideAClimbBeforeItsWindow();
        return UpdateButtonAndLeaveEventIfAppropriate();
    }
    if (entry.LastCheckpointReachedIndex() >= 0) {
        entry.HasProgressionScreenBeenShownSinceReachingFirstCheckpoint = true;
        if (!entry.IsFinished()) return SaveState();
    }
    if (!entry.IsFinished()) return;
    entry.HasProgressionScreenBeenShownSinceEventEnded = true;
    if (entry.EndState != RaceSoloEndStates::Won) entry.HasProgressionScreenBeenShownSincePlayerLost = true;
    SaveState();
}

// ---- Analytics ------------------------------------------------------------------------------------------------------

std::string RaceSoloManager::EventId() const {
    return EventIdOf(IsParticipating() ? Entry().StartTimeUtc() : Clock::UtcNow());
}

std::string RaceSoloManager::EventIdOf(DateTime windowStart) {
    return fmt::format("drill_up_{}_stage_1", windowStart.ToString("yyyy-MM-dd"));
}

namespace {

GrantedRewardList GrantedPerCheckpoint(const RaceSoloManager& manager) {
    GrantedRewardList granted;
    if (!manager.IsParticipating()) return granted;
    const int last = manager.CurrentEntryLastCheckpointReachedIndex();
    const auto perCheckpoint = manager.GetRewardsPerCheckpoint(0, last);
    for (int i = 0; i < int(perCheckpoint.size()); ++i) {
        auto reward = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(perCheckpoint[size_t(i)]);
        reward->Step = unsigned(i + 1);
        reward->Claimed = manager.CurrentEntryIsRewardClaimed(i);
        granted.push_back(std::move(reward));
    }
    return granted;
}

} // namespace

void RaceSoloManager::TrackJoined() const {
    EventStartAnalyticsData record;
    record.EventName = EventTitle;
    record.EventID = EventId();
    record.IsAutoStart = JoinAutomatically();
    record.Difficulty = CurrentEntryConfigurationIndex() + 1;
    if (const auto ended = PfdSaveGame::Get<RaceSoloEventState>().LastEventEndedTime)
        record.HoursGap = float(NumberFormat::Round((Clock::UtcNow() - *ended).TotalHours(), 2));
    record.EventCount = EventsPlayedCount();
    record.Track();
}

void RaceSoloManager::TrackProgress(bool wonLastLevel) const {
    RaceSoloEventProgressAnalyticsData record;
    record.EventName = EventTitle;
    record.EventID = EventId();
    record.IsAutoStart = JoinAutomatically();
    record.LeaderboardPlace = CurrentEntryRank() + 1;
    record.PointsEarned = wonLastLevel ? 1 : 0;
    record.PlayersScore = CurrentEntryScore();
    record.BotsScore = std::vector<int>();
    record.Difficulty = CurrentEntryConfigurationIndex();
    record.EventCount = EventsPlayedCount();
    record.LevelStatus = wonLastLevel ? "completed" : "failed";
    record.Track();
}

void RaceSoloManager::TrackEnded(EventEndAnalyticsData::EndReasonType endReason) const {
    SendEndRecord(EndRecord(endReason));
}

void RaceSoloManager::SendEndRecord(const Json& record) const {
    // An end that may still be taken back waits with the climb kept as it stood; it goes once that end stands.
    if (KeptEntry* const held = EndReportsHeldWith(record)) {
        held->HeldRecords.push_back({.Name = EventEndAnalyticsData().AnalyticEventName(), .Parameters = record});
        return;
    }
    // The record and the state that holds the climb's end reach the disk in one write, and only then does the record
    // go: a kill before the write ends the climb again at the next start, and one after it leaves the record to go
    // again under the same id, which the collector counts once.
    if (!EndRecordsKeptIn<RaceSoloEventState>::KeepAndSend(RaceSoloServices::Save(), {record}, "Solo race end"))
        Analytics::CustomEvent(EventEndAnalyticsData().AnalyticEventName(), record);
}

void RaceSoloManager::SendTheHeldEndRecords(KeptEntry& kept) {
    // Kept with the state that lets the end stand, and sent once it is written, under ids of their own: a kill before
    // that write holds the records back again for the next start, and one after it sends them again under the same
    // ids, so that the collector counts the climb's end once.
    const std::vector<Json> records = kept.TakeHeldRecords();
    if (records.empty() ||
        EndRecordsKeptIn<RaceSoloEventState>::KeepAndSend(RaceSoloServices::Save(), records, "Solo race end"))
        return;
    for (const Json& record : records)
        Analytics::CustomEvent(EventEndAnalyticsData().AnalyticEventName(), record);
}

Json RaceSoloManager::EndRecord(EventEndAnalyticsData::EndReasonType endReason) const {
    EventEndAnalyticsData record;
    record.EventName = EventTitle;
    record.EventID = EventId();
    record.IsAutoStart = JoinAutomatically();
    record.EventCount = EventsPlayedCount();
    record.LeaderboardPlace = CurrentEntryRank() + 1;
    record.PlayersScore = CurrentEntryScore();
    record.BotsScore = std::vector<int>();
    const int count = CurrentEntryCheckpointsCount();
    const int reached = CurrentEntryLastCheckpointReachedIndex();
    record.EventSoloProgression = count > 0 && reached >= 0 ? float(reached + 1) / float(count) : 0.0f;
    record.Difficulty = CurrentEntryConfigurationIndex();
    record.RewardsCollected = int(CurrentEntryCheckpointRewardsClaimedIndices().size());
    record.EndReason = endReason;
    record.RewardsGranted = GrantedPerCheckpoint(*this);
    return record.Parameters();
}

void RaceSoloManager::TrackMenuClosed(float timeSpent) const {
    MenuClosedAnalyticsData record;
    record.MenuName = EventTitle;
    record.TimeSpent = timeSpent;
    record.MilestoneReached = unsigned(std::max(CurrentEntryLastCheckpointReachedIndex() + 1, 0));
    record.ClaimedRewards = int(CurrentEntryCheckpointRewardsClaimedIndices().size());
    record.GrantedRewards = GrantedPerCheckpoint(*this);
    record.Track();
}

} // namespace pitfold
