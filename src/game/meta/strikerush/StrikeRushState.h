#pragma once

#include "core/data/ValueBounds.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/meta/strikerush/StrikeRushSavedModels.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// The checkpoints past the starter that were paid in one window, by their ids: a rush of that window joined again,
/// after one that paid them was let go, or on another device, pays none of them a second time.
struct StrikeRushCheckpointsPaid {
    DateTime WindowStart;
    std::vector<int> Ids;

    void Describe(Fields& fields);
    bool operator==(const StrikeRushCheckpointsPaid&) const = default;
};

/// The checkpoints paid, window by window, kept as `PaidWindows` keeps the starters' windows: in order, once each, the
/// latest `PaidWindows::Kept` windows.
namespace PaidCheckpoints {

/// The most ids kept for one window: more checkpoints than a rush is ever given. The services refuse a longer list, so
/// a damaged copy read as it stood would keep every later upload out.
inline constexpr size_t IdsKept = 64;

bool Has(const std::vector<StrikeRushCheckpointsPaid>& paid, DateTime windowStart, int id);
void Add(std::vector<StrikeRushCheckpointsPaid>& paid, DateTime windowStart, int id);
/// Puts a list read from a file or a download in order, each window once with the ids of all its entries, and keeps
/// the latest windows, each with its `IdsKept` lowest ids.
void Keep(std::vector<StrikeRushCheckpointsPaid>& paid);

} // namespace PaidCheckpoints

/// What the backend keeps of a strike rush: the progress and the flags, not the rules, which the configuration gives
/// again. The view flags travel as 0 and 1, and only 1 reads as true.
struct StrikeRushBackendSnapshot {
    DateTime StartDate;
    DateTime EndDate;
    int64_t EnrollmentDate = 0;
    bool IsEnrolled = false;
    int Points = 0;
    int MultiplierIndex = 0;
    int PlayerLevelWhenEnroll = 0;
    int CurrentDifficultyBotTier = 0;
    bool LeaderboardRewardsClaimed = false;
    std::vector<int> SoloMilestoneStates;
    int CurrentProgress = 0;
    int HasFirstEnrolled = 0;
    int LatestMultiplierSeenOnOnboarding = -1;
    int HasSeenResetMultiplier = 0;
    int HasSeenBadgeAfterFinishedEvent = 0;
    int HasSeenInfoScreenAsFtue = 0;
    int EventsPlayedCount = 0;
    int HasSeenPopupOnboarding = 0;
    int HasSeenOnboardingWhenCantEnroll = 0;
    int HasSeenScreenAfterEventFinished = 0;
    int HasSeenScreenAfterFirstWin = 0;
    int HasSeenFirstPositionTooltip = 0;
    /// The windows whose starter has been paid, so that another device, or a new install, pays none of them again.
    /// Snapshots of earlier builds have none, and earlier builds pass over the member.
    std::vector<DateTime> StartersPaid;
    /// The same for the checkpoints past the starter; none in snapshots of earlier builds.
    std::vector<StrikeRushCheckpointsPaid> CheckpointsPaid;
    /// The same for the place on the board; none in snapshots of earlier builds.
    std::vector<DateTime> PlacesPaid;
    /// The rush's end record has gone, or is kept to go, from the device that uploaded it.
    bool HasReportedEnd = false;
    /// The joins whose end record went from that device or one whose copy it took (`StrikeRushState::EndsSent`).
    /// None in snapshots of earlier builds, which say nothing of the joins the other device ended.
    std::optional<std::vector<int64_t>> EndsSent;
    /// The join from which `EndsSent` is complete (`StrikeRushState::EndsSentFrom`). Without it the list tells only
    /// which joins ended there, not which never did.
    std::optional<int64_t> EndsSentFrom;

    void Describe(Fields& fields);
};

/// What a copy tells of the joins whose end went from its device.
struct StrikeRushEndsThere {
    std::optional<std::vector<int64_t>> Joins;
    std::optional<int64_t> From;

    /// The copy names the rush's join among those that ended there.
    bool Ended(const StrikeRushModel& rush) const;
    /// The rush's join is in the range that the copy's list covers, and not in it: its end never went there, so that
    /// device never held it. A join before the range is not known either way.
    bool NeverEnded(const StrikeRushModel& rush) const;
};

/// What a join replaced: the rush that a start past its window ended and kept, with its held end record. A clock that
/// had run ahead may join a window that has not begun on the right clock; a start on the right clock, inside the kept
/// rush's window or past it, lets such a join go, its starter, checkpoints and place paid marked for their window,
/// and the kept rush comes back, or ends as its window ended.
struct StrikeRushBeforeJoin {
    std::optional<KeptEntry> EndedAhead;
    std::shared_ptr<StrikeRushModel> RushEndedAhead;

    void Describe(Fields& fields);
};

