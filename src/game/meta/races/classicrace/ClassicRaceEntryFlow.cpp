/*
 * Runs a race entry from the join through level results and the chest claim to leaving, all on the
 * manager's saved state. Join checks that the player may enter, picks stage and difficulty, has
 * the social events create the opponents and then builds the current entry. Level outcomes meet in
 * OnLevelOutcome, which updates the scores unless the race is over, and end in ContinueAfterLevel,
 * which keeps the counters, saves and reports. Leave turns the entry into the previous one, from
 * which a repeat join starts. Backend answers are used directly, so _isSyncing is raised and
 * lowered within one call.
 */
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/config/ChestType.h"
#include "game/config/Rewards.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/races/classicrace/ClassicRaceTunables.h"
#include "game/meta/races/classicrace/UIClassicRaceButton.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/HomePending.h"
#include "game/util/ITime.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

constexpr const char* ClaimSource = "SubmarineRace";
constexpr const char* JoinLivesSource = "Zivoduzod Adiz Join";
// Stand in for a difficulty rule that is too short: element 0 falls back to rank 1 and element 1
// to rank 3.
constexpr int DefaultIncreaseMinRank = 1;
constexpr int DefaultStayMinRank = 3;

Ref<IPlayfabSocialEvents> SocialEvents() {
    return Require(ClassicRaceServices::Backend(), "the backend")->SocialEvents();
}

std::string KeyedName(const std::string& key) {
    return fmt::format("event \"Race\" with PlayFab key \"{}\"", key);
}

// A rule list may be shorter than expected: for {2}, index 0 gives 2 and index 1 gives the
// fallback.
int RuleAt(const std::vector<int>& rule, size_t index, int fallback) {
    return index < rule.size() ? rule[index] : fallback;
}

enum Outcome { Won, Lost, Quit };

} // namespace

// Rewards -----------------------------------------------------------------------------------------------------------

bool ClassicRaceManager::CurrentEntryIsRewardAvailable() const {
    // Three conditions together: the chest is unclaimed, the score has reached the LevelsToBeat
    // stored at the join, and the place is good enough.
    const ClassicRaceEntry* entry = CurrentEntry();
    return entry && !entry->IsRewardClaimed && entry->PlayerScore() >= entry->Data.LevelsToBeat &&
           entry->PlayerPosition() <= MinRankToHaveRewards();
}

// Takes a place from 0, while the stage lists places from 1, hence the + 1. A stage that lists
// nothing is treated as rewarding the first three places: 0, 1 and 2 answer true, 3 answers false.
bool ClassicRaceManager::IsPositionRewarded(int position) const {
    const std::vector<int> positions = GetCurrentStageConfig().GetRewardedPositionNumbers();
    if (positions.empty()) return position >= 0 && position <= 2;
    return std::ranges::find(positions, position + 1) != positions.end();
}

// The chest follows the order among the rewarded places, not the place itself. With places 1 and 3
// rewarded, position 2 is place 3, found at index 1, and gets SILVER, while position 1 gets NONE.
// Without an initialised manager or a list, the position itself picks the chest. A fourth rewarded
// place gets NONE.
ChestType ClassicRaceManager::GetChestType(int position) {
    static constexpr ChestType ByRank[] = {ChestType::GOLD, ChestType::SILVER, ChestType::BRONZE};
    int rank = position;
    if (const Ref<ClassicRaceManager> manager = Instance(); manager && manager->IsInitialized()) {
        const std::vector<int> positions = manager->GetCurrentStageConfig().GetRewardedPositionNumbers();
        if (!positions.empty()) {
            const auto found = std::ranges::find(positions, position + 1);
            if (found == positions.end()) return ChestType::NONE;
            rank = int(found - positions.begin());
        }
    }
    return rank >= 0 && rank < int(std::size(ByRank)) ? ByRank[rank] : ChestType::NONE;
}

std::vector<RewardSettings> ClassicRaceManager::GetRewardsForPosition(int position) const {
    const ClassicRaceStage stage = GetCurrentStageConfig();
    const RewardedPosition* rewarded = stage.GetRewardForPosition(position + 1);
    if (!rewarded || !rewarded->Reward) return {};
    std::vector<RewardSettings> rewards;
    for (const ContainedReward& contained : rewarded->Reward->ContainedRewards) {
        // A type name that does not convert costs only that reward; the rest of the container is
        // still paid.
        RewardType type{};
        if (TryConvertRewardType(contained.Type, type))
            rewards.push_back({.Type = type, .Quantity = contained.Quantity});
        else
            Log::Warning("{}Failed to convert reward type: {}", LogTag, contained.Type);
    }
    return rewards;
}

HeldRewardList ClassicRaceManager::GetRewardsForCurrentEntry() const {
    return IsParticipating() ? GetRewardsForPosition(CurrentEntryPlayerPosition()) : std::vector<RewardSettings>{};
}

