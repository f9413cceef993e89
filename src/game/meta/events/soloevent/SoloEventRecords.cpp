/*
 * Keeps the solo event's saved data: the entry in play, the screen's last view of it, and the home
 * button's last view. All three live in one SoloEventState record of the save, so writing one
 * creates or touches the record the others are read from. The entry is shared with the save by
 * pointer and writes itself back on every setter that changes something; the two snapshots are
 * plain copies, which reach the save only through their own Save. The screen's snapshot is filled
 * from an entry by Update and later held against one by Equals, which tells whether the entry has
 * moved on since.
 */
#include "game/meta/events/soloevent/SoloEventRecords.h"

#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {
namespace {

std::string Plain(const SerializableDateTime& date) {
    return date.Value().ToIso();
}

std::string Text(bool value) {
    return value ? "True" : "False";
}

// A date the snapshot never had counts as DateTime(), the value a new entry's times start with, so
// a missing date and an unset one compare equal.
DateTime ValueOf(const std::optional<SerializableDateTime>& date) {
    return date ? date->Value() : DateTime();
}

} // namespace

// The underscored keys are the ones loaded again, so renaming one would leave the value in
// existing saves unread and the member at its default.
void SoloEventLocalState::Describe(Fields& fields) {
    fields("_isParticipating", _isParticipating);
    fields("_weekIndex", _weekIndex);
    fields("_difficultyIndex", _difficultyIndex);
    fields("_startTimeUtc", _startTimeUtc);
    fields("_endTimeUtc", _endTimeUtc);
    fields("_disabledUntilUtc", _disabledUntilUtc);
    fields("_entryIndex", _entryIndex);
    fields("_joinTimeUtc", _joinTimeUtc);
    fields("_joinSessionIndex", _joinSessionIndex);
    fields("_localPlayerScore", _localPlayerScore);
    fields("_endState", _endState);
    fields("_endSessionIndex", _endSessionIndex);
    fields("_milestoneRewardsClaimed", _milestoneRewardsClaimed);
    fields("_gamesPlayedSinceRewardBecameAvailable", _gamesPlayedSinceRewardBecameAvailable);
    fields("_gamesPlayedSinceEventEnded", _gamesPlayedSinceEventEnded);
    fields("_gamesPlayedSinceEventEndedOrRewardCollected", _gamesPlayedSinceEventEndedOrRewardCollected);
    fields("_hasPlayerOpenedProgressionScreenSinceCollectingAllRewards",
           _hasPlayerOpenedProgressionScreenSinceCollectingAllRewards);

    // The mirrors: written for readers of the file, never read back.
    auto isParticipating = _isParticipating;
    // The mirrors are taken as local copies after the underscored fields, so they repeat the same
    // values. Dates go through Plain, which turns them into ISO text.
    auto weekIndex = _weekIndex;
    auto difficultyIndex = _difficultyIndex;
    auto startTime = Plain(_startTimeUtc);
    auto endTime = Plain(_endTimeUtc);
    auto entryIndex = _entryIndex;
    auto joinTime = Plain(_joinTimeUtc);
    auto disabledUntil = Plain(_disabledUntilUtc);
    auto joinSession = _joinSessionIndex;
    auto score = _localPlayerScore;
    auto endState = _endState;
    auto endSession = _endSessionIndex;
    auto claimed = _milestoneRewardsClaimed;
    auto sinceAvailable = _gamesPlayedSinceRewardBecameAvailable;
    auto sinceEnded = _gamesPlayedSinceEventEnded;
    auto sinceEndedOrCollected = _gamesPlayedSinceEventEndedOrRewardCollected;
    auto openedSinceCollecting = _hasPlayerOpenedProgressionScreenSinceCollectingAllRewards;
    fields("IsParticipating", isParticipating, Mark::WriteOnly);
    fields("WeekIndex", weekIndex, Mark::WriteOnly);
    fields("DifficultyIndex", difficultyIndex, Mark::WriteOnly);
    fields("StartTimeUtc", startTime, Mark::WriteOnly);
    fields("EndTimeUtc", endTime, Mark::WriteOnly);
    fields("EntryIndex", entryIndex, Mark::WriteOnly);
    fields("JoinTimeUtc", joinTime, Mark::WriteOnly);
    fields("DisabledUntilUtc", disabledUntil, Mark::WriteOnly);
    fields("JoinSessionIndex", joinSession, Mark::WriteOnly);
    fields("LocalPlayerScore", score, Mark::WriteOnly);
    fields("EndState", endState, Mark::WriteOnly);
    fields("EndSessionIndex", endSession, Mark::WriteOnly);
    fields("MilestoneRewardsClaimed", claimed, Mark::WriteOnly);
    fields("GamesPlayedSinceRewardBecameAvailable", sinceAvailable, Mark::WriteOnly);
    fields("GamesPlayedSinceEventEnded", sinceEnded, Mark::WriteOnly);
    fields("GamesPlayedSinceEventEndedOrRewardCollected", sinceEndedOrCollected, Mark::WriteOnly);
    fields("HasPlayerOpenedProgressionScreenSinceCollectingAllRewards", openedSinceCollecting, Mark::WriteOnly);
}

