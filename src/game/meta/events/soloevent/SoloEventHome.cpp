// The solo event between levels: its home check, the screen it asks the pop-up manager for, its home button, and its
// reports.
#include "core/text/NumberFormat.h"
#include "core/time/Clock.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/HomeRequests.h"
#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/meta/events/soloevent/SoloEventTunables.h"
#include "game/meta/events/soloevent/UISoloEventButton.h"
#include "game/meta/events/soloevent/UISoloEventScreen.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {

namespace {

SoloEventState& Saved() {
    return PfdSaveGame::Get<SoloEventState>();
}

} // namespace

bool SoloEventManager::IsWindowRunning() const {
    const DateTime now = SoloEventServices::Clock() ? SoloEventServices::Clock()->UtcNow() : Clock::UtcNow();
    return now < CurrentEndTimeUtc();
}

// ---- The home check -------------------------------------------------------------------------------------------------

Task<> SoloEventManager::CheckCookingParty() {
    const std::shared_ptr<ABTestManager> tunables = SoloEventServices::Tunables();
    const Ref<SoloEventManager> manager = Instance();
    if (!tunables || !manager || !SoloEventServices::Save() || !SoloEventTunables::Enabled(*tunables) ||
        PfdSaveGame::Get<PlayerState>().Level() + 1 < SoloEventTunables::LevelAppearance(*tunables))
        co_return;
    // A manager that set up switched off stays so until the next scene: there would be nothing to wait for.
    if (!manager->IsEventEnabled()) co_return;
    if (!manager->IsInitialized()) {
        const CompletionSource<bool> ready;
        const Object waiting;
        manager->Initialized.Subscribe(&waiting, [ready] { ready.SetResult(true); });
        co_await ready.GetTask();
        if (!manager) co_return;
    }
    const CompletionSource<bool> done;
    manager->PlaySoloEventAnimations([done] { done.SetResult(true); });
    co_await done.GetTask();
}

void SoloEventManager::PlaySoloEventAnimations(Action onComplete) {
    soloEventScreenToOpen = SoloEventScreensToOpen::None;
    const Ref<UISoloEventButton> button = SoloEventServices::Button();
    if (IsParticipating()) {
        const bool reward = CurrentIsRewardAvailable();
        const int sinceEnded = CurrentGamesPlayedSinceEventEnded();
        if (IsWindowRunning()) {
            if (CurrentDidLocalPlayerWin() && reward && AutomaticReward() &&
                sinceEnded >= AutomaticRewardGamesRequired())
                soloEventScreenToOpen = SoloEventScreensToOpen::Progression;
        } else if (reward && AutomaticReward()) {
            if (sinceEnded >= AutomaticRewardGamesRequired())
                soloEventScreenToOpen = SoloEventScreensToOpen::Progression;
        } else if (reward) {
            if (sinceEnded >= NoAutomaticRewardButtonDisappears()) {
                LeaveKeepingATimeOut();
                if (IsEventAvailable()) soloEventScreenToOpen = SoloEventScreensToOpen::Onboarding;
            }
        } else if (CurrentGamesPlayedSinceEventEndedOrRewardCollected() > 0) {
            LeaveKeepingATimeOut();
            if (IsEventAvailable()) soloEventScreenToOpen = SoloEventScreensToOpen::Onboarding;
        }
        if (IsParticipating() && button) {
            button->SetShouldBeVisible(true);
            button->DisplayState();
            return button->UpdateStateAndDisplayWithAnimation(*State(), std::move(onComplete));
        }
        if (button) button->UpdateStateAndDisplay(*State());
    } else if (IsEventAvailableWithoutConsideringConnectivity()) {
        if (!Saved().HasOnboardingPopupBeenShown && IsEventAvailable())
            soloEventScreenToOpen = SoloEventScreensToOpen::Onboarding;
        if (button) {
            button->UpdateStateAndDisplay(*State());
            button->SetShouldBeVisible(true);
        }
    }
    if (onComplete) onComplete();
}

bool SoloEventManager::WillDisplaySoloEventPopup() const {
    if (!IsParticipating())
        return IsEventAvailableWithoutConsideringConnectivity() && !Saved().HasOnboardingPopupBeenShown &&
               IsEventAvailable();
    const int sinceEnded = CurrentGamesPlayedSinceEventEnded();
    if (IsWindowRunning())
        return CurrentDidLocalPlayerWin() && CurrentIsRewardAvailable() && AutomaticReward() &&
               sinceEnded >= AutomaticRewardGamesRequired();
    if (CurrentIsRewardAvailable()) {
        if (AutomaticReward()) return sinceEnded >= AutomaticRewardGamesRequired();
        return sinceEnded >= NoAutomaticRewardButtonDisappears() && IsEventAvailable();
    }
    return CurrentGamesPlayedSinceEventEndedOrRewardCollected() >= 1 && IsEventAvailable();
}