/// The strike rush event that the player is in, what its screens showed last, and the flags that outlive an event.
class StrikeRushState : public IGameState, public ISnapshotGameState, public IGameStateSerializationListener {
public:
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    /// Keeps only the latest `PaidWindows::Kept` of `StartersPaid`, `CheckpointsPaid` and `PlacesPaid` from a file or a
    /// download, as play does.
    void OnAfterDeserialize() override;
    std::string_view ServerStateKey() const override { return "StrikeRush"; }
    std::string_view LegacyNamespace() const override { return "Pitfold.Game.LocalSave.States.Meta"; }

    /// Null without an event, unless windows were paid: those go up with an empty one.
    std::optional<Json> CreateServerSnapshot() override;
    /// Never throws: a snapshot that cannot be applied is logged.
    void ProcessServerSnapshot(const std::string& json) override;
    /// The same with the copy that the player chose over this device's progress: the windows paid are the copy's
    /// alone, since what this device paid went with the rest of its progress, and no rush kept here comes back over
    /// the copy's. A copy from a build that kept no such list leaves this device's as it was.
    void TakeServerSnapshotWhole(const std::string& json) override;
    /// The windows paid are the copy's alone, as above; the rushes kept here stay as in an ordinary exchange.
    void TakeServerSnapshotOverWhatWasSent(const std::string& json) override;
    std::optional<StrikeRushBackendSnapshot> BuildBackendSnapshot() const;
    static std::vector<int> BuildSoloMilestoneStates(const StrikeRushSoloMilestones& milestones);
    /// Applies a downloaded snapshot with the configuration of now. The windows whose starter was paid are those the
    /// device knows and those the snapshot brings, the latest `PaidWindows::Kept` of them; the checkpoints and places
    /// paid alike. Of the same rush, what the device alone knows of its end stays: heard, counted and reported. A rush
    /// set aside here of the window that the snapshot brings is that window's rush no more: the same join further on
    /// here, or one joined here over a rush never joined there, stays in place of the snapshot's; otherwise what it
    /// paid is marked for its window, and another join has its end sent once. `whole` is the copy that the player
    /// chose over this device's progress (`TakeServerSnapshotWhole`), which comes down as it stands.
    void ApplySnapshot(const StrikeRushBackendSnapshot& snapshot, const StrikeRushConfigObject& config,
                       bool whole = false);
    /// Marks the starter, the checkpoints past it and the place that `rush` paid for its window, which then pays none
    /// of them again.
    void MarkWhatItPaid(const StrikeRushModel& rush);
    /// Marks the state for the next upload, and asks the backend's inventory to send what is pending.
    static void SaveAndSyncWithBackend();

