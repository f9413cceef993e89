#include "server/Sinks.h"

#include "core/io/Digest.h"
#include "core/io/Files.h"

namespace pitfold::server::Sinks {
namespace {

constexpr int MaxRecordsKept = 500;
/// On a nearly full disk, what one request deletes of the records kept: the first record and those that follow it
/// within this many bytes.
constexpr int BytesGivenBackAtOnce = 2048;

Json Keep(Call& call, const char* sink, const std::string& authorization) {
    if (!Digest::SecureEquals(call.Authorization, authorization))
        throw Refusal(Status::Unauthorized, "NotAuthenticated", "The credentials are wrong.");

    // What the game sends here is the first to give way when the disk runs short, with what was kept of it: the
    // room that it leaves in the file takes the players' states, which come first. The oldest records go a few at a
    // time, since the journal holds every page that a change touches until it is folded in: all of them at once
    // would take more room there for a while than they ever give back.
    if (Files::RoomLeft(call.Db.Folder()) < Files::SpareRoomBytes) {
        call.Db.Run(
            "DELETE FROM telemetry WHERE serial IN (SELECT serial FROM (SELECT serial, bytes, "
            "sum(bytes) OVER (ORDER BY serial) AS total FROM telemetry WHERE sink = ?) WHERE total - bytes < ?)",
            {sink, BytesGivenBackAtOnce});
        return Json::Object();
    }
    const std::string body = call.Body.Dump();
    call.Db.Run("INSERT INTO telemetry (sink, received, bytes, body) VALUES (?, ?, ?, ?)",
                {sink, NowText(), body.size(), body});
    call.Db.Run("DELETE FROM telemetry WHERE serial IN (SELECT serial FROM "
                "(SELECT serial, sum(bytes) OVER newest AS total, count(*) OVER newest AS place "
                "FROM telemetry WHERE sink = ? WINDOW newest AS (ORDER BY serial DESC)) WHERE total > ? OR place > ?)",
                {sink, MaxBytesKept, MaxRecordsKept});
    return Json::Object();
}

} // namespace

Json Analytics(Call& call) {
    return Keep(call, "analytics", call.Keys.AnalyticsAuthorization);
}

Json Metrics(Call& call) {
    return Keep(call, "metrics", call.Keys.MetricsAuthorization);
}

Json Logs(Call& call) {
    return Keep(call, "logs", call.Keys.LogsAuthorization);
}

} // namespace pitfold::server::Sinks