// Takes a rank from 1, one more than the position GetRewardsForPosition wants. Before the manager
// is ready, the social events answer instead.
HeldRewardList ClassicRaceManager::GetRewardsForUIDisplay(int rank) {
    const Ref<ClassicRaceManager> manager = Instance();
    if (!manager || !manager->IsInitialized()) return SocialEvents()->GetRewardForRank(PlayFabKey, rank, 0);
    std::vector<RewardSettings> rewards = manager->GetRewardsForPosition(rank - 1);
    // Screens ask at every redraw; an unpaid place is worth one line per configuration, not one per frame.
    if (rewards.empty() && manager->_ranksWithoutRewardsLogged.emplace(manager->CurrentEntryStageIndex(), rank).second)
        Log::Info("{}No rewards found in stage config for rank {}. Returning empty list.", LogTag, rank);
    return rewards;
}

bool ClassicRaceManager::TryConvertRewardType(const std::string& text, RewardType& type) {
    return IPlayfabSocialEvents::TryGetRewardType(text, type);
}

ClassicRaceManager::ClaimRewardsResult ClassicRaceManager::ClaimRewardsResult::CreateFailure() {
    return {};
}

ClassicRaceManager::ClaimRewardsResult
ClassicRaceManager::ClaimRewardsResult::CreateSuccess(pitfold::ChestType chestType,
                                                      std::vector<RewardSettings> rewards) {
    return {.Success = true, .ChestType = chestType, .Rewards = std::move(rewards)};
}

// The callback may be empty; otherwise it runs before the method returns. A claim whose place pays
// nothing still marks the entry claimed and saves it.
void ClassicRaceManager::TryClaimRewards(const std::function<void(const ClaimRewardsResult&)>& callback) {
    const auto fail = [&] {
        if (callback) callback(ClaimRewardsResult::CreateFailure());
    };
    // Comes first, since a downloaded copy can change whether the player takes part and whether
    // the chest is still unclaimed.
    FollowADownloadedCopy();
    if (!IsParticipating()) {
        Log::Error("{}Tried to claim event \"Race\" rewards, but Player is not participating.", LogTag);
        return fail();
    }
    if (CurrentEntryIsRewardClaimed()) {
        Log::Error("{}Tried to claim event \"Race\" rewards, but reward is already claimed.", LogTag);
        return fail();
    }
    const int position = CurrentEntryPlayerPosition();
    const std::vector<RewardSettings> rewards = GetRewardsForPosition(position);
    if (!rewards.empty())
        Log::Info("{}Using rewards from stage configuration for position {}: {} rewards", LogTag, position,
                  rewards.size());
    else
        Log::Warning("{}No rewards found in stage config for position {}. Returning empty list.", LogTag, position);
    ForgetTheEntryEndedAhead();
    // The entry of the window's run that this chest belongs to paid it already: the run began again from there after
    // a launch on a clock set back into another window. The claim closes the entry and pays nothing.
    const ClassicRaceEntryData& entry = state->CurrentEntryState->Data;
    // Null without a save; then no earlier payment can be found and none is recorded.
    std::vector<PaidInWindow>* const chestsPaid = ClassicRaceServices::Save() ? &SavedState().ChestsPaid : nullptr;
    const bool paidInThisRun =
        chestsPaid && PaidWindows::Has(*chestsPaid, entry.StartTimeUtc.Value(), entry.EntryInEventIndex);
    if (paidInThisRun)
        Log::Info("{}The chest of entry {} of the window begun {} was paid already, and is not paid again.", LogTag,
                  entry.EntryInEventIndex, entry.StartTimeUtc.Value().ToString());
    else
        for (const RewardSettings& reward : rewards)
            ClassicRaceServices::Resources()->GrantRewards(reward, ClaimSource, ResourceFlowReason::Other, {}, true);
    // The paid mark and the claimed flag are both set before the SaveState below, so that the same
    // save carries both.
    if (chestsPaid) PaidWindows::Add(*chestsPaid, entry.StartTimeUtc.Value(), entry.EntryInEventIndex);
    state->CurrentEntryState->IsRewardClaimed = true;
    SaveState();
    if (PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::RewardsGranted);
    // A chest paid earlier still answers success, with ChestType::NONE and no rewards, so the
    // caller can tell it from a refused claim.
    if (callback)
        callback(paidInThisRun ? ClaimRewardsResult::CreateSuccess(ChestType::NONE, {})
                               : ClaimRewardsResult::CreateSuccess(GetChestType(position), rewards));
}

// TryClaimRewards calls back before it returns, so the lambda may write to this local by reference
// and nothing is awaited. Without a manager the default result, a failure, is returned.
Task<ClassicRaceManager::ClaimRewardsResult> ClassicRaceManager::TryClaimRewardsAsync() {
    ClaimRewardsResult result;
    if (const Ref<ClassicRaceManager> manager = Instance())
        manager->TryClaimRewards([&result](const ClaimRewardsResult& claimed) { result = claimed; });
    co_return result;
}

