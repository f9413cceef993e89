#pragma once

#include <string_view>

#include "core/data/Json.h"

namespace pitfold {

/// What an entry of an event has paid, kept over a download of another device's copy of the same entry: that copy may
/// have gone up before this device's last claims did, and taken as it stands it would offer them again. A claim of the
/// same entry only ever grows, so what either copy claimed stands.
namespace ClaimsKept {

/// How a claim of both copies is joined.
enum class Join {
    /// A count of the rewards paid in order: the higher.
    Highest,
    /// A flag: set in either.
    Either,
    /// A flag for each reward: set in either, the longer list's length.
    EachEither,
    /// The indices of the rewards paid: those of both, in order, once each.
    Union,
};

/// One claim of a state's entry: where it lies, and where the members that tell the entry apart lie. Paths are member
/// names joined by '/', from the state's record.
struct Claim {
    std::string_view State;
    std::string_view Entry[2];
    std::string_view Path;
    Join How;
};

inline constexpr Claim Claims[] = {
    // The cooking party's dishes, claimed in order.
    {"Solo", {"State/_startTimeUtc", "State/_entryIndex"}, "State/_milestoneRewardsClaimed", Join::Highest},
    // The flash duel's chests of the stages won.
    {"Flash",
     {"LocalState/CurrentEntryState/_data/StartTimeUtc", "LocalState/CurrentEntryState/_data/EntryIndex"},
     "LocalState/CurrentEntryState/StageRewardsClaimedIndices",
     Join::Union},
    // The solo race climb's checkpoints.
    {"RaceSolo",
     {"State/CurrentEntryState/_data/StartTimeUtc", "State/CurrentEntryState/_data/EntryIndex"},
     "State/CurrentEntryState/CheckpointRewardsClaimedIndices",
     Join::Union},
    // The Sub Race's chest.
    {"ClassicRace",
     {"State/CurrentEntryState/_data/StartTimeUtc", "State/CurrentEntryState/_data/EntryIndex"},
     "State/CurrentEntryState/IsRewardClaimed",
     Join::Either},
    // The treasure hunt ladder's steps, paid in order.
    {"Ladder", {"LadderEndDateTime", "NumberOfLaddersJoined"}, "LadderCurrentRewardIndex", Join::Highest},
    // The team event's rewards.
    {"TeamEvents", {"CurrentTeamEventStartTimestamp", "PlayerIsInTeamEvent"}, "RewardsClaimed", Join::EachEither},
    {"TeamEvents", {"CurrentTeamEventStartTimestamp", "PlayerIsInTeamEvent"}, "IndividualRewardsClaimed", Join::Either},
};

/// Raises in `downloaded` each claim of `state` to what `own` holds of it, where both hold the same entry. A member
/// missing or of another kind on either side is left as the download has it.
void KeepOwnClaims(std::string_view state, const Json& own, Json& downloaded);

} // namespace ClaimsKept
} // namespace pitfold