    std::shared_ptr<StrikeRushModel> CurrentStrikeRush = std::make_shared<StrikeRushModel>();
    std::shared_ptr<StrikeRushViewModelSavedModel> CurrentStrikeRushViewModelSaved;
    std::shared_ptr<StrikeRushBadgeViewModelSavedModel> BadgeViewModelSavedModel;
    StrikeRushStateFlags StateFlags;
    int EventsPlayedCount = 0;
    /// When the last event the player was in ended, on this device.
    std::optional<DateTime> EventEndTime;
    /// A joined rush that a start found over and replaced, as it stood then, with its end record held back: that
    /// start's clock may have run ahead of the player's, and the rush comes back if the clock is put right inside its
    /// window. An end found nearer the window than `KeptEntry::FoundOnAClockAhead` allows stands at the next set-up;
    /// one found further on stands at a later launch past the window off that clock (`KeptEntry::StandsAtASetUp`), or
    /// once a rush is joined since. Only a launch keeps a rush so: one found over while the game runs ends there.
    std::optional<KeptEntry> EndedAhead;
    std::shared_ptr<StrikeRushModel> RushEndedAhead;
    /// Kept from a join while the rush joined runs, only where the join holds a rush ended ahead.
    std::optional<StrikeRushBeforeJoin> BeforeJoin;
    /// Joined rushes that a clock set back more than a month before their window made way for, as they stood, nothing
    /// of their end sent, in the order of their windows: each comes back, to go on or to end, once the clock comes to
    /// its window and no rush in play holds the state. Kept on this device, as the rush ended ahead is.
    std::vector<std::shared_ptr<StrikeRushModel>> RushesSetAside;
    /// The most rushes set aside: past them, the earliest is let go with its end record.
    static constexpr size_t RushesSetAsideKept = 4;
    /// Joined rushes that a download took the place of, whose start went from this device and whose end nothing else
    /// will report: the next set-up sends the end record of each, once, and none of them comes back.
    std::vector<std::shared_ptr<StrikeRushModel>> RushesLetGo;
    /// The joins, by the moment of each, that this device let go with their end, the latest `JoinsLetGoKept`: a copy of
    /// one that another device still holds ends nowhere a second time, and does not come back over the rush here.
    std::vector<int64_t> JoinsLetGo;
    static constexpr size_t JoinsLetGoKept = 16;
    /// Notes `rush`, if joined, among `JoinsLetGo`, and among `EndsSent`: a join let go ends once, here or where it
    /// was played on.
    void NoteTheJoinLetGo(const StrikeRushModel& rush);
    /// The joins, by the moment of each, whose end record has gone or is kept to go, from this device or from one
    /// whose copy came down, the latest `EndsSentKept`. They go up with the state: a copy of a later window tells
    /// which rushes played here the other device ended, so that a rush it never held still ends once here, and one
    /// that it ended ends nowhere again.
    std::vector<int64_t> EndsSent;
    static constexpr size_t EndsSentKept = ValueBounds::MaxItemsOf("StrikeRush", "EndsSent");
    /// The join from which `EndsSent` names every end that went, in Unix seconds; 0 from the player's first join on.
    /// A file of an earlier build, which noted nothing, has none: the noting begins then, past every join this device
    /// knows. Past `EndsSentKept` the earliest joins go, and this moves up to the earliest kept; a copy taken moves it
    /// up to its own.
    std::optional<int64_t> EndsSentFrom;
    /// Sets `EndsSentFrom` where the noting has not begun.
    void BeginNotingTheEnds();
    /// Notes the end of `rush`, if joined, among `EndsSent`.
    void NoteTheEnd(const StrikeRushModel& rush);
    /// A rush whose end a start here found and kept, and that comes back, has ended nowhere yet.
    void ForgetTheEnd(const StrikeRushModel& rush);
    static bool Ended(const std::vector<int64_t>& ends, const StrikeRushModel& rush);
    /// The starts of the windows whose starter has been paid, as `PaidWindows` keeps them: a rush of such a window,
    /// joined again after a rush of it was let go, or on another device, pays no starter.
    std::vector<DateTime> StartersPaid;
    /// The checkpoints past the starter paid in each window, kept and sent alike: a rush joined on a clock ahead that
    /// paid some can be let go on the right clock, and its window's rush, when the real clock comes to it, pays them no
    /// second time.
    std::vector<StrikeRushCheckpointsPaid> CheckpointsPaid;
    /// The windows whose place on the board has been paid, kept and sent alike: a rush joined on a clock ahead whose
    /// place was paid there can be let go on the right clock, and its window's rush pays no place a second time.
    std::vector<DateTime> PlacesPaid;
    /// The one window that earlier builds kept on the device alone; read into `StartersPaid` at the next start.
    std::optional<DateTime> StarterPaidFor;
    /// The events' end records, kept from the write of the mark that the end is reported until the collector has
    /// them.
    std::vector<KeptEndRecord> EndRecords;
    /// Set by the first set-up of the rush on this state as it was loaded. The later ones belong to the same run of the
    /// game, the scene built again after a level, and their clock says nothing new of the player's. Not saved.
    bool SetUpSinceLoaded = false;

private:
    void TakeServerSnapshot(const std::string& json, bool whole, bool copysMarks);
    /// Where the download takes the place of a rush joined here whose end has not gone: the same join further on here
    /// stays; one of another window is set aside as it stands, or let go with its end where it was joined over a kept
    /// rush.
    /// `endsThere` are the joins that the copy's device ended, where the copy says.
    void KeepTheRushPlayedHere(const std::shared_ptr<StrikeRushModel>& device, const StrikeRushEndsThere& endsThere);
    /// Rushes set aside or let go here that the copy's device has ended have had their one end: they go without
    /// another, what they paid marked for their windows.
    void DropWhatEndedThere(const StrikeRushEndsThere& endsThere);
    /// Takes the ends that a copy names into `EndsSent`, which is then complete from the later of the two moments.
    void TakeTheEndsNoted(const StrikeRushBackendSnapshot& snapshot);
    /// Keeps the latest `EndsSentKept` joins, in order, each once.
    void KeepTheLatestEnds();
    /// Whether `rush` was over, on the clock, before the window of the copy's rush that takes its place: the other
    /// device's turn came after it, and it ended there.
    bool OverBeforeTheCopysWindow(const StrikeRushModel& rush) const;
    /// Where a rush set aside here is of the window of the rush just downloaded, one of the two stays.
    void TakeUpARushSetAsideOfTheSameWindow();
    /// Under a copy that the player chose over this device's progress, a rush that this device keeps to come back on
    /// the right clock is part of the progress left: it never comes back over the copy's. Each of them, and the rush
    /// `device` joined over a kept one, that is not the copy's own join has its end sent once.
    void LetGoTheRushesKeptHere(const std::shared_ptr<StrikeRushModel>& device, const StrikeRushEndsThere& endsThere);
};

} // namespace pitfold
