#include "server/CloudFunctions.h"

#include "core/data/RequestSignature.h"
#include "core/data/ValueBounds.h"
#include "core/io/Digest.h"
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "server/Accounts.h"
#include "server/ChainOffers.h"
#include "server/Groups.h"
#include "server/Invocation.h"
#include "server/Profiles.h"
#include "server/Samples.h"
#include "server/TeamEvents.h"

namespace pitfold::server::CloudFunctions {
namespace {

constexpr int64_t MaxBoardRows = 100;
constexpr size_t MaxProfilesPerCall = 500;
constexpr int MaxPlayerDataKeys = 256;
/// Only the services write these.
constexpr std::array<std::string_view, 4> ReadOnlyKeys = {"StateVersion", "ForceChatDisabled", "PendingRewards",
                                                          "DeletionRequestedAt"};

size_t Limit(const Invocation& call) {
    return size_t(std::clamp<int64_t>(RequiredInteger(call.arguments, "limit"), 0, MaxBoardRows));
}

/// The most ids that one claim or acknowledgement may name; a game holds a handful of gifts at a time, and sends more
/// in turns.
constexpr size_t MaxAcknowledgedRewards = CountLimits::MaxIdsPerRequest;

/// The caller's rewards still handed out, or those struck off, each with the id that the game keeps for it; one
/// written before rewards had ids goes by its row.
std::vector<std::pair<int64_t, Json>> RewardRows(const Invocation& call, bool claimed = false) {
    std::vector<std::pair<int64_t, Json>> rewards;
    for (const Json& row :
         call.db.Rows("SELECT serial, document FROM rewards WHERE player = ? AND claimed = ? ORDER BY serial",
                      {call.player, claimed ? 1 : 0})) {
        Json reward = Json::Parse(row["document"].AsString());
        if (reward["Id"].StringOr().empty()) reward.Set("Id", std::to_string(row["serial"].AsInt64()));
        rewards.emplace_back(row["serial"].AsInt64(), std::move(reward));
    }
    return rewards;
}

/// The device that each of the caller's gifts was last handed out to, and when, by the gift's id.
std::map<std::string, Json> RewardHolds(const Invocation& call) {
    std::map<std::string, Json> holds;
    for (const Json& row : call.db.Rows("SELECT id, device, since FROM reward_holds WHERE player = ?", {call.player}))
        holds[row["id"].AsString()] = row;
    return holds;
}

/// Whether a gift held as `hold` (its row of `reward_holds`, or nothing) may go to `device` at `now`: one held for no
/// device, for this one, or for another longer ago than the hold.
bool MayGoTo(const Json& hold, const std::string& device, int64_t now) {
    const std::string holder = hold["device"].StringOr();
    return holder.empty() || holder == device || Accounts::HoldHasLapsed(hold["since"].Int64Or(0), now);
}

/// The device that a request for the player's data names. Listing the gifts hands nothing out, and a new installation
/// asks for its data before its first session makes it one of the player's devices: a device the player does not have
/// yet sees what a request naming none sees, rather than having its login fail. A name that is no short text is
/// refused.
std::string ListingDevice(const Invocation& call) {
    try {
        return Accounts::DeviceOfPlayer(call.db, call.player, call.arguments["device"]);
    } catch (const Refusal& refusal) {
        if (refusal.Status != Status::Forbidden) throw;
        return {};
    }
}

/// The caller's gifts still owed that a claim by `device` would be handed now, so that a device shows no gift that is
/// held for another and that its claim would not give it.
Json UnclaimedRewards(const Invocation& call, const std::string& device) {
    const int64_t now = Clock::UtcNow().ToUnixSeconds();
    const std::map<std::string, Json> holds = RewardHolds(call);
    Json rewards = Json::Array();
    for (auto& [serial, reward] : RewardRows(call)) {
        const auto hold = holds.find(reward["Id"].AsString());
        if (hold != holds.end() && !MayGoTo(hold->second, device, now)) continue;
        rewards.Add(std::move(reward));
    }
    return rewards;
}

/// A new save starts at the lowest version, and may upload only if that is not below this answer. That suits an
/// account's first device; any further one must fetch the player's data before it may overwrite it.
Json GetPlayerStateVersion(const Invocation& call) {
    const int devices = call.db.Row("SELECT count(*) AS n FROM devices WHERE player = ?", {call.player})["n"].AsInt();
    return Json::Object({{"version", devices > 1 ? 0 : std::numeric_limits<int>::min()}});
}

/// The older road's keys for numbers of the synchronised states, each with the state and member that hold what it
/// holds; the inventory is a record of counts.
struct CountKey {
    std::string_view key;
    std::string_view state;
    std::string_view member;
};
constexpr CountKey CountKeys[] = {
    {"Lives", "Main", "Lives"},
    {"Coins", "Main", "Coins"},
    {"BonusInventory", "Main", "BonusInventory"},
    {"stars", "Main", "Stars"},
    {"winStreak", "Main", "WinStreak"},
    {"FirstTryWin", "Account", "FirstTryWinCount"},
    {"pendingWeeklyScore", "Team", "PendingWeeklyScore"},
    {"TotalClaimedLives", "Team", "TotalClaimedLives"},
    {"unlimitedBonusChronoAnalyticsCount", "Analytics", "UnlimitedBonusChronoAnalyticsCount"},
    {"unlimitedBonusLightningAnalyticsCount", "Analytics", "UnlimitedBonusLightningAnalyticsCount"},
    // The features' own numbers: the last star tournament's place and tiers.
    {"lastTournamentRank", "StarTournament", "LastTournamentRank"},
    {"lastTournamentDifficultyTiers", "StarTournament", "LastTournamentDifficultyTiers"},
    {"lastTournamentDifficultyTiersLevel", "StarTournament", "LastTournamentDifficultyTiersLevel"},
};
/// The moment of the next life, as the game writes a date.
constexpr std::string_view NextLifeKey = "LivesTimer";
/// Its timed rewards, each the end's packed moment.
constexpr std::pair<std::string_view, std::string_view> TimerKeys[] = {
    {"unlimitedLivesTimer", "UnlimitedLivesTimer"},
    {"unlimitedBonusChronoTimer", "UnlimitedBonusChronoTimer"},
    {"unlimitedBonusLightningTimer", "UnlimitedBonusLightningTimer"},
    {"specialItem_x2Timer", "SpecialItemX2Timer"}};

std::optional<std::string_view> MemberOf(std::span<const std::pair<std::string_view, std::string_view>> keys,
                                         std::string_view key) {
    for (const auto& [named, member] : keys)
        if (named == key) return member;
    return std::nullopt;
}

/// The player data of the older road holds the same counts and timers as the synchronised states, and is refused
/// beyond the same bounds: another device restores from it.
void RequirePlayerDataInBounds(const std::string& key, const std::string& text) {
    const auto count = std::ranges::find(CountKeys, std::string_view(key), &CountKey::key);
    if (count != std::end(CountKeys)) {
        const std::optional<Json> value = Json::TryParse(text);
        const bool record = count->member == "BonusInventory";
        if (!value || (record ? !value->IsObject() : !value->IsInteger()))
            throw Refusal::Invalid(fmt::format("\"{}\" is not what the game writes there.", key));
        if (!ValueBounds::FirstOutOfBounds(count->state, Json::Object({{std::string(count->member), *value}})).empty())
            throw Refusal::Invalid(fmt::format("\"{}\" is out of range.", key));
    }
    if (key == NextLifeKey) {
        // The game waits one life's time at most for it; no timer that it runs ends further ahead than a grant's.
        const std::optional<DateTime> next = DateTime::TryParseUtc(text);
        if (!next) throw Refusal::Invalid(fmt::format("\"{}\" is not what the game writes there.", key));
        if (*next > Clock::UtcNow().AddDays(ValueBounds::MaxTimerDays + 1))
            throw Refusal::Invalid(fmt::format("\"{}\" ends too late.", key));
    }
    if (const std::optional<std::string_view> member = MemberOf(TimerKeys, key)) {
        if (!ValueBounds::IsTimerEnd("Main", *member)) return;
        const std::optional<int64_t> packed = Text::ParseInt64(text);
        if (!packed) throw Refusal::Invalid(fmt::format("\"{}\" is not what the game writes there.", key));
        // A day more allows for the device's clock, as for the states.
        if (DateTime::FromBinary(*packed) > Clock::UtcNow().AddDays(ValueBounds::MaxTimerDays + 1))
            throw Refusal::Invalid(fmt::format("\"{}\" ends too late.", key));
    }
}

Json UpdatePlayerData(const Invocation& call) {
    for (const auto& [key, value] : RequiredObject(call.arguments, "data").Members()) {
        if (std::ranges::count(ReadOnlyKeys, key) > 0)
            throw Refusal(Status::Forbidden, "InvalidParams", "\"" + key + "\" is read-only.");
        if (key.size() > MaxShortTextBytes) throw Refusal::Invalid("A key is too long.");
        RequirePlayerDataInBounds(key, value.ToText());
        if (key == ChainOffers::PlayerDataKey) {
            const std::optional<Json> progress = Json::TryParse(value.ToText());
            if (!progress) throw Refusal::Invalid("The chain of offers is not JSON.");
            ChainOffers::RequireFairProgress(call.db, call.remoteOverrides, call.player, *progress);
        }
        call.db.Run("INSERT OR REPLACE INTO player_data VALUES (?, ?, ?)", {call.player, key, value.ToText()});
        if (key == "Coins" || key == "FirstTryWin")
            Profiles::Update(
                call.db, call.player,
                Json::Object({{key == "Coins" ? "coins" : "firstTryWin", Text::ParseInt(value.ToText())}}));
    }
    const Json stored = call.db.Row(
        "SELECT count(*) AS n, sum(length(key) + length(CAST(value AS BLOB))) AS bytes FROM player_data WHERE player = ?",
        {call.player});
    if (stored["n"].AsInt() > MaxPlayerDataKeys) throw Refusal::Invalid("There are too many keys.");
    if (size_t(stored["bytes"].Int64Or(0)) > call.limits.DocumentBytes)
        throw Refusal(Status::PayloadTooLarge, "InvalidParams",
                      fmt::format("A player's data takes at most {} bytes.", call.limits.DocumentBytes));
    return Json::Object();
}

Json GetPlayerJsonData(const Invocation& call) {
    Json data =
        Json::Object({{"StateVersion", "0"}, {"PendingRewards", UnclaimedRewards(call, ListingDevice(call)).Dump()}});
    for (const Json& row : call.db.Rows("SELECT key, value FROM player_data WHERE player = ?", {call.player}))
        data.Set(row["key"].AsString(), row["value"]);

    const Json profile = Profiles::Get(call.db, call.player);
    data.Set("name", profile["name"].StringOr());
    if (profile.Contains("score")) data.Set("score", profile["score"].ToText());
    if (!profile["activeDevice"].StringOr().empty()) data.Set("ActiveDeviceId", profile["activeDevice"]);

    if (call.arguments.Contains("keys")) {
        const std::vector<Json>& keys = OptionalList(call.arguments, "keys");
        std::erase_if(data.EditMembers(),
                      [&](const JsonMember& member) { return std::ranges::count(keys, Json(member.Name)) == 0; });
    }
    return data;
}

Json UpdateDisplayName(const Invocation& call) {
    Profiles::Update(call.db, call.player, Json::Object({{"name", RequiredText(call.arguments, "newName")}}));
    return Json::Object();
}

Json UpdatePlayerProfile(const Invocation& call) {
    const Json profile = Json::TryParse(call.arguments["profile"].StringOr()).value_or(Json());
    if (!profile.IsObject()) throw Refusal::Invalid("\"profile\" must be the text of an object.");
    Profiles::Update(call.db, call.player,
                     Json::Object({
                         {"avatarPicture", profile["AvatarPictureId"]},
                         {"avatarFrame", profile["AvatarFrameId"]},
                         {"country", profile["Country"]},
                         {"hasSeasonPass", profile["HasSeasonPass"]},
                     }));
    return Profiles::GetPublic(call.db, call.player);
}

/// The boards and the team gates take the level from the player's synchronised states, which the services check; the
/// game reports it here as well, and a level that disagrees with those states is refused rather than believed. A game
/// that keeps its progress as player data instead synchronises no state, and has only this to keep its level by.
Json UpdateScore(const Invocation& call) {
    const int64_t score = RequiredInteger(call.arguments, "score");
    const bool synchronises =
        !call.db.Row("SELECT 1 AS found FROM states WHERE player = ? AND key = 'Main'", {call.player}).IsNull();
    if (!synchronises) {
        Profiles::Update(call.db, call.player, Json::Object({{"score", score}}));
        return Json::Object();
    }
    const int64_t synced = Profiles::Get(call.db, call.player)["score"].Int64Or(0);
    if (score != synced)
        throw Refusal(Status::Conflict, "SCORE_MISMATCH",
                      fmt::format("The score {} is not the {} of the synchronised states.", score, synced));
    return Json::Object();
}

/// The ids that a call names in `name`, each a short text; a missing list is an empty one where `optional`.
std::set<std::string> RewardIds(const Invocation& call, const char* name, bool optional) {
    const Json& list = call.arguments[name];
    if (optional && list.IsNull()) return {};
    if (!list.IsArray()) throw Refusal::Invalid(fmt::format("\"{}\" must be a list.", name));
    if (list.Items().size() > MaxAcknowledgedRewards) throw Refusal::Invalid("There are too many ids.");
    std::set<std::string> ids;
    for (const Json& id : list.Items()) {
        if (!id.IsString() || id.AsString().empty() || id.AsString().size() > MaxShortTextBytes)
            throw Refusal::Invalid("Each id must be a short text.");
        ids.insert(id.AsString());
    }
    return ids;
}

/// Those of the caller's gifts named in `ids` that are struck off already, marked claimed. Another player's gift, or
/// an id that is nobody's, gives nothing.
std::vector<Json> StruckOffRewards(const Invocation& call, const std::set<std::string>& ids) {
    std::vector<Json> rewards;
    if (ids.empty()) return rewards;
    for (auto& [serial, reward] : RewardRows(call, true)) {
        if (!ids.contains(reward["Id"].AsString())) continue;
        reward.Set("Claimed", true);
        rewards.push_back(std::move(reward));
    }
    return rewards;
}

/// The device that a claim names, which must be one of the player's (see `Accounts::DeviceOfPlayer`).
std::string ClaimingDevice(const Invocation& call) {
    return Accounts::DeviceOfPlayer(call.db, call.player, call.arguments["device"]);
}

/// The caller's gifts still owed that may be handed out to `device` now: those handed out to no device, or to this one,
/// or to another longer ago than the hold. Each is marked handed out to `device`, if the claim names one.
std::vector<std::pair<int64_t, Json>> HandOut(const Invocation& call, const std::string& device) {
    const int64_t now = Clock::UtcNow().ToUnixSeconds();
    std::map<std::string, Json> holds = RewardHolds(call);
    std::vector<std::pair<int64_t, Json>> rewards;
    for (auto& [serial, reward] : RewardRows(call)) {
        const std::string id = reward["Id"].AsString();
        if (!MayGoTo(holds[id], device, now)) continue;
        if (!device.empty())
            call.db.Run("INSERT OR REPLACE INTO reward_holds (player, id, device, since) VALUES (?, ?, ?, ?)",
                        {call.player, id, device, now});
        rewards.emplace_back(serial, std::move(reward));
    }
    return rewards;
}

/// A game that keeps its gifts before it says so (`untilAcknowledged`) gets them again at every claim until it has
/// acknowledged them, so that one killed before its gift reached its disk loses nothing. An older game, which says
/// nothing, has them struck off at once.
///
/// A claim names its `device`. A gift is handed out to that device alone until the device acknowledges it or the hold
/// lapses, so that a device that paid it and is offline before saying so is not followed by another that pays it
/// again; a claim that names no device gets only what is held for none.
///
/// A game names in `held` the gifts it keeps and has not paid yet; those that another of the player's devices has
/// paid since come back marked claimed, after those still handed out, so that it strikes them off unpaid.
Json ClaimPendingRewards(const Invocation& call) {
    const Json& until = call.arguments["untilAcknowledged"];
    if (!until.IsNull() && !until.IsBool()) throw Refusal::Invalid("\"untilAcknowledged\" must be true or false.");
    const std::set<std::string> held = RewardIds(call, "held", true);
    const std::string device = ClaimingDevice(call);
    Json rewards = Json::Array();
    for (auto& [serial, reward] : HandOut(call, device)) {
        if (!until.BoolOr(false)) {
            call.db.Run("UPDATE rewards SET claimed = 1 WHERE serial = ?", {serial});
            reward.Set("Claimed", true);
        }
        rewards.Add(std::move(reward));
    }
    if (until.BoolOr(false))
        for (Json& reward : StruckOffRewards(call, held))
            rewards.Add(std::move(reward));
    return rewards;
}

/// Strikes off the caller's gifts of those ids; another player's, or one already struck off, stays as it is.
Json AcknowledgePendingRewards(const Invocation& call) {
    const std::set<std::string> kept = RewardIds(call, "ids", false);
    int acknowledged = 0;
    for (const auto& [serial, reward] : RewardRows(call)) {
        if (!kept.contains(reward["Id"].AsString())) continue;
        call.db.Run("UPDATE rewards SET claimed = 1 WHERE serial = ?", {serial});
        call.db.Run("DELETE FROM reward_holds WHERE player = ? AND id = ?", {call.player, reward["Id"]});
        ++acknowledged;
    }
    return Json::Object({{"acknowledged", acknowledged}});
}

Json GetPlayerProfiles(const Invocation& call) {
    const std::vector<std::string> ids = Text::Split(call.arguments["playerIds"].StringOr(), ',');
    if (ids.size() > MaxProfilesPerCall) throw Refusal::Invalid("There are too many ids.");
    Json profiles = Json::Array();
    for (const std::string& id : ids)
        if (Json profile = Profiles::GetPublic(call.db, id); !profile.IsNull()) profiles.Add(std::move(profile));
    return profiles;
}

Json GetGlobalLeaderboard(const Invocation& call) {
    return Profiles::WorldBoard(call.db, call.player, Limit(call));
}

Json GetLocalLeaderboard(const Invocation& call) {
    return Profiles::CountryBoard(call.db, OptionalText(call.arguments, "country"), Limit(call));
}

Json GetGroupsLeaderboards(const Invocation& call) {
    const std::string country = OptionalText(call.arguments, "country");
    Json boards = Json::Object({{country, Samples::Best(Samples::TeamsOf(country), Limit(call))}});
    boards.Set("all", Samples::Best(Samples::WorldTeams(country), Limit(call)));
    return boards;
}

const std::map<std::string, CloudFunction> OwnFunctions = {
    {"GetPlayerStateVersion", GetPlayerStateVersion}, {"UpdatePlayerData", UpdatePlayerData},
    {"GetPlayerJsonData", GetPlayerJsonData},         {"UpdateDisplayName", UpdateDisplayName},
    {"UpdatePlayerProfile", UpdatePlayerProfile},     {"UpdateScore", UpdateScore},
    {"ClaimPendingRewards", ClaimPendingRewards},     {"AcknowledgePendingRewards", AcknowledgePendingRewards},
    {"GetPlayerProfiles", GetPlayerProfiles},
    {"GetGlobalLeaderboard", GetGlobalLeaderboard},   {"GetLocalLeaderboard", GetLocalLeaderboard},
    {"GetGroupsLeaderboards", GetGroupsLeaderboards},
};

const std::map<std::string, CloudFunction>& Functions() {
    static const std::map<std::string, CloudFunction> functions = [] {
        std::map<std::string, CloudFunction> all = OwnFunctions;
        for (const auto family : {Groups::Functions(), TeamEvents::Functions()})
            for (const NamedFunction& named : family)
                all.emplace(named.name, named.function);
        return all;
    }();
    return functions;
}

/// `player` is whom the entity token proved; the arguments must agree.
Json Invoke(Call& call, const std::string& player, Json arguments) {
    Accounts::RequireSame(player, Accounts::OwnerOfTicket(call.Db, OptionalText(arguments, "sessionTicket")));
    Accounts::RequireSame(player, RequiredText(arguments, "playfabId"));

    const std::string signature = OptionalText(arguments, "tgtoken");
    arguments.Remove("tgtoken");
    if (!Digest::SecureEquals(signature, RequestSignature::Compute(arguments, call.Keys.SigningKey)))
        throw Refusal(Status::Forbidden, "InvalidParams", "The request's signature is wrong.");
    if (!Accounts::Get(call.Db, player)["deletion_requested_at"].IsNull())
        throw Refusal(Status::Gone, "AccountNotFound", "This account has been deleted.");

    const std::string name = RequiredText(arguments, "func");
    const auto function = Functions().find(name);
    if (function == Functions().end())
        throw Refusal(Status::NotFound, "FunctionExecutionFailed", "There is no function " + name + ".");
    return function->second({call.Db, call.Limits, player, arguments, call.Overrides()});
}

} // namespace

Json EntryPoint(Call& call) {
    const Json& caller = call.Body["CallerEntityProfile"];
    const std::string token = OptionalText(call.Body["TitleAuthenticationContext"], "EntityToken");
    const std::string player = Accounts::OwnerOfEntityToken(call.Db, token);
    Accounts::RequireSame(player, RequiredText(caller["Entity"], "Id"));
    Accounts::RequireSame(player, RequiredText(caller["Lineage"], "MasterPlayerAccountId"));
    return Invoke(call, player, RequiredObject(call.Body, "FunctionArgument"));
}

Json ExecuteFunction(Call& call) {
    const std::string player = Accounts::OwnerOfEntityToken(call.Db, call.Bearer());
    Accounts::RequireSame(player, RequiredText(call.Body["Entity"], "Id"));
    if (RequiredText(call.Body, "FunctionName") != "EntryPoint")
        throw Refusal(Status::NotFound, "FunctionExecutionFailed", "The only function is EntryPoint.");

    const auto start = std::chrono::steady_clock::now();
    Json result = Invoke(call, player, RequiredObject(call.Body, "FunctionParameter"));
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return Json::Object({
        {"FunctionName", "EntryPoint"},
        {"FunctionResult", std::move(result)},
        {"ExecutionTimeMilliseconds", elapsed.count()},
    });
}

} // namespace pitfold::server::CloudFunctions
