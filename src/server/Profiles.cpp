/*
 * Stores a player's profile as one JSON document and builds from it what other players may see.
 * `Update` merges changes into the stored document, and `UpdateFromState` first translates a
 * synchronised state into such changes. Reads for others pass through `PublicForm`, and the boards
 * mix those entries with samples before ranking them. No function here opens a transaction, so a
 * caller that needs the read and write of `Update` to be one unit must hold one.
 */
#include "server/Profiles.h"

#include "core/text/Text.h"
#include "server/Samples.h"

namespace pitfold::server::Profiles {
namespace {

constexpr size_t MaxTextLength = 64;

// Ties a profile member to its kind and its place in a state.
struct Member {
    const char* name;
    Json::Kind kind;
    /// Where a synchronised state holds it.
    std::string_view stateKey;
    const char* stateMember;
    // False keeps the member out of `PublicForm`, though `Get` still returns it.
    bool isPublic = true;
};

// `Update`, `UpdateFromState` and `PublicForm` all loop over this table, so a new row takes effect
// in all three. The names are also keys in stored documents: after a renaming, values saved under
// the old name are no longer read.
constexpr Member Members[] = {
    {"name", Json::Kind::String, "Account", "DisplayName"},
    {"country", Json::Kind::String, "Account", "Country"},
    {"avatarPicture", Json::Kind::String, "Account", "AvatarPictureId"},
    {"avatarFrame", Json::Kind::String, "Account", "AvatarFrameId"},
    {"hasSeasonPass", Json::Kind::Bool, "Account", "HasSeasonPass"},
    {"firstTryWin", Json::Kind::Integer, "Account", "FirstTryWinCount"},
    {"score", Json::Kind::Integer, "Main", "Score"},
    {"coins", Json::Kind::Integer, "Main", "Coins", false},
    {"activeDevice", Json::Kind::String, "Main", "ActiveDeviceId", false},
    {"sendHelpCount", Json::Kind::Integer, "Team", "SendHelpCountTotal"},
    {"receivedHelpCount", Json::Kind::Integer, "Team", "ReceivedHelpCount"},
};

/// Other players' games read these values, so one odd save must not be able to break their boards.
Json Fit(const Json& value, Json::Kind kind) {
    if (kind == Json::Kind::Bool) return value.BoolOr(false);
    if (kind == Json::Kind::Integer) return value.IntOr(0);
    return Text::Truncate(value.StringOr(), MaxTextLength);
}

Json PublicForm(const std::string& player, const Json& profile) {
    Json entry = Json::Object({{"id", player}});
    // Values are fitted again on reading, so a stored document that lacks a member still gives an
    // entry with all the public ones.
    for (const Member& member : Members)
        if (member.isPublic) entry.Set(member.name, Fit(profile[member.name], member.kind));
    return entry;
}

Json Board(const std::vector<Json>& playerRows, const std::vector<Json>& samples, size_t limit) {
    std::vector<Json> entries;
    for (const Json& row : playerRows)
        entries.push_back(PublicForm(row["player"].AsString(), Json::Parse(row["document"].AsString())));
    entries.insert(entries.end(), samples.begin(), samples.end());
    // The limit is applied again after merging. With a limit of 10, up to 10 real players and the
    // samples compete for 10 places.
    return Samples::Best(std::move(entries), limit);
}

} // namespace

Json Get(Database& db, const std::string& player) {
    const Json row = db.Row("SELECT document FROM profiles WHERE player = ?", {player});
    return row.IsNull() ? Json() : Json::Parse(row["document"].AsString());
}

void Update(Database& db, const std::string& player, const Json& changes) {
    Json profile = Get(db, player);
    // Members that the table does not name are dropped here.
    for (const Member& member : Members)
        if (changes.Contains(member.name)) profile.Set(member.name, Fit(changes[member.name], member.kind));
    // Country and score are copied from the merged document into columns of their own, which the
    // boards filter and sort by. Writing all four together keeps them in step.
    db.Run("INSERT OR REPLACE INTO profiles VALUES (?, ?, ?, ?)",
           {player, profile["country"].StringOr(), profile["score"].IntOr(0), profile.Dump()});
}

void UpdateFromState(Database& db, const std::string& player, const std::string& key, const Json& state) {
    Json changes;
    // For the key "Team", a `SendHelpCountTotal` of 7 becomes a `sendHelpCount` of 7.
    for (const Member& member : Members)
        if (member.stateKey == key) changes.Set(member.name, state[member.stateMember]);
    // A key that matches no member leaves `changes` null, and no profile is created.
    if (!changes.IsNull()) Update(db, player, changes);
}

Json GetPublic(Database& db, const std::string& player) {
    const Json profile = Get(db, player);
    return profile.IsNull() ? Samples::FindPlayer(player) : PublicForm(player, profile);
}

Json CountryBoard(Database& db, const std::string& country, size_t limit) {
    return Board(db.Rows("SELECT player, document FROM profiles WHERE country = ? ORDER BY score DESC, player LIMIT ?",
                         {country, limit}),
                 Samples::PlayersOf(country), limit);
}

Json WorldBoard(Database& db, const std::string& viewer, size_t limit) {
    // The viewer's country affects just the choice of samples; the real players come from all
    // countries.
    return Board(db.Rows("SELECT player, document FROM profiles ORDER BY score DESC, player LIMIT ?", {limit}),
                 Samples::WorldPlayers(Get(db, viewer)["country"].StringOr()), limit);
}

} // namespace pitfold::server::Profiles