Task<> SoloEventManager::CheckScreensToOpen() {
    const SoloEventScreensToOpen chosen = soloEventScreenToOpen;
    if (chosen != SoloEventScreensToOpen::Onboarding && chosen != SoloEventScreensToOpen::Progression)
        return Task<>::Completed();
    const TriggerType type = GetTriggerType(chosen);
    soloEventScreenToOpen = SoloEventScreensToOpen::None;
    return HomeRequests::Popup(
        {.TriggerEvent = TriggerSource::CookingParty, .TriggerType = type, .TryShowPopupCallback = OpenSoloPopup});
}

TriggerType SoloEventManager::GetTriggerType(SoloEventScreensToOpen screen) const {
    switch (screen) {
    case SoloEventScreensToOpen::Onboarding:
        return Saved().EventsPlayedCount < 1 ? TriggerType::Mandatory : TriggerType::EventStart;
    case SoloEventScreensToOpen::Progression:
        if (IsParticipating() && IsWindowRunning())
            return CurrentDidLocalPlayerWin() && CurrentIsRewardAvailable() ? TriggerType::UnclaimedRewards
                                                                            : TriggerType::EventProgress;
        return CurrentIsRewardAvailable() ? TriggerType::UnclaimedRewards : TriggerType::EventEnd;
    default: return TriggerType::Unknown;
    }
}

Task<bool> SoloEventManager::OpenSoloPopup() {
    return UISoloEventScreen::OpenAsync();
}

// ---- The home button ------------------------------------------------------------------------------------------------

void SoloEventManager::UpdateButtonAndLeaveEventIfAppropriate(Ref<UISoloEventButton> button) {
    if (!IsEventEnabled()) {
        if (button) button->SetShouldBeVisible(false);
        return;
    }
    if (!IsParticipating()) return DisplayAsNotParticipating(button);
    if (!CurrentIsEventFinished()) return DisplayAsParticipating(button);
    const bool forfeited = CurrentIsRewardAvailable() ? !AutomaticReward() && CurrentGamesPlayedSinceEventEnded() >=
                                                                                  NoAutomaticRewardButtonDisappears()
                                                      : CurrentGamesPlayedSinceEventEndedOrRewardCollected() >= 1;
    if (!forfeited) return DisplayAsParticipating(button);
    // A win's end was reported when it came, and a time-out's waits until its end stands: what is left of the entry
    // once left would say nothing of it.
    LeaveKeepingATimeOut();
    DisplayAsNotParticipating(button);
}

void SoloEventManager::DisplayAsParticipating(Ref<UISoloEventButton> button) {
    SoloEventLog::Log("DisplayAsParticipating");
    if (!button) return;
    button->DisplayState();
    button->SetShouldBeVisible(true);
}

void SoloEventManager::DisplayAsNotParticipating(Ref<UISoloEventButton> button) {
    SoloEventLog::Log("DisplayAsNotParticipating");
    if (!button) return;
    if (IsEventAvailableWithoutConsideringConnectivity()) {
        button->UpdateStateAndDisplay(*State());
        button->SetShouldBeVisible(true);
    } else {
        button->SetShouldBeVisible(false);
        button->UpdateStateAndDisplay(*State());
    }
}

// ---- Analytics ------------------------------------------------------------------------------------------------------

namespace {

/// Like the progress record of any event, and says too whether the level was won.
struct SoloEventProgressAnalyticsData final : EventProgressAnalyticsData {
    Json ToDictionary() const override {
        Json values = EventProgressAnalyticsData::ToDictionary();
        if (LevelStatus) values.Set("level_status", *LevelStatus);
        return values;
    }

    std::optional<std::string> LevelStatus;
};

template <class Record>
void FillCommon(const SoloEventManager& manager, Record& record) {
    record.EventName = SoloEventManager::EventName;
    record.EventID = manager.EventId();
    record.IsAutoStart = false;
}

GrantedRewardList GrantedPerMilestone(const SoloEventManager& manager) {
    GrantedRewardList granted;
    for (const SoloEventMilestoneRewards& milestone : manager.GetGrantedRewards()) {
        if (milestone.Rewards.empty()) continue;
        auto reward = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(milestone.Rewards);
        reward->Claimed = milestone.MilestoneIndex < manager.CurrentMilestoneRewardsClaimed();
        granted.push_back(std::move(reward));
    }
    return granted;
}

} // namespace

