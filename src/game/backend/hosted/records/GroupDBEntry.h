#pragma once

#include "platform/hosted/HostedModels.h"

namespace pitfold {

enum class GroupRole { None, Member, CoLeader, Admin };
ENUM_NAMES(GroupRole, None, Member, CoLeader, Admin)

/// Why the player's team changed.
enum class SetTeamDataMode { SetCurrent, JoinTeam, LeaveTeam };
ENUM_NAMES(SetTeamDataMode, SetCurrent, JoinTeam, LeaveTeam)

struct MemberDto {
    std::string Id;
    int64_t JoinedAt = 0;
    int Score = 0;
    GroupRole Role = GroupRole::None;

    void Describe(Fields& fields);
};

/// A team, as the backend describes it.
struct GroupDBEntry {
    /// Of the record; the team itself is known by `groupId`.
    std::string id;
    std::string groupId;
    std::string groupName;
    std::string groupDescription;
    std::string logoId;
    std::string country;
    bool isClosed = false;
    int requiredLevel = 0;
    int memberCount = 0;
    int score = 0;
    OrderedMap<std::string, int> membersScore;
    std::vector<MemberDto> members;
    std::string season;
    /// A failure that the backend reported inside a successful answer.
    std::optional<HostedError> error;
    int ExperimentStatus = 0;

    void Describe(Fields& fields);
};

struct JoinTeamResult {
    /// 0 when the player has joined.
    int result = 0;

    void Describe(Fields& fields);
};

} // namespace pitfold