// Holds only the part of the entry that Update copies; a field added there belongs here and in
// Equals too, or it is lost on a reload or its changes go unnoticed.
void SoloEventScreenState::Describe(Fields& fields) {
    fields("IsParticipating", IsParticipating);
    fields("WeekIndex", WeekIndex);
    fields("DifficultyIndex", DifficultyIndex);
    fields("EndTimeUtc", EndTimeUtc);
    fields("EntryIndex", EntryIndex);
    fields("JoinTimeUtc", JoinTimeUtc);
    fields("JoinSessionIndex", JoinSessionIndex);
    fields("LocalPlayerScore", LocalPlayerScore);
    fields("EndState", EndState);
    fields("MilestoneRewardsClaimed", MilestoneRewardsClaimed);
    fields("GamesPlayedSinceRewardBecameAvailable", GamesPlayedSinceRewardBecameAvailable);
}

// IsInitialized is left out on purpose of the format: Load sets it, so it tells where the value
// came from and is no part of it.
void ButtonParticipatingState::Describe(Fields& fields) {
    fields("IsParticipating", IsParticipating);
    fields("EndTimeUtc", EndTimeUtc);
    fields("ConfigurationIndex", ConfigurationIndex);
    fields("MilestonesCount", MilestonesCount);
    fields("Score", Score);
    fields("LastMilestoneReachedIndex", LastMilestoneReachedIndex);
    fields("RewardsClaimedCount", RewardsClaimedCount);
}

// ---- The entry ------------------------------------------------------------------------------------------------------

std::shared_ptr<SoloEventLocalState> SoloEventLocalState::Load() {
    // The record can exist without an entry, as when only a snapshot was saved so far, hence the
    // second check on State. The pointer returned is the save's own, so a change through it is a
    // change to the saved entry.
    if (const auto saved = PfdSaveGame::TryGet<SoloEventState>(); saved && saved->State) return saved->State;
    return GetDefault();
}

std::shared_ptr<SoloEventLocalState> SoloEventLocalState::GetDefault() {
    // Built by make_shared so that Save can later find the owning pointer and attach this very
    // object.
    return std::make_shared<SoloEventLocalState>();
}

void SoloEventLocalState::Save() {
    // Without a save service the change stays in memory only, and the setter that called still
    // answers true.
    if (!SoloEventServices::Save()) return;
    // weak_from_this gives an empty pointer for an entry that no shared_ptr owns, where
    // shared_from_this would throw.
    std::shared_ptr<SoloEventLocalState> self = weak_from_this().lock();
    // An entry held by value is saved as a copy. The save then does not follow the original by
    // itself: each later Save puts a fresh copy in its place.
    if (!self) self = std::make_shared<SoloEventLocalState>(*this);
    // Whatever entry the record held before is replaced, so saving a second entry object makes
    // that one the current entry.
    PfdSaveGame::Get<SoloEventState>().State = std::move(self);
    PfdSaveGame::SetDirty<SoloEventState>();
}

namespace {

// Compares before it writes, so setting an equal value neither saves nor attaches a new entry to
// the save. On a new entry SetScore(0) answers false and leaves the save alone; SetScore(5)
// stores, saves and answers true; a second SetScore(5) answers false.
template <typename T>
bool Change(SoloEventLocalState& state, T& member, T value) {
    if (member == value) return false;
    member = std::move(value);
    state.Save();
    return true;
}

// Change for times: it compares the moments inside the wrappers and writes through SetValue.
bool ChangeTime(SoloEventLocalState& state, SerializableDateTime& member, DateTime value) {
    if (member.Value() == value) return false;
    member.SetValue(value);
    state.Save();
    return true;
}

} // namespace