// Joining, stages and leaving ---------------------------------------------------------------------------------------

bool ClassicRaceManager::TryCalculateJoinSettings(JoinSettings& settings) const {
    // One time is taken and used for the whole calculation, so the window cannot change between
    // two readings of the clock.
    settings.JoinTimeUtc = ClassicRaceServices::Clock()->UtcNow();
    settings.IsNewEvent = false;
    settings.EntryInEventIndex = 0;
    settings.LevelsToBeat = 0;
    if (!TryCalculateJoinSettings(settings.JoinTimeUtc, settings.EventInWeekIndex, settings.WeekInYearIndex,
                                  settings.EventStartTimeUtc))
        return false;
    settings.IsNewEvent = !HasAlreadyParticipatedInThisEvent(settings.WeekInYearIndex, settings.EventInWeekIndex,
                                                             settings.EventStartTimeUtc);
    // A repeat entry in the same window follows the previous one: after index 0 comes index 1. A
    // first entry keeps 0, which GetLevelsToBeat reads as the starting stage.
    if (!settings.IsNewEvent) settings.EntryInEventIndex = PreviousEntry().EntryInEventIndex + 1;
    settings.LevelsToBeat = GetLevelsToBeat(settings.EntryInEventIndex);
    return true;
}

// Moves up one stage or repeats the last one. With the default threshold of 1, a previous position
// 0 is rank 1 and leads from stage 2 to 3, while position 1 is rank 2 and keeps stage 2. A
// negative previous position means no earlier result and gives the starting stage.
int ClassicRaceManager::GetNextStageIndex() const {
    const ClassicRacePreviousEntryData& previous = PreviousEntry();
    if (previous.PlayerPosition < 0) return configParameters.difficulty_variation_start;
    const int lastStage = MaxStage() - 1;
    const int threshold = RuleAt(configParameters.difficulty_variation_rule, 0, 1);
    const int rank = previous.PlayerPosition + 1;
    const int next = rank > threshold ? previous.StageIndex : previous.StageIndex + 1;
    // Moving up from the last of 5 stages gives 5, held at 4. The inner max covers a MaxStage of
    // 0: the upper bound would be -1, below the lower one, which std::clamp does not allow.
    return std::clamp(next, 0, std::max(0, lastStage));
}

int ClassicRaceManager::GetNextDifficultyVariationIndex(const std::string& playFabKey) const {
    const ClassicRacePreviousEntryData& previous = PreviousEntry();
    if (previous.PlayerPosition < 0) return configParameters.difficulty_variation_start;
    const auto& rule = configParameters.difficulty_variation_rule;
    try {
        return SocialEventsDifficultyHelper::GetNextDifficulty(
            playFabKey, previous.DifficultyIndex, RuleAt(rule, 0, DefaultIncreaseMinRank),
            RuleAt(rule, 1, DefaultStayMinRank), previous.PlayerPosition + 1);
    } catch (const std::exception& error) {
        // Without the opponents' rules there is one difficulty.
        Log::Warning("{}No difficulty rules: {}", LogTag, error.what());
        return 0;
    }
}

// An index below 1 is the first entry in the window and plays the starting stage, whatever the
// previous race gave; later entries take the next stage. Join picks its stage by the same rule.
int ClassicRaceManager::GetLevelsToBeat(int participationInEventIndex) const {
    const int stage = participationInEventIndex < 1 ? configParameters.difficulty_variation_start : GetNextStageIndex();
    const int levels = configParameters.GetLevelsToBeat(stage);
    Log::Info("{}GetLevelsToBeat: participationIndex={}, stageIndex={}, levelsToBeat={}", LogTag,
              participationInEventIndex, stage, levels);
    return levels;
}

int ClassicRaceManager::GrantedUnlimitedLivesForFirstStageDurationInMinutes() {
    const auto& tunables = ClassicRaceServices::Tunables();
    return tunables ? ClassicRaceTunables::GrantUnlimitedLivesForFirstStage(*tunables) : 0;
}

// The lives go to the first entry of a window, when the ladder starts at stage 0 and the window
// has not been paid for yet.
bool ClassicRaceManager::ShouldGrantUnlimitedLivesOnJoin() const {
    if (GrantedUnlimitedLivesForFirstStageDurationInMinutes() <= 0) return false;
    JoinSettings settings;
    if (!TryCalculateJoinSettings(settings)) return false;
    return !HasAlreadyParticipatedInThisEvent(settings.WeekInYearIndex, settings.EventInWeekIndex,
                                              settings.EventStartTimeUtc) &&
           configParameters.difficulty_variation_start == 0 && !JoinLivesPaidFor(settings.EventStartTimeUtc);
}

// Without a save no payment is known, so the answer is false; MarkTheJoinLivesPaid then records
// nothing either.
bool ClassicRaceManager::JoinLivesPaidFor(DateTime windowStart) const {
    if (!ClassicRaceServices::Save()) return false;
    return PaidWindows::Has(SavedState().JoinLivesPaid, windowStart);
}

