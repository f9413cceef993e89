/*
 * Signs players in by a device, custom or platform credential, and links platform accounts to
 * players. Each login first settles its credential text, then takes one shared path that finds or
 * creates the player, records the visit, issues the secrets and describes the account. Login and
 * linking share the `credentials` table, which ties a kind and value to a player. The server runs
 * each handler inside a database transaction and turns a thrown `Refusal` into the answer.
 */
#include "server/HostedApi.h"

#include "core/io/Digest.h"
#include "server/Accounts.h"
#include "server/Profiles.h"

namespace pitfold::server::HostedApi {
namespace {

/// A credential's kind is its name in the account information.
constexpr const char* PlayGamesKind = "GooglePlayGamesPlayerId";
constexpr const char* DeletionKey = "DeletionRequestedAt";

/// There is no platform to ask, so the first code of a platform player fixes the secret that later ones must carry.
std::string RedeemAuthCode(Call& call) {
    const std::string code = RequiredText(call.Body, "ServerAuthCode");
    const size_t colon = code.find(':');
    const Refusal invalid(Status::Unauthorized, "InvalidAuthenticationProof", "The authorization code is not valid.");
    // Both sides of the first colon must hold text: "p1:abc" passes, while "p1", ":abc" and "p1:"
    // are refused. In "p1:a:b" the player is "p1".
    if (colon == code.npos || colon == 0 || colon + 1 == code.size()) throw invalid;

    std::string platformPlayer = code.substr(0, colon);
    // The hash covers the whole code, player included, so two players with the same secret still
    // store different hashes.
    const std::string hash = Digest::Sha256Hex(code);
    // Once "p1:abc" is stored, "p1:xyz" inserts nothing, and the comparison with the stored hash
    // refuses it. Reading the row back lets first and later codes take the same path.
    call.Db.Run("INSERT OR IGNORE INTO platform_secrets VALUES (?, ?)", {platformPlayer, hash});
    const Json known =
        call.Db.Row("SELECT secret_hash FROM platform_secrets WHERE platform_player = ?", {platformPlayer});
    if (!Digest::SecureEquals(known["secret_hash"].AsString(), hash)) throw invalid;
    return platformPlayer;
}

// Gives an empty string when nobody holds the credential; `Login` takes that as a new player.
std::string FindHolder(Database& db, const char* kind, const std::string& value) {
    return db.Row("SELECT player FROM credentials WHERE kind = ? AND value = ?", {kind, value})["player"].StringOr();
}

Json DescribeProfile(Database& db, const Json& account) {
    const std::string& player = account["id"].AsString();
    Json locations = Json::Array();
    // An account without a region gets an empty list, not an entry with a null country.
    if (!account["region"].IsNull()) locations.Add(Json::Object({{"CountryCode", account["region"]}}));
    return Json::Object({
        {"PlayerId", player},
        {"DisplayName", Profiles::Get(db, player)["name"]},
        {"Origination", account["origination"]},
        {"Created", account["created"]},
        {"LastLogin", account["last_login"]},
        {"Locations", locations},
    });
}

// Parts that `wanted` does not ask for are left out of the result altogether.
Json DescribeAccount(Database& db, const std::string& player, const Json& wanted) {
    const Json account = Accounts::Get(db, player);
    Json info = Json::Object();
    if (wanted["GetPlayerProfile"].BoolOr(false)) info.Set("PlayerProfile", DescribeProfile(db, account));
    if (wanted["GetUserAccountInfo"].BoolOr(false)) {
        Json& credentials = info.Set("AccountInfo", Json::Object());
        for (const Json& row : db.Rows("SELECT kind, value FROM credentials WHERE player = ?", {player}))
            credentials.Set(row["kind"].AsString(), row["value"]);
    }
    if (wanted["GetUserReadOnlyData"].BoolOr(false)) {
        Json& data = info.Set("UserReadOnlyData", Json::Object());
        const std::vector<Json>& keys = OptionalList(wanted, "UserReadOnlyDataKeys");
        // No keys means all of them. A list that names only other keys still gets
        // `UserReadOnlyData`, but empty.
        const bool asked = keys.empty() || std::ranges::count(keys, Json(DeletionKey)) > 0;
        if (asked && !account["deletion_requested_at"].IsNull())
            data.Set(DeletionKey, account["deletion_requested_at"]);
    }
    return info;
}

Json Login(Call& call, const char* kind, const std::string& credential) {
    if (OptionalText(call.Body, "TitleId") != call.Keys.TitleId)
        throw Refusal(Status::BadRequest, "InvalidTitleId", "These services are not for that title.");

    std::string player = FindHolder(call.Db, kind, credential);
    const bool isNew = player.empty();
    if (isNew) {
        // An unknown credential opens an account only on request; otherwise a client would get a
        // new player without having asked for one.
        if (!call.Body["CreateAccount"].BoolOr(false))
            throw Refusal(Status::NotFound, "AccountNotFound", "No account has this credential.");
        player = Accounts::Create(call.Db, kind, OptionalText(call.Body, "PlayerId"));
        call.Db.Run("INSERT INTO credentials VALUES (?, ?, ?)", {kind, credential, player});
    }
    // A real service would go by the caller's address.
    call.Db.Run("UPDATE players SET last_login = ?, region = coalesce(nullif(?, ''), region) WHERE id = ?",
                {NowText(), OptionalText(call.Body, "Region"), player});

    // The visit is stored by now, so the profile described below shows this login's time and
    // region. An empty region in the request keeps the stored one.
    const Accounts::LoginSecrets secrets = Accounts::IssueSecrets(call.Db, player);
    return Json::Object({
        {"PlayerId", player},
        {"SessionTicket", secrets.SessionTicket},
        {"EntityToken", secrets.EntityToken},
        {"Entity", Json::Object({{"Id", player}, {"Type", "player"}})},
        {"NewlyCreated", isNew},
        {"InfoResultPayload", DescribeAccount(call.Db, player, call.Body["InfoRequestParameters"])},
    });
}

} // namespace

Json LoginWithAndroidDeviceId(Call& call) {
    return Login(call, "AndroidDeviceId", RequiredText(call.Body, "Id"));
}

Json LoginWithIosDeviceId(Call& call) {
    return Login(call, "IosDeviceId", RequiredText(call.Body, "Id"));
}

Json LoginWithCustomId(Call& call) {
    return Login(call, "CustomId", RequiredText(call.Body, "Id"));
}

Json LoginWithPlayGames(Call& call) {
    // The credential is the platform player's id, not the code.
    return Login(call, PlayGamesKind, RedeemAuthCode(call));
}

Json LinkPlayGamesAccount(Call& call) {
    const std::string player = Accounts::OwnerOfTicket(call.Db, call.Bearer());
    const std::string platformPlayer = RedeemAuthCode(call);
    const std::string holder = FindHolder(call.Db, PlayGamesKind, platformPlayer);
    // Linking the same account again succeeds and changes nothing.
    if (holder == player) return Json::Object();

    if (!call.Body["ForceLink"].BoolOr(false)) {
        // A deleted account lets go, or every later sign-in would lead back to it and wipe the new one.
        if (!holder.empty() && Accounts::Get(call.Db, holder)["deletion_requested_at"].IsNull())
            throw Refusal(Status::Conflict, "LinkedAccountAlreadyClaimed", "Another player has linked that account.");
        if (!call.Db.Row("SELECT 1 FROM credentials WHERE kind = ? AND player = ?", {PlayGamesKind, player}).IsNull())
            throw Refusal(Status::Conflict, "AccountAlreadyLinked", "This player has linked another account.");
    }
    // Clears both sides, so that the new pair is the only link of either. If A holds g1 and B
    // holds g2, A's forced link to g2 removes both rows, and B is left with none.
    call.Db.Run("DELETE FROM credentials WHERE kind = ? AND (player = ? OR value = ?)",
                {PlayGamesKind, player, platformPlayer});
    call.Db.Run("INSERT INTO credentials VALUES (?, ?, ?)", {PlayGamesKind, platformPlayer, player});
    return Json::Object();
}

Json RefuseUncheckableProof(Call&) {
    throw Refusal(Status::Unauthorized, "InvalidAuthenticationProof",
                  "The local services cannot check that signature.");
}

} // namespace pitfold::server::HostedApi
