/*
 * Lists the JSON fields of a team, its members and the answer to a join, one list per type for
 * both directions.
 */
#include "game/backend/hosted/records/GroupDBEntry.h"

namespace pitfold {

void MemberDto::Describe(Fields& fields) {
    fields("Id", Id);
    fields("JoinedAt", JoinedAt);
    fields("Score", Score);
    fields("Role", Role);
}

void GroupDBEntry::Describe(Fields& fields) {
    fields("id", id);
    fields("groupId", groupId);
    fields("groupName", groupName);
    fields("groupDescription", groupDescription);
    fields("logoId", logoId);
    fields("country", country);
    fields("isClosed", isClosed);
    fields("requiredLevel", requiredLevel);
    fields("memberCount", memberCount);
    fields("score", score);
    fields("membersScore", membersScore);
    fields("members", members);
    fields("season", season);
    fields("error", error);
    // Unlike the team's other keys this one starts with a capital; the keys must match the
    // backend's letter for letter, whatever the members are called.
    fields("ExperimentStatus", ExperimentStatus);
}

void JoinTeamResult::Describe(Fields& fields) {
    fields("result", result);
}

} // namespace pitfold