void ClassicRaceManager::MarkTheJoinLivesPaid(DateTime windowStart) {
    if (!ClassicRaceServices::Save()) return;
    PaidWindows::Add(SavedState().JoinLivesPaid, windowStart);
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
}

// Each refusal returns false with a text in failReason; on success failReason is left as it was.
// New opponents are created only after the checks have passed.
bool ClassicRaceManager::Join(std::string& failReason) {
    const std::string key = configParameters.playfab_key;
    JoinSettings settings;
    if (!_isInitialized) {
        failReason = fmt::format("Can not join {} because manager is not yet initialized.", KeyedName(key));
        return false;
    }
    if (_isSyncing) {
        failReason = fmt::format("Can not join {} because manager is syncing with backend.", KeyedName(key));
        return false;
    }
    // Following a copy can change the manager under this call, so being initialised and being able
    // to join are asked again. A copy that still allows the join lets it go on.
    if (FollowADownloadedCopy() && (!_isInitialized || !CanPlayerJoin())) {
        failReason = fmt::format("Can not join {} because a copy of the race came down.", KeyedName(key));
        return false;
    }
    if (!CanPlayerJoin()) {
        failReason = fmt::format("Tried to join {}, but could not.", KeyedName(key));
        return false;
    }
    if (!TryCalculateJoinSettings(settings)) {
        failReason = "Tried to join event \"Race\", but could not calculate join settings.";
        return false;
    }
    // The clock came to the window of a race set aside while the game ran: that race is the window's, and its join was
    // paid and reported already.
    if (BringBackARaceSetAside(true)) {
        TakeUpTheRaceBroughtBack(false);
        Log::Info("{}Joined event \"Race\" again with the race set aside of its window.", LogTag);
        if (ClassicRaceServices::Screens()) {
            UpdateAndDisplayProgression();
            if (const Ref<UIClassicRaceButton> button = ClassicRaceServices::Button())
                button->UpdateStateAndDisplay(*this);
        }
        return true;
    }
    // From here each way out has to lower the flag again: the failure below does it itself, and
    // OnGetSocialEventDataSuccess does it once the entry is saved. Left raised, it would make
    // later joins refuse and OnFocus skip its refresh.
    _isSyncing = true;
    const DateTime end = GetEventEndTime(settings.JoinTimeUtc, settings.EventInWeekIndex);
    // A new window starts over at difficulty_variation_start for both difficulty and stage; only a
    // repeat entry builds on the previous result.
    const int difficulty =
        settings.IsNewEvent ? configParameters.difficulty_variation_start : GetNextDifficultyVariationIndex(key);
    const int stage = settings.IsNewEvent ? configParameters.difficulty_variation_start : GetNextStageIndex();
    settings.LevelsToBeat = configParameters.GetLevelsToBeat(stage);
    const int opponents = configParameters.GetOpponentsCount(stage);
    Log::Info("{}Join operation starting. Stage {} configured for {} opponents (total players: {}).", LogTag, stage,
              opponents, opponents + 1);

    // Runs before the key's old data is cleaned and the current entry replaced, while there is
    // still something to keep.
    KeepWhatAJoinReplaces(settings.EventStartTimeUtc);
    const Ref<IPlayfabSocialEvents> events = SocialEvents();
    events->CleanSocialEventData(key);
    const std::shared_ptr<SocialEventData> data =
        events->CreateSocialEventAndGetData(key, difficulty, end, ClassicRaceServices::Clock()->UtcNow(),
                                            SocialEventManager::DefaultBotsGeneratedProcessors(), 0, opponents);
    if (!data || data->PlayersData.empty()) {
        _lastSyncTime = ClassicRaceServices::Clock()->UtcNow();
        _isSyncing = false;
        failReason = fmt::format("Failed to join {}.", KeyedName(key));
        return false;
    }
    const bool botsAhead = std::ranges::any_of(data->PlayersData, [](const auto& record) {
        return record && !IsLocalPlayer(record->id) && record->Score > 0;
    });
    if (botsAhead) {
        Log::Error("{} Join - socialEventData.PlayersData contains bots with score more than 0. Will set score to 0 "
                   "manually",
                   LogTag);
        // The player's score is reset along with the opponents'. The records are shared, so the
        // zeros also show in the data passed on below, and storing it in EventsData puts them in
        // the save state too.
        for (const auto& record : data->PlayersData)
            if (record) record->Score = 0;
        PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData[data->Id] = data;
        PfdSaveGame::SetDirty<PlayFabSocialEventsState>();
    }
    OnGetSocialEventDataSuccess(*data, settings, difficulty, stage);
    return true;
}