std::string SoloEventManager::EventId() const {
    const DateTime start = CurrentStartTimeUtc();
    const DateTime day = start == DateTime() ? Clock::UtcNow() : start;
    return fmt::format("cooking_party_{}_stage_1", day.ToString("yyyy-MM-dd"));
}

void SoloEventManager::TrackJoined(const std::optional<Json>& endBefore) const {
    EventStartAnalyticsData record;
    FillCommon(*this, record);
    record.EventCount = Saved().EventsPlayedCount;
    if (const auto ended = Saved().LastEventEndedTime)
        record.HoursGap = float(NumberFormat::Round((Clock::UtcNow() - *ended).TotalHours(), 2));
    // Kept with the join and sent once its write stands, after any end record kept before it: the last entry's end
    // goes first. The end is kept here without a write of its own, which would hold the join and the end but not the
    // start: the one write that follows holds all three.
    const std::shared_ptr<ISaveGame> save = SoloEventServices::Save();
    const std::shared_ptr<SoloEventState> state = save ? save->Get<SoloEventState>() : nullptr;
    if (state && endBefore) KeptEndRecords::Keep(state->EndRecords, *endBefore);
    if (!EndRecordsKeptIn<SoloEventState>::KeepStartAndSend(save, record.Parameters(), "Solo event start")) {
        if (endBefore) SendEndRecord(*endBefore);
        record.Track();
    }
}

void SoloEventManager::TrackProgress(bool wonLastLevel, int pointsEarned) const {
    SoloEventProgressAnalyticsData record;
    FillCommon(*this, record);
    record.LeaderboardPlace = 0;
    record.PointsEarned = pointsEarned;
    record.PlayersScore = CurrentLocalPlayerScore();
    record.BotsScore = std::vector<int>();
    record.Difficulty = CurrentDifficultyIndex() + 1;
    record.EventCount = Saved().EventsPlayedCount;
    record.LevelStatus = wonLastLevel ? "completed" : "failed";
    // While the entry's start waits for its write, the progress is kept behind it and goes after it once a write holds
    // both: sent now, it would reach the collector ahead of the start.
    using Kept = EndRecordsKeptIn<SoloEventState>;
    if (!Kept::HoldsOneBack(SoloEventServices::Save()) ||
        !Kept::KeepAndSendAfterTheHeld(SoloEventServices::Save(), record.Parameters(), record.AnalyticEventName(),
                                       "Solo event progress"))
        record.Track();
}

void SoloEventManager::TrackEnded(EventEndAnalyticsData::EndReasonType endReason) const {
    SendEndRecord(EndRecord(endReason));
}

void SoloEventManager::SendEndRecord(const Json& record) const {
    // The record and the state that holds the entry's end reach the disk in one write, and only then does the record
    // go: a kill before the write ends the entry again at the next start, and one after it leaves the record to go
    // again under the same id, which the collector counts once.
    if (!EndRecordsKeptIn<SoloEventState>::KeepAndSend(SoloEventServices::Save(), {record}, "Solo event end"))
        Analytics::CustomEvent(EventEndAnalyticsData().AnalyticEventName(), record);
}

Json SoloEventManager::EndRecord(EventEndAnalyticsData::EndReasonType endReason) const {
    EventEndAnalyticsData record;
    FillCommon(*this, record);
    record.EventCount = Saved().EventsPlayedCount;
    record.LeaderboardPlace = 0;
    record.PlayersScore = CurrentLocalPlayerScore();
    record.BotsScore = std::vector<int>();
    record.EndReason = endReason;
    record.Difficulty = CurrentDifficultyIndex() + 1;
    record.RewardsGranted = GrantedPerMilestone(*this);
    record.RewardsCollected = int(GetClaimedRewards().size());
    return record.Parameters();
}

void SoloEventManager::TrackInvitation(EventInvitationAnalyticsData::AnalyticsInvitationType invitationType,
                                       bool hasJoined) const {
    EventInvitationAnalyticsData record;
    FillCommon(*this, record);
    record.Invitation = invitationType;
    record.AcceptedEventParticipation = hasJoined;
    record.Track();
}

void SoloEventManager::TrackMenuClosed(float timeSpent) const {
    MenuClosedAnalyticsData record;
    record.MenuName = EventName;
    record.TimeSpent = timeSpent;
    record.MilestoneReached = unsigned(CurrentMilestoneRewardsClaimed() + 1);
    record.GrantedRewards = GrantedPerMilestone(*this);
    record.ClaimedRewards = int(GetClaimedRewards().size());
    record.Track();
}

} // namespace pitfold
