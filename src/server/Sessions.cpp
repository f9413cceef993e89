/*
 * Keeps one session per player as a pair of device and epoch in the player's row. A login raises
 * the epoch and records its device, and later requests must name both exactly as stored, so an
 * earlier session fails at its next request. Login itself checks only the ticket and the account,
 * because it is what makes a session current.
 */
#include "server/Sessions.h"

#include "core/text/Text.h"
#include "server/Accounts.h"
#include "server/Profiles.h"

namespace pitfold::server::Sessions {
namespace {

constexpr size_t MaxDescriptionLength = 128;

// Checks who is asking but not which session, so a device whose session was replaced can still log
// in again.
Json RequireCaller(Call& call) {
    const std::string player = Accounts::OwnerOfTicket(call.Db, call.Bearer());
    Accounts::RequireSame(player, RequiredText(call.Body, "UserId"));
    Json account = Accounts::Get(call.Db, player);
    if (!account["deletion_requested_at"].IsNull())
        throw Refusal(Status::Gone, "ACCOUNT_DELETED", "This account has been deleted.");
    return account;
}

/// What a device says about itself is only ever shown, so it is cut rather than refused.
std::string Description(const Json& text) {
    return Text::Truncate(text.StringOr(), MaxDescriptionLength);
}

Json DescribeAccount(Database& db, const std::string& player) {
    const Json profile = Profiles::Get(db, player);
    std::vector<Json> devices =
        db.Rows("SELECT id AS DeviceId, os AS DeviceOs, model AS DeviceModel, last_used AS LastUsed, "
                "game_version AS GameVersion, revision AS LastStateClientRevision "
                "FROM devices WHERE player = ? ORDER BY rowid",
                {player});
    return Json::Object({
        {"Name", profile["name"]},
        {"Coins", profile["coins"].IntOr(0)},
        {"Level", profile["score"].IntOr(0)},
        {"Devices", Json::Array(std::move(devices))},
    });
}

} // namespace

Json Login(Call& call) {
    const Json account = RequireCaller(call);
    const std::string& player = account["id"].AsString();
    const std::string device = RequiredText(call.Body, "DeviceId");
    const int64_t epoch = account["session_epoch"].AsInt64() + 1;

    // This is what ends the session before: if epoch 4 was stored, the row now holds 5, and a
    // request that still sends 4 is refused.
    call.Db.Run("UPDATE players SET session_epoch = ?, session_device = ? WHERE id = ?", {epoch, device, player});
    // For a known device the update leaves last_used and revision alone, so the answer shows those
    // of its earlier use.
    call.Db.Run("INSERT INTO devices (player, id, os, model, game_version, last_used) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                "ON CONFLICT DO UPDATE SET os = ?3, model = ?4, game_version = ?5",
                {player, device, Description(call.Body["DeviceOs"]), Description(call.Body["DeviceModel"]),
                 Description(call.Body["GameVersion"]), NowText()});
    return Json::Object({{"SessionEpoch", epoch}, {"UserMetaState", DescribeAccount(call.Db, player)}});
}

Json MarkAccountForDeletion(Call& call) {
    // The session is checked before anything is marked, so a replaced device cannot delete the
    // account.
    Accounts::MarkDeleted(call.Db, RequireCurrent(call)["id"].AsString());
    return Json::Object();
}

Json RequireCurrent(Call& call) {
    Json account = RequireCaller(call);
    const Json device = RequiredText(call.Body, "DeviceId");
    const Json epoch = RequiredInteger(call.Body, "SessionEpoch");
    // The epoch matters even on the same device, where a second login leaves the device id equal
    // and only the number differs.
    if (device == account["session_device"] && epoch == account["session_epoch"]) return account;

    throw Refusal(Status::Unauthorized, "DEVICE_SESSION_INVALIDATED", "A newer session has replaced this one.",
                  Json::Object({
                      {"UserId", account["id"]},
                      {"ExpectedDeviceId", account["session_device"]},
                      {"ExpectedEpoch", account["session_epoch"]},
                      {"ActualDeviceId", device},
                      {"ActualEpoch", epoch},
                  }));
}

} // namespace pitfold::server::Sessions