// The order matters: the entry comes first, then the lives, the counters, the participants and the
// save, and at last the start record and the screens, which show what was built.
void ClassicRaceManager::OnGetSocialEventDataSuccess(const SocialEventData& socialEventData,
                                                     const JoinSettings& settings, int difficultyIndex,
                                                     int stageIndex) {
    _lastSyncTime = ClassicRaceServices::Clock()->UtcNow();
    Log::Info("{}Joined {} successfully. Updating data.", LogTag, KeyedName(socialEventData.Id));
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // EntryIndex takes the counter before it is raised further down, so with 3 earlier entries the
    // new one has index 3. The end time is the one the social event carries, not one worked out
    // again here.
    const ClassicRaceEntryData data{
        .PlayFabEventId = socialEventData.Id,
        .WeekInYearIndex = settings.WeekInYearIndex,
        .EventInWeekIndex = settings.EventInWeekIndex,
        .StartTimeUtc = settings.EventStartTimeUtc,
        .EndTimeUtc = DateTime::FromBinary(socialEventData.EndDate).WithKind(DateTimeKind::Utc),
        .DifficultyIndex = difficultyIndex,
        .StageIndex = stageIndex,
        .LevelsToBeat = settings.LevelsToBeat,
        .EntryIndex = state->EventEntriesCount,
        .EntryInEventIndex = settings.EntryInEventIndex,
        .JoinTimeUtc = settings.JoinTimeUtc,
        .JoinSessionIndex = player.SessionsCount(),
        .JoinLevel = player.Level() + 1,
    };
    state->CurrentEntryState = std::make_shared<ClassicRaceEntry>(data);

    if (ShouldGrantUnlimitedLivesOnJoin()) {
        // The mark stays with the race's saved state whatever a let-go puts back of the race itself.
        MarkTheJoinLivesPaid(settings.EventStartTimeUtc);
        const int minutes = GrantedUnlimitedLivesForFirstStageDurationInMinutes();
        Log::Info("{} Granting unlimited lives for {} minutes on join.", LogTag, minutes);
        ClassicRaceServices::Resources()->GrantRewards(RewardType::UnlimitedLives, minutes, JoinLivesSource,
                                                       ResourceFlowReason::Other, {}, true);
        // The grant is in minutes and this timer is lowered in seconds: 30 minutes take off 1800.
        HomePending::PendingLivesTimer -= minutes * 60;
        if (IPlayfabManager* backend = ClassicRaceServices::Backend(); backend && backend->Inventory())
            backend->Inventory()->DebouncedSendInventoryChanges();
    }

    // Asked while PreviousEntryState still describes the race before this one. Two entries in one
    // window raise EventEntriesCount twice and EventsPlayedCount once.
    const bool otherEvent = !HasAlreadyParticipatedInThisEvent(settings.WeekInYearIndex, settings.EventInWeekIndex,
                                                               settings.EventStartTimeUtc);
    ++state->EventEntriesCount;
    if (otherEvent) ++state->EventsPlayedCount;
    state->EnrollmentDate = ClassicRaceServices::Clock()->UtcNow().ToBinary();
    state->DebugOffsetMinutes = 0;
    state->IsParticipatingInRace = true;
    HasOnboardingPopupBeenShown = false;

    // Uses the enrollment date stored just above, so it cannot move before it. The participant
    // lists are filled after the bots are set up.
    InitializeBots(state->EnrollmentDate, socialEventData);
    ClassicRaceEntry& entry = *state->CurrentEntryState;
    CreateParticipantsAndSortedParticipantsLists(GetPlayerAndBotsWithCurrentScores(socialEventData.PlayersData),
                                                 entry.Participants, entry.SortedParticipants);
    SaveState();
    TrackStarted();
    // Lowered before the screens and the checkpoint, so that whatever they call finds the manager
    // idle.
    _isSyncing = false;
    Log::Info("{}Joined event \"Race\".", LogTag);

    if (ClassicRaceServices::Screens()) {
        UpdateAndDisplayProgression();
        if (const Ref<UIClassicRaceButton> button = ClassicRaceServices::Button()) {
            if (button->IsActiveAndEnabled())
                button->UpdateStateAndDisplayWithAnimation(*this, {});
            else
                button->UpdateStateAndDisplay(*this);
        }
    }
    if (PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::JoinedEvent);
}

// Ends the entry in memory, saves it and only then hands over the end record. The callbacks run
// before the method returns.
void ClassicRaceManager::Leave(const Action& onSuccess, const Action& onFailure) {
    if (!IsParticipating()) {
        Log::Warning("{}Tried to leave event \"Race\", but is already not participating.", LogTag);
        if (onFailure) onFailure();
        return;
    }
    // Both the end state and the end record read the current entry, so they are taken before it is
    // replaced below.
    const ClassicRacePreviousEntryData ended = state->CurrentEntryState->GetEndState();
    const std::optional<Json> record = TrackEnded();
    _isSyncing = true;
    SocialEvents()->CleanSocialEventData(state->CurrentEntryState->Data.PlayFabEventId);
    _lastSyncTime = ClassicRaceServices::Clock()->UtcNow();
    _isSyncing = false;
    HasOnboardingPopupBeenShown = false;
    state->CurrentEntryState = std::make_shared<ClassicRaceEntry>();
    // Becomes what the next join reads for the stage, the difficulty and the index within the
    // window.
    state->PreviousEntryState = ended;
    state->IsParticipatingInRace = false;
    SaveState();
    // The record goes with the state that has left the entry, in one write, so that a start after a kill either
    // leaves the entry again or sends the record kept.
    if (record) SendEndRecords({*record});
    Log::Info("{}Left event \"Race\".", LogTag);
    if (onSuccess) onSuccess();
}