// This and the setters below save one by one. A caller that sets several in a row passes through
// saved states in which only some are new, so the order of its calls matters.
bool SoloEventLocalState::SetIsParticipating(bool value) {
    return Change(*this, _isParticipating, value);
}
bool SoloEventLocalState::SetWeekIndex(int value) {
    return Change(*this, _weekIndex, value);
}
bool SoloEventLocalState::SetDifficultyIndex(int value) {
    return Change(*this, _difficultyIndex, value);
}
bool SoloEventLocalState::SetStartTimeUtc(DateTime value) {
    return ChangeTime(*this, _startTimeUtc, value);
}
bool SoloEventLocalState::SetEndTimeUtc(DateTime value) {
    return ChangeTime(*this, _endTimeUtc, value);
}
bool SoloEventLocalState::SetDisabledUntilUtc(DateTime value) {
    return ChangeTime(*this, _disabledUntilUtc, value);
}
bool SoloEventLocalState::SetEntryIndex(int value) {
    return Change(*this, _entryIndex, value);
}
bool SoloEventLocalState::SetJoinTimeUtc(DateTime value) {
    return ChangeTime(*this, _joinTimeUtc, value);
}
bool SoloEventLocalState::SetJoinSessionIndex(int value) {
    return Change(*this, _joinSessionIndex, value);
}
// No range is checked: a lower or negative score is stored as given, so limits are the caller's
// business.
bool SoloEventLocalState::SetScore(int value) {
    return Change(*this, _localPlayerScore, value);
}
bool SoloEventLocalState::SetEndState(SoloEventEndStates value) {
    return Change(*this, _endState, value);
}
bool SoloEventLocalState::SetEndSessionIndex(int value) {
    return Change(*this, _endSessionIndex, value);
}
bool SoloEventLocalState::SetMilestoneRewardsClaimed(int value) {
    return Change(*this, _milestoneRewardsClaimed, value);
}
bool SoloEventLocalState::SetGamesPlayedSinceRewardBecameAvailable(int value) {
    return Change(*this, _gamesPlayedSinceRewardBecameAvailable, value);
}
bool SoloEventLocalState::SetGamesPlayedSinceEventEnded(int value) {
    return Change(*this, _gamesPlayedSinceEventEnded, value);
}
bool SoloEventLocalState::SetGamesPlayedSinceEventEndedOrRewardCollected(int value) {
    return Change(*this, _gamesPlayedSinceEventEndedOrRewardCollected, value);
}
bool SoloEventLocalState::SetHasPlayerOpenedProgressionScreenSinceCollectingAllRewards(bool value) {
    return Change(*this, _hasPlayerOpenedProgressionScreenSinceCollectingAllRewards, value);
}

// The members are listed by hand, so a new one has to be added here or two entries that differ in
// it count as equal.
bool SoloEventLocalState::Equals(const SoloEventLocalState& other) const {
    return _isParticipating == other._isParticipating && _weekIndex == other._weekIndex &&
           _difficultyIndex == other._difficultyIndex && _startTimeUtc.Value() == other._startTimeUtc.Value() &&
           _endTimeUtc.Value() == other._endTimeUtc.Value() && _entryIndex == other._entryIndex &&
           _joinTimeUtc.Value() == other._joinTimeUtc.Value() && _joinSessionIndex == other._joinSessionIndex &&
           _localPlayerScore == other._localPlayerScore && _endState == other._endState &&
           _endSessionIndex == other._endSessionIndex && _milestoneRewardsClaimed == other._milestoneRewardsClaimed &&
           _gamesPlayedSinceRewardBecameAvailable == other._gamesPlayedSinceRewardBecameAvailable &&
           _gamesPlayedSinceEventEnded == other._gamesPlayedSinceEventEnded &&
           _gamesPlayedSinceEventEndedOrRewardCollected == other._gamesPlayedSinceEventEndedOrRewardCollected &&
           _hasPlayerOpenedProgressionScreenSinceCollectingAllRewards ==
               other._hasPlayerOpenedProgressionScreenSinceCollectingAllRewards;
}

// The arguments fill the placeholders by position, so a line added to the text needs its argument
// at the same place. The start time, the disabled-until time and the count since the end or
// collection are not printed, so equal texts do not prove equal entries.
std::string SoloEventLocalState::ToStringFull() const {
    return fmt::format(
        "IsParticipating: {}\nWeekIndex: {}\nDifficultyIndex: {}\nEndTimeUtc: {}\nEntryIndex: {}\nJoinTimeUtc: {}\n"
        "JoinSessionIndex: {}\nLocalPlayerScore: {}\nEndState: {}\nEndSessionIndex: {}\nMilestoneRewardsClaimed: {}\n"
        "GamesPlayedSinceRewardBecameAvailable: {}\nGamesPlayedSinceEventEnded: {}\n"
        "HasPlayerOpenedProgressionScreenSinceCollectingAllRewards: {}",
        Text(_isParticipating), _weekIndex, _difficultyIndex, _endTimeUtc.Value().ToString(), _entryIndex,
        _joinTimeUtc.Value().ToString(), _joinSessionIndex, _localPlayerScore, EnumName(_endState), _endSessionIndex,
        _milestoneRewardsClaimed, _gamesPlayedSinceRewardBecameAvailable, _gamesPlayedSinceEventEnded,
        Text(_hasPlayerOpenedProgressionScreenSinceCollectingAllRewards));
}

