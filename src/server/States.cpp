#include "server/States.h"

#include "core/data/CanonicalJson.h"
#include "core/data/ValueBounds.h"
#include "core/time/Clock.h"
#include "server/ChainOffers.h"
#include "server/JsonPatch.h"
#include "server/Profiles.h"
#include "server/Sessions.h"

namespace pitfold::server::States {
namespace {

constexpr size_t MaxStatesPerPlayer = 128;
/// How deep a state may nest. The game's states go a few levels down; answers, snapshots and saves wrap a state in
/// some more, and whoever reads them stops at `Json::MaxDepth`.
constexpr int MaxStateDepth = Json::MaxDepth / 2;

int DepthOf(const Json& value) {
    int deepest = 0;
    for (const Json& item : value.Items())
        deepest = std::max(deepest, DepthOf(item));
    for (const JsonMember& member : value.Members())
        deepest = std::max(deepest, DepthOf(member.Value));
    return value.IsArray() || value.IsObject() ? deepest + 1 : 0;
}

/// The hash of a state that reads back from its text as it is, and that the game can take in an answer; else null.
/// A number that is not finite has no text, and one nested too deep would make every later answer unreadable.
std::optional<std::string> ServableHash(const Json& document, const std::string& text) {
    if (!document.IsObject() || DepthOf(document) > MaxStateDepth) return std::nullopt;
    const std::optional<Json> readBack = Json::TryParse(text);
    if (!readBack) return std::nullopt;
    try {
        std::string hash = JTokenExtensions::GetCanonicalHash(document);
        if (JTokenExtensions::GetCanonicalHash(*readBack) != hash) return std::nullopt;
        return hash;
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

/// The game adds to the counts of a state, and other devices and the boards take them from here: a state that holds one
/// beyond the bounds that the game keeps to would stop every device of the player from loading a level, so it is
/// refused rather than handed on. Whatever is not a number is left to the game to judge, as another version of it may
/// read it otherwise.
void RequireCountsInRange(const std::string& key, const Json& document) {
    if (const std::string member = ValueBounds::FirstOutOfBounds(key, document); !member.empty())
        throw Refusal::Invalid(fmt::format("{} in the state {} is out of range.", member, key));
}

/// Nor is a number past any count that is no moment of its member's form: every device refuses a download that holds
/// one, so stored, it would keep the state from every device until another took its place. Nor a moment far outside
/// the time the game has run, or ahead of this clock by more than any device's records come to.
void RequireNumbersInForm(const std::string& key, const Json& document) {
    if (const std::string member = ValueBounds::FirstNumberPastAnyCount(key, document); !member.empty())
        throw Refusal::Invalid(fmt::format("{} in the state {} is beyond any count.", member, key));
    if (const std::string member = ValueBounds::FirstMomentOutside(key, document, Clock::UtcNow()); !member.empty())
        throw Refusal::Invalid(
            fmt::format("{} in the state {} is no moment the game could have written.", member, key));
}

/// Nor is a timed reward that runs longer from now than any grant takes it, which would give the player unlimited lives
/// or boosters for years on every device. A day more allows for the device's clock.
void RequireTimersInRange(const std::string& key, const Json& document) {
    const DateTime latest = Clock::UtcNow().AddDays(ValueBounds::MaxTimerDays + 1);
    if (const std::string member = ValueBounds::FirstTimerEndingAfter(key, document, latest); !member.empty())
        throw Refusal::Invalid(fmt::format("{} in the state {} ends too late.", member, key));
}

/// Nor is a time shut out of the team events that ends further ahead than the event left runs: the game reads one so
/// far ahead as none, so stored, it would stand for what no device does. A day more allows for the device's clock.
void RequireExclusionInRange(const std::string& key, const Json& document) {
    const DateTime latest = Clock::UtcNow().AddDays(ValueBounds::MaxExclusionDays + 1);
    if (const std::string member = ValueBounds::FirstExclusionEndingAfter(key, document, latest); !member.empty())
        throw Refusal::Invalid(fmt::format("{} in the state {} ends further ahead than any event runs.", member, key));
}

/// Nor is a list longer than the game keeps it, or than any that play fills, which every device would cut or refuse.
void RequireListsInBounds(const std::string& key, const Json& document) {
    if (const std::string member = ValueBounds::FirstListTooLong(key, document); !member.empty())
        throw Refusal::Invalid(fmt::format("{} in the state {} holds too many items.", member, key));
}

enum class Policy { Ignore = 1, Flag, Download, ForceUpload };
ENUM_NAMES(Policy, Ignore, Flag, Download, ForceUpload)

/// What becomes of the states that both sides hold, and hold differently.
enum class Verdict { Upload, Download, Conflict };

Json KeyJson(const std::string& key) {
    return Json::Object({{"Name", key}});
}

std::string KeyOf(const Json& entry) {
    return RequiredText(entry["StateKey"], "Name");
}

Verdict Judge(const Json& request, const Json& account) {
    const std::optional<Policy> policy = ParseEnum<Policy>(RequiredText(request, "ClientConflictResolutionPolicy"));
    if (!policy) throw Refusal::Invalid("There is no such conflict resolution policy.");
    const int64_t adminRevision = RequiredInteger(request, "AdminStatesRevision");
    const int64_t revision = RequiredInteger(request, "ClientStatesRevision");
    const int64_t storedRevision = account["client_revision"].AsInt64();

    if (policy == Policy::Download || adminRevision < account["admin_revision"].AsInt64()) return Verdict::Download;
    if (policy == Policy::ForceUpload || revision >= storedRevision) return Verdict::Upload;

    // One step behind its own upload, a device has only missed the answer, and a download would undo whatever was
    // played since. A save that was reset is at revision 0.
    const bool anotherDeviceWrote = account["writer_device"] != account["session_device"];
    if (!anotherDeviceWrote && revision > 0 && revision == storedRevision - 1) return Verdict::Upload;
    return policy == Policy::Flag && anotherDeviceWrote ? Verdict::Conflict : Verdict::Download;
}

std::map<std::string, std::string> StoredHashes(Database& db, const std::string& player) {
    std::map<std::string, std::string> hashes;
    for (const Json& row : db.Rows("SELECT key, hash FROM states WHERE player = ?", {player}))
        hashes[row["key"].AsString()] = row["hash"].AsString();
    return hashes;
}

Json DescribeStates(Database& db, const std::string& player) {
    const Json revisions = db.Row("SELECT client_revision, admin_revision FROM players WHERE id = ?", {player});
    Json states = Json::Array();
    for (const auto& [key, hash] : StoredHashes(db, player))
        states.Add(Json::Object({{"StateKey", KeyJson(key)}, {"Hash", hash}}));
    return Json::Object({
        {"ClientStatesRevision", revisions["client_revision"]},
        {"AdminStatesRevision", revisions["admin_revision"]},
        {"States", states},
    });
}

/// A stored state that an older program let in, or an operator wrote, and that cannot be served: answering with it
/// would fail every sync of the player from now on. It goes aside, so that the device uploads its own.
void Quarantine(Database& db, const std::string& player, const std::string& key, const std::string& document,
                std::string_view why = "cannot be read back") {
    Log::Warning("Local services: the state {} of {} {}; it is kept aside in quarantined_states.", key, player, why);
    db.Run("INSERT INTO quarantined_states (player, key, document, found) VALUES (?, ?, ?, ?)",
           {player, key, document, NowText()});
    db.Run("DELETE FROM states WHERE player = ? AND key = ?", {player, key});
}

/// An upload never leaves more than the bound, but an older program or an operator may have: answered whole, such
/// states would outlast every device's wait for the answer, or its memory. The largest go aside until the rest fit,
/// and each device uploads its own in their place.
void QuarantineOversized(Database& db, const ServiceLimits& limits, const std::string& player) {
    const std::vector<Json> sizes = db.Rows("SELECT key, length(CAST(document AS BLOB)) AS bytes FROM states WHERE "
                                            "player = ? ORDER BY bytes DESC, key",
                                            {player});
    size_t total = 0;
    for (const Json& row : sizes)
        total += size_t(row["bytes"].Int64Or(0));
    for (const Json& row : sizes) {
        if (total <= limits.DocumentBytes) return;
        const std::string key = row["key"].AsString();
        const Json stored = db.Row("SELECT document FROM states WHERE player = ? AND key = ?", {player, key});
        Quarantine(db, player, key, stored["document"].AsString(),
                   fmt::format("takes {} bytes, and a player's states at most {} together", row["bytes"].AsInt64(),
                               limits.DocumentBytes));
        total -= size_t(row["bytes"].Int64Or(0));
    }
}

/// Null for a state that had to be put aside.
std::optional<Json> DescribeDownload(Database& db, const std::string& player, const std::string& key) {
    const Json row = db.Row("SELECT document, hash FROM states WHERE player = ? AND key = ?", {player, key});
    const std::string& text = row["document"].AsString();
    std::optional<Json> document = Json::TryParse(text);
    if (!document || !ServableHash(*document, text)) {
        Quarantine(db, player, key, text);
        return std::nullopt;
    }
    return Json::Object({
        {"StateKey", KeyJson(key)},
        {"Json", std::move(*document)},
        {"Hash", row["hash"]},
    });
}

void NoteExchange(Database& db, const Json& account, int64_t revision) {
    db.Run("UPDATE devices SET revision = ?, last_used = ? WHERE player = ? AND id = ?",
           {revision, NowText(), account["id"], account["session_device"]});
}

/// The states of one player are answered together, so they are bounded together.
void RequireStorable(const ServiceLimits& limits, size_t bytes) {
    if (bytes > limits.DocumentBytes)
        throw Refusal(Status::PayloadTooLarge, "InvalidParams",
                      fmt::format("A player's states take at most {} bytes.", limits.DocumentBytes));
}

void Store(Call& call, const std::string& player, const std::string& key, const Json& document) {
    Database& db = call.Db;
    const std::string text = document.Dump();
    const std::optional<std::string> hash = ServableHash(document, text);
    if (!hash)
        throw Refusal(Status::BadRequest, "UNSERVABLE_STATE",
                      fmt::format("The state {} cannot be stored as it is: it is nested more than {} deep, or holds a "
                                  "number that JSON cannot carry.",
                                  key, MaxStateDepth));
    RequireCountsInRange(key, document);
    RequireNumbersInForm(key, document);
    RequireTimersInRange(key, document);
    RequireExclusionInRange(key, document);
    RequireListsInBounds(key, document);
    if (key == ChainOffers::StateKey) ChainOffers::RequireFairProgress(db, call.Overrides(), player, document);
    db.Run("INSERT OR REPLACE INTO states (player, key, document, hash) VALUES (?, ?, ?, ?)",
           {player, key, text, *hash});
    Profiles::UpdateFromState(db, player, key, document);
}

Json Patched(Database& db, const std::string& player, const std::string& key, const std::vector<Json>& operations) {
    const Json row = db.Row("SELECT document, announced_hash FROM states WHERE player = ? AND key = ?", {player, key});
    const Refusal mismatch(Status::Conflict, "PATCH_MISMATCH",
                           "The patch of " + key + " does not fit the stored state.");
    if (row.IsNull()) throw mismatch;

    const std::optional<Json> stored = Json::TryParse(row["document"].AsString());
    if (!stored) throw mismatch;
    std::optional<Json> result = ApplyJsonPatch(*stored, Json::Array(operations));
    if (!result || !result->IsObject() ||
        JTokenExtensions::GetCanonicalHash(*result) != row["announced_hash"].StringOr())
        throw mismatch;
    return std::move(*result);
}

} // namespace

Json GetStateChanges(Call& call) {
    const Json account = Sessions::RequireCurrent(call);
    const std::string& player = account["id"].AsString();
    const Verdict verdict = Judge(call.Body, account);
    const std::vector<Json>& localStates = OptionalList(call.Body, "LocalStates");
    if (localStates.size() > MaxStatesPerPlayer) throw Refusal::Invalid("There are too many states.");
    QuarantineOversized(call.Db, call.Limits, player);

    Json upload = Json::Array();
    Json download = Json::Array();
    bool conflict = false;
    std::map<std::string, std::string> unmatched = StoredHashes(call.Db, player);
    for (const Json& local : localStates) {
        const std::string key = KeyOf(local);
        const std::string hash = RequiredText(local, "Hash");
        const auto stored = unmatched.extract(key);
        if (stored && stored.mapped() == hash) continue;

        if (!stored || verdict == Verdict::Upload) {
            upload.Add(KeyJson(key));
            call.Db.Run("UPDATE states SET announced_hash = ? WHERE player = ? AND key = ?", {hash, player, key});
        } else if (verdict == Verdict::Download) {
            // One that had to be put aside is one that the services lack now, so the device's own goes up.
            if (std::optional<Json> state = DescribeDownload(call.Db, player, key))
                download.Add(std::move(*state));
            else
                upload.Add(KeyJson(key));
        } else {
            conflict = true;
        }
    }
    // A device that is catching up also needs the states that it has nothing of yet.
    if (verdict == Verdict::Download)
        for (const auto& [key, hash] : unmatched)
            if (std::optional<Json> state = DescribeDownload(call.Db, player, key)) download.Add(std::move(*state));

    if (!conflict) NoteExchange(call.Db, account, account["client_revision"].AsInt64());
    return Json::Object({
        {"StatesInfo", DescribeStates(call.Db, player)},
        {"Upload", conflict ? Json::Array() : upload},
        {"Download", download},
        {"ConflictResolutionNeeded", conflict},
    });
}

Json SetPlayerState(Call& call) {
    const Json account = Sessions::RequireCurrent(call);
    const std::string& player = account["id"].AsString();
    const int64_t revision = RequiredInteger(call.Body, "ClientStatesRevision");
    if (revision != account["client_revision"].AsInt64() ||
        RequiredInteger(call.Body, "AdminStatesRevision") != account["admin_revision"].AsInt64())
        throw Refusal(Status::Conflict, "STALE_REVISION", "The upload is not based on the stored states.");

    const std::vector<Json>& uploads = OptionalList(call.Body, "Uploads");
    const std::vector<Json>& patches = OptionalList(call.Body, "Patches");
    for (const Json& upload : uploads)
        Store(call, player, KeyOf(upload), RequiredObject(upload, "Json"));
    for (const Json& patch : patches)
        Store(call, player, KeyOf(patch), Patched(call.Db, player, KeyOf(patch), OptionalList(patch, "Ops")));
    if (StoredHashes(call.Db, player).size() > MaxStatesPerPlayer) throw Refusal::Invalid("There are too many states.");
    RequireStorable(call.Limits,
                    size_t(call.Db
                               .Row("SELECT sum(length(CAST(document AS BLOB))) AS bytes FROM states WHERE player = ?",
                                    {player})["bytes"]
                               .Int64Or(0)));

    if (!uploads.empty() || !patches.empty()) {
        call.Db.Run("UPDATE players SET client_revision = ?, writer_device = session_device WHERE id = ?",
                    {revision + 1, player});
        NoteExchange(call.Db, account, revision + 1);
    }
    return Json::Object({{"StatesInfo", DescribeStates(call.Db, player)}});
}

void RefuseOversizedUpload(const Call& call) {
    size_t operations = 0;
    for (const Json& patch : OptionalList(call.Body, "Patches"))
        operations += OptionalList(patch, "Ops").size();
    if (operations > call.Limits.PatchOperations)
        throw Refusal(Status::PayloadTooLarge, "InvalidParams",
                      fmt::format("An upload may patch at most {} places.", call.Limits.PatchOperations));
    size_t bytes = 0;
    for (const Json& upload : OptionalList(call.Body, "Uploads"))
        bytes += RequiredObject(upload, "Json").Dump().size();
    RequireStorable(call.Limits, bytes);
}

} // namespace pitfold::server::States