Task<bool> ClassicRaceManager::LeaveAsync() {
    bool left = false;
    if (const Ref<ClassicRaceManager> manager = Instance()) manager->Leave([&left] { left = true; });
    co_return left;
}

void ClassicRaceManager::TrackStarted() const {
    EventStartAnalyticsData data;
    data.EventName = EventName;
    data.EventID = EventId();
    data.IsAutoStart = false;
    data.Difficulty = CurrentEntryDifficultyIndex() + 1;
    data.Stage = CurrentEntryStageIndex() + 1;
    data.EventCount = EventsPlayedCount();
    // The gap since the last level played in a race is given in hours to two decimals: 2.346 hours
    // become 234.6, round to 235 and go out as 2.35. Without an earlier level the field keeps its
    // default.
    if (const std::optional<DateTime> last = SavedState().LastAttemptTime) {
        const double hours = (ClassicRaceServices::Clock()->UtcNow() - *last).TotalHours();
        data.HoursGap = float(std::nearbyint(hours * 100) / 100);
    }
    // The record reaches the disk with the join in one write, and only then goes: a kill before the write leaves the
    // race unjoined, and one after it leaves the record to go again under the same id, after the end of the entry
    // before it.
    const Json record = data.Parameters();
    // When the record is not kept for sending, it goes straight to the analytics instead.
    if (!EndRecordsKeptIn<ClassicRaceEventState>::KeepStartAndSend(ClassicRaceServices::Save(), record, "Race start"))
        Analytics::CustomEvent(data.AnalyticEventName(), record);
}

// Returns the record for the caller to send, or nothing when a kept entry holds the end data;
// Leave then sends no record.
std::optional<Json> ClassicRaceManager::TrackEnded() const {
    const EventEndAnalyticsData data = EndData();
    if (KeptEntry* const held = EndReportsHeldWith()) {
        held->Hold(data);
        return std::nullopt;
    }
    return data.Parameters();
}

EventEndAnalyticsData ClassicRaceManager::EndData(std::optional<std::vector<int>> botsScore) const {
    EventEndAnalyticsData data;
    data.EventName = EventName;
    data.EventID = EventId();
    data.IsAutoStart = false;
    data.EventCount = EventsPlayedCount();
    data.LeaderboardPlace = CurrentEntryPlayerPosition() + 1;
    data.PlayersScore = CurrentEntryPlayerScore();
    data.BotsScore = botsScore ? std::move(*botsScore) : GetCurrentBotsArrayScore();
    const ClassicRaceEndStates end = CurrentEntryEndState();
    // A won stage counts as passed: stage index 2 of 5 gives 3 / 5 = 0.6 when won and 2 / 5 = 0.4
    // when lost.
    const int reached = CurrentEntryStageIndex() + (end == ClassicRaceEndStates::Won ? 1 : 0);
    data.EventSoloProgression = float(reached) / float(MaxStage());
    data.Difficulty = CurrentEntryDifficultyIndex() + 1;
    data.Stage = CurrentEntryStageIndex() + 1;
    if (end == ClassicRaceEndStates::Won || end == ClassicRaceEndStates::Lost ||
        end == ClassicRaceEndStates::CompletedAllStages) {
        // All the rewards of the place travel in one group, so RewardsCollected is 1 for a claimed
        // chest and 0 otherwise.
        auto granted = std::make_shared<MenuClosedAnalyticsExtendedGrantedReward>(GetRewardsForCurrentEntry());
        granted->Claimed = CurrentEntryIsRewardClaimed();
        data.RewardsGranted.push_back(granted);
        data.RewardsCollected = granted->Claimed ? int(data.RewardsGranted.size()) : 0;
    }
    return data;
}

void ClassicRaceManager::SendEndRecords(const std::vector<Json>& records) const {
    // A kill before the write ends the entry again at the next start; one after it leaves the records to go again
    // under the same ids, which the collector counts once.
    if (!EndRecordsKeptIn<ClassicRaceEventState>::KeepAndSend(ClassicRaceServices::Save(), records, "Race end"))
        for (const Json& record : records)
            Analytics::CustomEvent(EventEndAnalyticsData().AnalyticEventName(), record);
}

// Level outcomes ----------------------------------------------------------------------------------------------------