// ---- The screen's snapshot ------------------------------------------------------------------------------------------

SoloEventScreenState SoloEventScreenState::Load() {
    // Returns a copy, so changing the result leaves the save as it was until Save is called.
    if (const auto saved = PfdSaveGame::TryGet<SoloEventState>()) return saved->ScreenState;
    return {};
}

void SoloEventScreenState::Save() const {
    if (!SoloEventServices::Save()) return;
    PfdSaveGame::Get<SoloEventState>().ScreenState = *this;
    PfdSaveGame::SetDirty<SoloEventState>();
}

SoloEventScreenState SoloEventScreenState::Create(const SoloEventLocalState& state) {
    SoloEventScreenState snapshot;
    snapshot.Update(state);
    return snapshot;
}

// Changes this snapshot in memory only; the caller has to call Save to keep it. Both dates hold a
// value afterwards, even when the entry's are unset.
void SoloEventScreenState::Update(const SoloEventLocalState& state) {
    IsParticipating = state._isParticipating;
    WeekIndex = state._weekIndex;
    DifficultyIndex = state._difficultyIndex;
    EndTimeUtc = SerializableDateTime(state._endTimeUtc.Value());
    EntryIndex = state._entryIndex;
    JoinTimeUtc = SerializableDateTime(state._joinTimeUtc.Value());
    JoinSessionIndex = state._joinSessionIndex;
    LocalPlayerScore = state._localPlayerScore;
    EndState = state._endState;
    MilestoneRewardsClaimed = state._milestoneRewardsClaimed;
    GamesPlayedSinceRewardBecameAvailable = state._gamesPlayedSinceRewardBecameAvailable;
}

// Compares the same eleven fields that Update copies, so it is true right after an Update and
// turns false once one of them changes. A change to the start time or the end session goes
// unnoticed. An empty snapshot differs even from a new entry: its difficulty and join session are
// 0, the entry's are -1.
bool SoloEventScreenState::Equals(const SoloEventLocalState& state) const {
    return IsParticipating == state._isParticipating && WeekIndex == state._weekIndex &&
           DifficultyIndex == state._difficultyIndex && ValueOf(EndTimeUtc) == state._endTimeUtc.Value() &&
           EntryIndex == state._entryIndex && ValueOf(JoinTimeUtc) == state._joinTimeUtc.Value() &&
           JoinSessionIndex == state._joinSessionIndex && LocalPlayerScore == state._localPlayerScore &&
           EndState == state._endState && MilestoneRewardsClaimed == state._milestoneRewardsClaimed &&
           GamesPlayedSinceRewardBecameAvailable == state._gamesPlayedSinceRewardBecameAvailable;
}

// ---- The home button's snapshot -------------------------------------------------------------------------------------

ButtonParticipatingState ButtonParticipatingState::Load() {
    // A missing save service and a missing record end the same way, in a default state whose
    // IsInitialized is false.
    const auto saved = SoloEventServices::Save() ? PfdSaveGame::TryGet<SoloEventState>() : nullptr;
    if (!saved) return {};
    ButtonParticipatingState state = saved->ButtonState;
    // Set on the copy, and true for any existing record, even one that was created by saving the
    // entry and whose button values are still the defaults.
    state.IsInitialized = true;
    return state;
}

// Replaces the stored snapshot as a whole, so a caller that fills only some fields resets the
// rest.
void ButtonParticipatingState::Save() const {
    if (!SoloEventServices::Save()) return;
    PfdSaveGame::Get<SoloEventState>().ButtonState = *this;
    PfdSaveGame::SetDirty<SoloEventState>();
}

bool ButtonParticipatingState::Exists() {
    // Answers for the shared record, not for the button: once an entry or a screen snapshot has
    // been saved, this is true as well.
    return SoloEventServices::Save() && PfdSaveGame::TryGet<SoloEventState>();
}

} // namespace pitfold
