#pragma once

#include "server/Call.h"
#include "server/TeamRoster.h"

/// The team battle's standings at "/api/v1/team/{teamId}/TeamBattleData": one battle per team and weekly window,
/// against invented rival teams, with the player's items as their synced "TeamBattle" state counts them.
namespace pitfold::server::TeamBattles {

struct Reply {
    server::Status Status = server::Status::Ok;
    Json Body;
};

/// What one fetch asks. `caller` is whom the session ticket proved; `eventId` is empty for the running window.
struct Request {
    std::string Caller;
    std::string TeamId;
    std::string PlayerId;
    std::string EventId;
};

/// `remote` gives a remote value as the game receives it. Refusals are thrown; the battle's own answers (201 for
/// the team's first fetch, 404, 409, 410) are replies.
Reply Fetch(Database& db, const TeamLookup& teams, const std::function<Json(std::string_view key)>& remote,
            const Request& request);

} // namespace pitfold::server::TeamBattles