void ClassicRaceManager::OnLevelWon(const Action& onSuccess, const Action& onFailure) {
    OnLevelWonIncreasePoints(1, onSuccess, onFailure);
}

void ClassicRaceManager::OnLevelWonIncreasePoints(int pointsToGrant, const Action& onSuccess, const Action& onFailure) {
    OnLevelOutcome(pointsToGrant, Won, onSuccess, onFailure);
}

// A lost or quit level earns 0 points but still runs the score update in a running race, so the
// opponents can move on.
void ClassicRaceManager::OnLevelLost(const Action& onSuccess, const Action& onFailure) {
    OnLevelOutcome(0, Lost, onSuccess, onFailure);
}

void ClassicRaceManager::OnLevelQuit(const Action& onSuccess, const Action& onFailure) {
    OnLevelOutcome(0, Quit, onSuccess, onFailure);
}

void ClassicRaceManager::OnLevelOutcome(int points, int outcome, const Action& onSuccess, const Action& onFailure) {
    // A level counts into the race as the latest copy holds it.
    FollowADownloadedCopy();
    // Leaves without calling either callback, so a caller may not rely on one of them to go on.
    if (!_isInitialized || !_isEventAvailable || !IsParticipating()) return;
    const bool won = outcome == Won;
    // Taken before the scores change, so that ContinueAfterLevel can see the moment the reward
    // becomes available.
    const bool rewardWasAvailable = CurrentEntryIsRewardAvailable();
    if (CurrentEntryIsFinished()) {
        if (won)
            Log::Info("{}Player won level. Event \"Race\" with PlayFab key \"{}\" is finished.", LogTag,
                      configParameters.playfab_key);
        ClassicRaceEntry& entry = *state->CurrentEntryState;
        // With the flag set, this level leaves the counters since the end alone.
        // ContinueAfterLevel clears the flag, so it excuses one level.
        if (!shouldCompensateForTimingOutInLevel) {
            ++entry.LevelsPlayedSinceEventEndedCount;
            if (entry.HasProgressionScreenBeenShownSinceEventEnded)
                ++entry.LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount;
            if (!rewardWasAvailable) ++entry.LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount;
        }
        // The level is told as earning nothing: it came after the end, and the race is over.
        return ContinueAfterLevel(rewardWasAvailable, won, 0, onSuccess);
    }
    if (outcome == Won)
        Log::Info("{}Player won level. Increasing score by {} points.", LogTag, points);
    else
        Log::Info("{}Player {} level. Updating opponent scores.", LogTag, outcome == Lost ? "lost" : "quit");
    // DoUpdateScores runs one of the two before it returns, and both go through
    // ContinueAfterLevel, so a failed read from the backend still counts the level.
    DoUpdateScores(
        points, [=, this] { ContinueAfterLevel(rewardWasAvailable, won, points, onSuccess); },
        [=, this] { ContinueAfterLevel(rewardWasAvailable, won, points, onFailure); });
}

// Counts the levels since the reward last became available. The level that makes it available
// leaves the count at 0 and the next makes it 1; if the reward is lost and won back, the count is
// raised first and then put back to 0.
void ClassicRaceManager::ContinueAfterLevel(bool rewardWasAvailable, bool won, int points, const Action& callback) {
    ClassicRaceEntry& entry = *state->CurrentEntryState;
    const bool rewardIsAvailable = CurrentEntryIsRewardAvailable();
    if (entry.HasRewardEverBeenAvailable)
        ++entry.LevelsPlayedSinceLastTimeRewardBecameAvailableCount;
    else if (rewardIsAvailable)
        entry.HasRewardEverBeenAvailable = true;
    if (rewardIsAvailable && !rewardWasAvailable) entry.LevelsPlayedSinceLastTimeRewardBecameAvailableCount = 0;
    // TrackStarted of a later race measures its gap from here.
    SavedState().LastAttemptTime = ClassicRaceServices::Clock()->UtcNow();
    shouldCompensateForTimingOutInLevel = false;
    SaveState();
    TrackProgress(won, won ? points : 0);
    if (callback) callback();
}

