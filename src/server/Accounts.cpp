/*
 * Keeps the players and their logins in the database, and throws a `Refusal` for what it turns
 * down. `IssueSecrets` stores the hashes of two fresh secrets; the `OwnerOf` functions hash what a
 * request presents and look up its player, whom `RequireSame` then compares with the id that the
 * request claims.
 */
#include "server/Accounts.h"

#include "core/io/Digest.h"
#include "core/text/Text.h"

namespace pitfold::server::Accounts {
namespace {

constexpr size_t PlayerIdBytes = 8;
constexpr int LoginsKept = 16;

// Two digits for each byte, so 16 in all, and in upper case only, the form that `Create` gives to
// the ids it draws.
bool IsPlayerId(std::string_view id) {
    return id.size() == PlayerIdBytes * 2 &&
           std::ranges::all_of(id, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

std::string OwnerOf(const Json& login) {
    // The row is null when no kept login has the hash, be the secret unknown or its login dropped
    // since.
    if (login.IsNull()) throw Refusal(Status::Unauthorized, "InvalidSessionTicket", "Log in first.");
    return login["player"].AsString();
}

} // namespace

std::string Create(Database& db, std::string_view origination, const std::string& wantedId) {
    if (!wantedId.empty() && !IsPlayerId(wantedId))
        throw Refusal(Status::BadRequest, "InvalidPlayerId", "That is not a player's id.");
    // Looked up before the insert, so that a taken id is answered with a conflict of its own.
    if (!wantedId.empty() && !db.Row("SELECT id FROM players WHERE id = ?", {wantedId}).IsNull())
        throw Refusal(Status::Conflict, "PlayerIdTaken", "Another account has that id.");
    std::string player = wantedId.empty() ? Text::ToUpper(Digest::RandomToken(PlayerIdBytes)) : wantedId;
    db.Run("INSERT INTO players (id, created, origination) VALUES (?, ?, ?)", {player, NowText(), origination});
    return player;
}

Json Get(Database& db, const std::string& player) {
    Json row = db.Row("SELECT * FROM players WHERE id = ?", {player});
    if (row.IsNull()) throw Refusal(Status::NotFound, "AccountNotFound", "There is no player " + player + ".");
    return row;
}

void MarkDeleted(Database& db, const std::string& player) {
    // `Get` throws for an unknown player, so nothing is written for one.
    if (!Get(db, player)["deletion_requested_at"].IsNull()) return;
    db.Run("UPDATE players SET deletion_requested_at = ? WHERE id = ?", {NowText(), player});
    db.Run("DELETE FROM profiles WHERE player = ?", {player});
}

LoginSecrets IssueSecrets(Database& db, const std::string& player) {
    LoginSecrets secrets{Digest::RandomToken(), Digest::RandomToken()};
    db.Run("INSERT INTO logins (player, ticket_hash, token_hash) VALUES (?, ?, ?)",
           {player, Digest::Sha256Hex(secrets.SessionTicket), Digest::Sha256Hex(secrets.EntityToken)});
    // Runs after the insert, so the new login is among those kept: a player's 17th login drops the
    // one with the lowest serial, and both its secrets stop working.
    db.Run("DELETE FROM logins WHERE player = ?1 AND serial NOT IN "
           "(SELECT serial FROM logins WHERE player = ?1 ORDER BY serial DESC LIMIT ?2)",
           {player, LoginsKept});
    return secrets;
}

std::string OwnerOfTicket(Database& db, const std::string& ticket) {
    return OwnerOf(db.Row("SELECT player FROM logins WHERE ticket_hash = ?", {Digest::Sha256Hex(ticket)}));
}

std::string OwnerOfEntityToken(Database& db, const std::string& token) {
    return OwnerOf(db.Row("SELECT player FROM logins WHERE token_hash = ?", {Digest::Sha256Hex(token)}));
}

void RequireSame(const std::string& owner, const std::string& claimed) {
    if (owner != claimed) throw Refusal(Status::Forbidden, "NotAuthenticated", "That login is another player's.");
}

std::string DeviceOfPlayer(Database& db, const std::string& player, const Json& device) {
    if (device.IsNull()) return {};
    if (!device.IsString() || device.AsString().empty() || device.AsString().size() > MaxShortTextBytes)
        throw Refusal::Invalid("The device must be named by a short text.");
    const bool known =
        !db.Row("SELECT 1 AS found FROM devices WHERE player = ? AND id = ?", {player, device.AsString()}).IsNull();
    // Refuses an unknown name only if the player has some device on record. With devices A and B,
    // a request naming C is refused; with none, C is returned as it came.
    if (!known && !db.Row("SELECT 1 AS found FROM devices WHERE player = ? LIMIT 1", {player}).IsNull())
        throw Refusal(Status::Forbidden, "InvalidParams", "The device is not one of the player's.");
    return device.AsString();
}

} // namespace pitfold::server::Accounts