// Sends the player's new total, not the step: a score of 3 with 1 point goes out as 4. Then the
// event is read back for the opponents' scores, and the lists, the check for a win or loss and the
// save follow in that order.
void ClassicRaceManager::DoUpdateScores(int pointsToGrant, const Action& onSuccess, const Action& onFailure) {
    if (_isSyncing)
        Log::Warning("{}Attempting to update scores while manager is syncing with backend. This might cause problems.",
                     LogTag);
    _isSyncing = true;
    const std::string id = state->CurrentEntryState->Data.PlayFabEventId;
    const int score = CurrentEntryPlayerScore() + pointsToGrant;
    const Ref<IPlayfabSocialEvents> events = SocialEvents();
    events->UpdateSocialEventScore(id, score);
    _lastSyncTime = ClassicRaceServices::Clock()->UtcNow();
    Log::Info("{}Updated scores. Player's score is now {}. Retrieving event data.", LogTag, score);
    const std::shared_ptr<SocialEventData> data = events->GetSocialEventData(id);
    if (data && !data->PlayersData.empty()) {
        _lastSyncTime = ClassicRaceServices::Clock()->UtcNow();
        Log::Info("{}Retrieved event data after updating scores.", LogTag);
        UpdateParticipantsLists(GetPlayerAndBotsWithCurrentScores(data->PlayersData));
        // Comes after the new lists and before the save, so that the end of the race is stored
        // with the scores that caused it.
        CheckIfPlayerWonOrLost(false);
        SaveState();
        // Lowered before the callback, which may start new work on the manager.
        _isSyncing = false;
        if (onSuccess) onSuccess();
        return;
    }
    _lastSyncTime = ClassicRaceServices::ServerTime();
    Log::Error("{}Could not retrieve event data after updating scores. Manually updating local Player's score to  {} "
               "in local data, but it could be un-synchronized.",
               LogTag, score);
    // Without an answer the records are rebuilt from the entry itself: the opponents keep their
    // last known scores and the player gets the new total. They then take the same path as fetched
    // ones, so the race can still end on this level.
    SocialEventPlayers records;
    for (const MetaEventParticipant& participant : state->CurrentEntryState->Participants) {
        auto record = std::make_shared<SocialEventPlayersData>();
        record->id = participant.Id;
        record->Nickname = participant.Nickname;
        record->AvatarPicture = participant.AvatarPicture;
        record->AvatarFrame = participant.AvatarFrame;
        record->Score = IsLocalPlayer(participant.Id) ? score : participant.Score;
        records.push_back(record);
    }
    UpdateParticipantsLists(records);
    CheckIfPlayerWonOrLost(false);
    SaveState();
    _isSyncing = false;
    if (onFailure) onFailure();
}

// Refreshes the scores of a running race when the player comes back after a while. It does nothing
// once the entry is finished, during another sync or without a backend.
void ClassicRaceManager::OnFocus(bool focused) {
    if (!focused || !_isInitialized || !IsParticipating() || CurrentEntryIsFinished() || _isSyncing ||
        !ClassicRaceServices::Backend())
        return;
    const DateTime now = ClassicRaceServices::ServerTime();
    // Last synced at 10:00, a return at 10:59 does nothing and one at 11:00 reads the event again.
    if (now < _lastSyncTime + TimeSpan::FromHours(1)) return;
    const std::string id = state->CurrentEntryState->Data.PlayFabEventId;
    Log::Info("{}Application regained focus more than 1 hour after the last time {} update event data from server. "
              "Retrieving event data.",
              LogTag, KeyedName(id));
    _isSyncing = true;
    const std::shared_ptr<SocialEventData> data = SocialEvents()->GetSocialEventData(id);
    // Stamped even when the read brings nothing, so after a failed refresh a return to the game
    // tries again only an hour later.
    _lastSyncTime = ClassicRaceServices::ServerTime();
    _isSyncing = false;
    if (!data || data->PlayersData.empty())
        return Log::Error("{}Could not retrieve event data after application regaining focus.", LogTag);
    Log::Info("{}Retrieved event data after application regaining focus. Updating all participants' scores.", LogTag);
    UpdateParticipantsLists(GetPlayerAndBotsWithCurrentScores(data->PlayersData));
    CheckIfPlayerWonOrLost(false);
    SaveState();
}

void ClassicRaceManager::TrackProgress(bool wonLastLevel, int pointsEarned) const {
    struct ClassicRaceProgressAnalyticsData : EventProgressAnalyticsData {
        Json ToDictionary() const override {
            Json fields = EventProgressAnalyticsData::ToDictionary();
            fields.Set("level_status", LevelStatus);
            return fields;
        }
        std::string LevelStatus;
    } data;
    data.EventName = EventName;
    data.EventID = EventId();
    data.IsAutoStart = false;
    data.LeaderboardPlace = CurrentEntryPlayerPosition() + 1;
    data.PointsEarned = pointsEarned;
    data.PlayersScore = CurrentEntryPlayerScore();
    data.BotsScore = GetCurrentBotsArrayScore();
    data.Stage = CurrentEntryStageIndex() + 1;
    data.Difficulty = CurrentEntryDifficultyIndex() + 1;
    data.EventCount = EventsPlayedCount();
    // A lost and a quit level both go out as failed; the bool does not tell them apart.
    data.LevelStatus = wonLastLevel ? "completed" : "failed";
    // While the race's start waits for a write that holds it, the progress is kept behind it and goes after it once a
    // write holds both: sent now, it would reach the collector ahead of the start.
    if (!EndRecordsKeptIn<ClassicRaceEventState>::KeepBehindTheHeld(ClassicRaceServices::Save(), data.Parameters(),
                                                                   data.AnalyticEventName(), "Race progress"))
        data.Track();
}

} // namespace pitfold
