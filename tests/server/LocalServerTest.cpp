#include <sqlite3.h>

#include <thread>

#include "core/data/CanonicalJson.h"
#include "core/data/RequestSignature.h"
#include "core/data/ValueBounds.h"
#include "core/io/Digest.h"
#include "core/io/Files.h"
#include "core/io/Gzip.h"
#include "core/time/Clock.h"
#include "game/backend/NetworkConfiguration.h"
#include "platform/services/ServiceSettings.h"
#include "server/Sinks.h"
#include "support/ServicesTest.h"

namespace pitfold {
namespace {

Json Entry(const char* key, const char* member, Json value) {
    return Json::Object({{"StateKey", Json::Object({{"Name", key}})}, {member, std::move(value)}});
}

Json Uploads(const char* key, const Json& state) {
    return Json::Object({{"Uploads", Json::Array({Entry(key, "Json", state)})}});
}

Json Progress(int level) {
    return Json::Object({{"Score", level}, {"Coins", 100}});
}

/// Objects `depth` deep, each holding the next as "a", with `innermost` at the bottom.
Json Nested(int depth, Json innermost = Json::Object()) {
    Json nested = std::move(innermost);
    for (int level = 1; level < depth; ++level)
        nested = Json::Object({{"a", std::move(nested)}});
    return nested;
}

class LocalServerTest : public ServicesTest {
protected:
    static Reply Upload(const Client& client, int64_t revision, const Json& lists) {
        return Post("/api/v1/state/SetPlayerState", client.Request(revision, lists), client.Bearer());
    }

    static Json Changes(const Client& client, int64_t revision, const char* policy, const Json& state,
                        const char* key = "Main") {
        const Json local = Json::Array({Entry(key, "Hash", JTokenExtensions::GetCanonicalHash(state))});
        const Json more = Json::Object({{"LocalStates", local}, {"ClientConflictResolutionPolicy", policy}});
        return Post("/api/v1/state/GetStateChanges", client.Request(revision, more), client.Bearer()).Body;
    }

    static Json Stored(const Client& client) { return Changes(client, 0, "Download", {})["Download"][0]["Json"]; }
};

TEST_F(LocalServerTest, DecidesWhoseStatesWin) {
    struct Case {
        const char* Device;
        int Revision;
        const char* Policy;
        int LocalLevel;
        const char* Outcome;
    };
    // The phone has uploaded three times, last at level 3.
    const Case cases[] = {
        {"tablet", 0, "Flag", 3, "nothing"},      {"tablet", 1, "Flag", 9, "conflict"},
        {"tablet", 2, "Flag", 9, "conflict"},     {"tablet", 1, "Ignore", 9, "download"},
        {"tablet", 3, "Download", 9, "download"}, {"tablet", 1, "ForceUpload", 9, "upload"},
        {"tablet", 3, "Flag", 9, "upload"},       {"phone", 0, "Flag", 0, "download"},
        {"phone", 1, "Ignore", 1, "download"},    {"phone", 2, "Flag", 4, "upload"},
    };
    const Client writer = Open("secret", "phone");
    EXPECT_EQ(Changes(writer, 0, "Download", Progress(1))["Upload"].Size(), 1u) << "What the server lacks goes up.";
    for (int level = 1; level <= 3; ++level)
        ASSERT_EQ(Upload(writer, level - 1, Uploads("Main", Progress(level))).Status, 200);

    for (const Case& c : cases) {
        const Json answer = Changes(Open("secret", c.Device), c.Revision, c.Policy, Progress(c.LocalLevel));
        std::string outcome = answer["ConflictResolutionNeeded"].AsBool() ? "conflict" : "";
        if (answer["Upload"].Size() > 0) outcome += "upload";
        if (answer["Download"].Size() > 0) outcome += "download";
        EXPECT_EQ(outcome.empty() ? "nothing" : outcome, c.Outcome)
            << c.Device << " at " << c.Revision << ", " << c.Policy;
    }

    server::Database db(services.DataFolder());
    db.Transaction([&] { db.Run("UPDATE players SET admin_revision = 1"); });
    EXPECT_EQ(Changes(Open("secret", "phone"), 3, "ForceUpload", Progress(9))["Download"][0]["Json"], Progress(3));
}

TEST_F(LocalServerTest, TakesAPatchOnlyIfItGivesTheAnnouncedHash) {
    const Client client = Open("secret", "phone");
    Upload(client, 0, Uploads("Main", Progress(1)));
    Changes(client, 1, "Flag", Progress(2));
    const auto patch = [&](const char* operations) {
        Json lists = Uploads("Meta", Json::Object());
        lists.Set("Patches", Json::Array({Entry("Main", "Ops", Json::Parse(operations))}));
        return Upload(client, 1, lists).Status;
    };

    for (const char* wrong :
         {R"([{"op": "replace", "path": "/Score", "value": 7}])", R"([{"op": "remove", "path": "/x"}])",
          R"([{"op": "add", "path": "/Score/deeper", "value": 2}])", R"([{"op": "add"}])", "[3]"})
        EXPECT_EQ(patch(wrong), 409) << wrong;
    EXPECT_EQ(Changes(client, 1, "Flag", Progress(2))["StatesInfo"]["States"].Size(), 1u) << "Meta was undone too.";

    EXPECT_EQ(patch(R"([{"op": "replace", "path": "/Score", "value": 2}])"), 200);
    EXPECT_EQ(Stored(client), Progress(2));
}

TEST_F(LocalServerTest, RefusesBadRequestsAndChangesNothing) {
    const Client stale = Open("secret", "tablet");
    const Client client = Open("secret", "phone");
    const Client stranger = Open("other", "phone");
    Upload(client, 0, Uploads("Main", Progress(1)));

    const Json upload = client.Request(1, Uploads("Main", Progress(99)));
    const Json huge = client.Request(1, Uploads("Main", Json::Object({{"x", std::string(5 << 20, 'x')}})));
    // Within what a request may carry, past what the services keep of a player.
    Json records = Json::Array();
    for (int i = 0; i < 100'000; ++i)
        records.Add(Json::Object({{"Id", i}, {"Claimed", false}}));
    Json listed = Progress(1);
    listed.Set("Records", records);
    const Json manyRecords = client.Request(1, Uploads("Main", listed));
    ASSERT_GT(manyRecords.Dump().size(), CountLimits::MaxStatesBytes);
    ASSERT_LT(manyRecords.Dump().size(), server::ServiceLimits{}.BodyBytes);
    const Json score = FunctionCall(client, "UpdateScore", Json::Object({{"score", 99}}));
    Json tampered = score;
    tampered.Edit("FunctionArgument").Set("score", 100);
    Json borrowed = FunctionCall(stranger, "UpdateScore");
    borrowed.Set("FunctionArgument", score["FunctionArgument"]);
    Json unproven = FunctionCall(client, "UpdateScore", Json::Object({{"score", 1}}));
    unproven.Remove("TitleAuthenticationContext");
    const Json changes = client.Request(
        1, Json::Object({{"LocalStates", Json::Array()}, {"ClientConflictResolutionPolicy", "Download"}}));
    Json oddPolicy = changes;
    oddPolicy.Set("ClientConflictResolutionPolicy", "Whatever");

    const std::string set = "/api/v1/state/SetPlayerState";
    const std::string get = "/api/v1/state/GetStateChanges";
    const std::string entry = "/api/v1/EntryPoint";
    const std::string create = "/hosted/v1/LoginWithAndroidDeviceId";
    const auto creation = [](const std::string& playerId) {
        return Json::Object({{"Id", "new device"},
                             {"CreateAccount", true},
                             {"PlayerId", playerId},
                             {"TitleId", NetworkConfiguration::Current().PlayfabTitle}});
    };
    const auto main = [&](const char* member, int64_t value) {
        Json state = Progress(1);
        state.Set(member, value);
        return client.Request(1, Uploads("Main", state));
    };
    const auto ending = [&](const char* timer, const char* end) {
        Json state = Progress(1);
        state.Set(timer, end);
        return client.Request(1, Uploads("Main", state));
    };
    const auto letGo = [&](int count) {
        Json ids = Json::Array();
        for (int id = 0; id < count; ++id)
            ids.Add(fmt::format("TeamGardening_27-{:02}-01", id % 12 + 1));
        return Json::Object({{"PlayerIsInTeamEvent", false}, {"LetGoEventIds", ids}});
    };
    const auto race = [](int64_t join) { return Json::Object({{"State", Json::Object({{"EnrollmentDate", join}})}}); };
    const auto windows = [](int count) {
        Json starts = Json::Array();
        for (int week = 0; week < count; ++week)
            starts.Add(fmt::format("2026-{:02}-{:02}T08:00:00", week / 28 + 1, week % 28 + 1));
        return starts;
    };
    // Small enough to fit what the services keep, far longer than any list that play fills.
    Json gifts = Json::Array();
    for (size_t gift = 0; gift <= CountLimits::MaxListItems; ++gift)
        gifts.Add(0);
    const std::tuple<const char*, std::string, Json, std::string, int> cases[] = {
        {"malformed", set, "{\"UserId\":", client.Bearer(), 400},
        {"too deep", set, std::string(100'000, '['), client.Bearer(), 400},
        {"not an object", set, client.Request(1, Uploads("Main", 3)), client.Bearer(), 400},
        {"too large", set, huge, client.Bearer(), 413},
        {"too large inflated", set, Gzip::Compress(huge.Dump()), client.Bearer(), 413},
        {"a state of 100,000 records", set, manyRecords, client.Bearer(), 413},
        {"no ticket", set, upload, "", 401},
        {"another's ticket", set, upload, stranger.Bearer(), 403},
        {"stale session", set, stale.Request(1, Uploads("Main", Progress(99))), stale.Bearer(), 401},
        {"stale revision", set, client.Request(0, Uploads("Main", Progress(99))), client.Bearer(), 409},
        {"another's session", "/api/v1/auth/Login", upload, stranger.Bearer(), 403},
        {"another's deletion", "/api/v1/auth/MarkAccountForDeletion", upload, stranger.Bearer(), 403},
        {"wrong signature", entry, tampered, "", 403},
        {"another's arguments", entry, borrowed, "", 403},
        {"read-only key", entry,
         FunctionCall(client, "UpdatePlayerData", Json::Parse(R"({"data": {"PendingRewards": "[]"}})")), "", 403},
        {"unknown function", entry, FunctionCall(client, "'; DROP TABLE players"), "", 404},
        {"unknown path", "/api/v1/SetRemoteValue", upload, "", 404},
        {"a level at the end of its type", set, main("Score", 2147483647), client.Bearer(), 400},
        {"coins past any play", set, main("Coins", 1'000'000'001), client.Bearer(), 400},
        {"fewer than no lives", set, main("Lives", -1), client.Bearer(), 400},
        {"a level played past the last", set, main("LastPlayedLevel", 1'000'002), client.Bearer(), 400},
        {"unlimited lives to the end of time", set, ending("UnlimitedLivesTimer", "9999-12-31T23:59:59Z"),
         client.Bearer(), 400},
        {"an unlimited booster for years", set, ending("UnlimitedBonusChronoTimer", "2030-01-01T00:00:00Z"),
         client.Bearer(), 400},
        {"another unlimited booster for years", set, ending("UnlimitedBonusLightningTimer", "2030-01-01T00:00:00Z"),
         client.Bearer(), 400},
        {"items doubled to the end of time", set, ending("SpecialItemX2Timer", "9999-12-31T23:59:59Z"), client.Bearer(),
         400},
        {"fewer than no joins of another state", set,
         client.Request(1, Uploads("Ladder", Json::Object({{"NumberOfLaddersJoined", -1}}))), client.Bearer(), 400},
        {"an index below none", set,
         client.Request(1, Uploads("Solo", Json::Parse(R"({"State": {"JoinSessionIndex": -2}})"))), client.Bearer(),
         400},
        {"more team events let go than the game keeps", set, client.Request(1, Uploads("TeamEvents", letGo(5))),
         client.Bearer(), 400},
        {"forty thousand team events let go", set, client.Request(1, Uploads("TeamEvents", letGo(40'000))),
         client.Bearer(), 400},
        {"more Sub Race windows paid than the game keeps", set,
         client.Request(1, Uploads("ClassicRace", Json::Object({{"JoinLivesPaid", windows(65)}}))), client.Bearer(),
         400},
        {"a list longer than any that play fills", set,
         client.Request(1, Uploads("Team", Json::Object({{"Gifts", gifts}}))), client.Bearer(), 400},
        {"such a list within a list", set,
         client.Request(1, Uploads("Team", Json::Object({{"Gifts", Json::Array({gifts})}}))), client.Bearer(), 400},
        {"a state nested past what its answers may hold", set, client.Request(1, Uploads("Team", Nested(100))),
         client.Bearer(), 400},
        // What every device would refuse to download: a number past any count that is no moment of its member's
        // form, and a moment that no clock gives.
        {"a number wider than any count", set,
         client.Request(1, Uploads("Team", Json::Object({{"Widest", std::numeric_limits<int64_t>::max()}}))),
         client.Bearer(), 400},
        {"a number past any that JSON carries exactly", set,
         client.Request(1, Uploads("Team", Json::Object({{"Huge", 1e308}}))), client.Bearer(), 400},
        {"a race joined in bare ticks", set, client.Request(1, Uploads("ClassicRace", race(Clock::UtcNow().Ticks()))),
         client.Bearer(), 400},
        {"a time shut out packed", set,
         client.Request(
             1, Uploads("TeamEvents", Json::Object({{"PlayerExcludedFromEventsUntil", Clock::UtcNow().ToBinary()}}))),
         client.Bearer(), 400},
        {"a time shut out of the team events for a month", set,
         client.Request(1, Uploads("TeamEvents", Json::Object({{"PlayerExcludedFromEventsUntil",
                                                                Clock::UtcNow().AddDays(30).Ticks()}}))),
         client.Bearer(), 400},
        {"a time shut out of the team events for two years", set,
         client.Request(1, Uploads("TeamEvents", Json::Object({{"PlayerExcludedFromEventsUntil",
                                                                Clock::UtcNow().AddDays(730).Ticks()}}))),
         client.Bearer(), 400},
        {"a race joined in year 9999", set,
         client.Request(1, Uploads("ClassicRace", race(DateTime::Utc(9999, 12, 31).ToBinary()))), client.Bearer(), 400},
        {"a race joined before the game was", set,
         client.Request(1, Uploads("ClassicRace", race(DateTime::Utc(2001, 1, 1).ToBinary()))), client.Bearer(), 400},
        {"a team event begun in year 9999", set,
         client.Request(1, Uploads("TeamEvents", Json::Object({{"CurrentTeamEventStartTimestamp",
                                                                DateTime::Utc(9999, 1, 1).Ticks()}}))),
         client.Bearer(), 400},
        {"an event's window that ends two centuries on", set,
         client.Request(
             1, Uploads("SocialEvents", Json::Parse(fmt::format(R"({{"EventsData": {{"weekly": {{"EndDate": {}}}}}}})",
                                                                DateTime::Utc(2227, 1, 1).ToBinary())))),
         client.Bearer(), 400},
        {"a ladder that ends in year 9999, kept as text", set,
         client.Request(1, Uploads("Ladder", Json::Object({{"LadderEndDateTime", "9999-12-31T00:00:00Z"}}))),
         client.Bearer(), 400},
        {"a star tournament that ended at no date", set,
         client.Request(1, Uploads("StarTournament", Json::Object({{"LastTournamentEndDate", "soon"}}))),
         client.Bearer(), 400},
        {"a cooking party switched off until 1970", set,
         client.Request(1, Uploads("Solo", Json::Parse(R"({"State": {"DisabledUntilUtc": {"SerializedValue":
             "1970-01-01T00:00:00.0000000"}}})"))),
         client.Bearer(), 400},
        {"a moment that no clock gives with another's ticket", set,
         client.Request(1, Uploads("ClassicRace", race(DateTime::Utc(9999, 12, 31).ToBinary()))), stranger.Bearer(),
         403},
        {"a score that the states do not hold", entry, score, "", 409},
        {"a score without a token", entry, unproven, "", 401},
        {"changes without a ticket", get, changes, "", 401},
        {"changes with another's ticket", get, changes, stranger.Bearer(), 403},
        {"changes under no policy", get, oddPolicy, client.Bearer(), 400},
        {"another's id for a new account", create, creation(stranger.Id()), "", 409},
        {"rubbish for a new account's id", create, creation("../../players"), "", 400},
    };
    for (const auto& [what, path, body, authorization, status] : cases) {
        const Reply reply = Post(path, body, authorization);
        EXPECT_EQ(reply.Status, status) << what;
        EXPECT_NE(reply.Body["Reason"].StringOr(), "") << what;
    }
    EXPECT_EQ(Upload(stale, 1, Json::Object()).Body["Code"], "DEVICE_SESSION_INVALIDATED");
    EXPECT_EQ(Stored(client), Progress(1));
    EXPECT_EQ(Post(entry, FunctionCall(client, "GetPlayerJsonData")).Body["score"], "1");
    // The last level that the game counts to, and the one that it then plays on at, are taken.
    const Json top = Json::Parse(R"({"Score": 1000000, "LastPlayedLevel": 1000001, "FirstDefeatLevels": [1000001]})");
    EXPECT_EQ(Upload(client, 1, Uploads("Main", top)).Status, 200);
    // As is a timer as long as the longest that a grant makes it.
    Json longest = top;
    longest.Set("UnlimitedLivesTimer", Clock::UtcNow().AddDays(ValueBounds::MaxTimerDays).ToIso());
    EXPECT_EQ(Upload(client, 2, Uploads("Main", longest)).Status, 200);
    // And the latest team events let go that the game keeps.
    EXPECT_EQ(Upload(client, 3, Uploads("TeamEvents", letGo(4))).Status, 200);
    // And the latest Sub Race windows paid that the game keeps.
    EXPECT_EQ(Upload(client, 4, Uploads("ClassicRace", Json::Object({{"JoinLivesPaid", windows(64)}}))).Status, 200);
    // And a race joined on a clock more than a year ahead, or one set back, and a team event's moments as it keeps
    // them, none for a time shut out among them.
    EXPECT_EQ(Upload(client, 5, Uploads("ClassicRace", race(Clock::UtcNow().AddDays(400).ToBinary()))).Status, 200);
    EXPECT_EQ(Upload(client, 6, Uploads("ClassicRace", race(Clock::UtcNow().AddDays(-400).ToBinary()))).Status, 200);
    EXPECT_EQ(Upload(client, 7,
                     Uploads("TeamEvents",
                             Json::Object({{"CurrentTeamEventStartTimestamp", Clock::UtcNow().Ticks()},
                                           {"PlayerExcludedFromEventsUntil", std::numeric_limits<int64_t>::min()}})))
                  .Status,
              200);
    // And a time shut out until the end of the event left.
    EXPECT_EQ(Upload(client, 8,
                     Uploads("TeamEvents", Json::Object({{"PlayerExcludedFromEventsUntil",
                                                          Clock::UtcNow().AddDays(6).Ticks()}})))
                  .Status,
              200);
    // And moments kept as text: a ladder ending on a clock a year ahead, a cooking party never switched off, and the
    // last purchase's date a century back that stands for none.
    EXPECT_EQ(Upload(client, 9,
                     Uploads("Ladder", Json::Object({{"LadderEndDateTime", Clock::UtcNow().AddDays(400).ToIso()}})))
                  .Status,
              200);
    EXPECT_EQ(Upload(client, 10,
                     Uploads("Solo", Json::Parse(R"({"State": {"DisabledUntilUtc": {"SerializedValue":
                         "0001-01-01T00:00:00.0000000"}, "JoinTimeUtc": {"SerializedValue": ""}}})")))
                  .Status,
              200);
    EXPECT_EQ(Upload(client, 11,
                     Uploads("Segmentation",
                             Json::Object({{"DateOfLastIapPurchased", Clock::UtcNow().AddYears(-100).ToIso()}})))
                  .Status,
              200);
}

TEST_F(LocalServerTest, StoresOnlyStatesThatReadBackAndServeAsTheyWereSent) {
    const Client client = Open("secret", "phone");
    const Json extremes = Json::Object({
        {"Minus", -1},
        {"Lowest", std::numeric_limits<int32_t>::min()},
        {"Highest", std::numeric_limits<int32_t>::max()},
        {"Exact", int64_t(CountLimits::MaxExactNumber)},
        {"Long", std::string(100'000, 'x')},
        {"Deep", Nested(60)},
    });
    ASSERT_EQ(Upload(client, 0, Uploads("Team", extremes)).Status, 200);
    const Json served = Changes(client, 1, "Download", {})["Download"][0];
    EXPECT_EQ(served["Json"], extremes);
    EXPECT_EQ(served["Hash"], JTokenExtensions::GetCanonicalHash(extremes));

    // Two patches, each within what a request may carry, that together nest the state past what an answer may hold.
    const int outer = 100;
    const int inner = 26;
    Json deep = extremes;
    deep.Set("Deep", Nested(outer, Json::Object({{"b", Nested(inner)}})));
    Changes(client, 1, "Flag", deep, "Team");
    std::string innermost = "/Deep";
    for (int level = 1; level < outer; ++level)
        innermost += "/a";
    const Json operations = Json::Array({
        Json::Object({{"op", "replace"}, {"path", "/Deep"}, {"value", Nested(outer)}}),
        Json::Object({{"op", "add"}, {"path", innermost + "/b"}, {"value", Nested(inner)}}),
    });
    const Reply refused =
        Upload(client, 1, Json::Object({{"Patches", Json::Array({Entry("Team", "Ops", operations)})}}));
    EXPECT_EQ(refused.Status, 400);
    EXPECT_EQ(refused.Body["Code"], "UNSERVABLE_STATE");
    EXPECT_EQ(Changes(client, 1, "Download", {})["Download"][0]["Json"], extremes) << "and the sync goes on";
}

TEST_F(LocalServerTest, PutsAsideAStoredStateThatCannotBeReadBackAndServesTheOthers) {
    const Client client = Open("secret", "phone");
    ASSERT_EQ(Upload(client, 0, Uploads("Main", Progress(4))).Status, 200);
    // As an older program or an operator could have left them.
    const std::string tooDeep = std::string(200, '[') + std::string(200, ']');
    const std::string wrapsTooDeep = Nested(126).Dump();
    {
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            const std::pair<const char*, std::string> stored[] = {
                {"Team", tooDeep}, {"StarTournament", "{"}, {"Meta", wrapsTooDeep}};
            for (const auto& [key, document] : stored)
                db.Run("INSERT INTO states (player, key, document, hash) VALUES (?, ?, ?, 'x')",
                       {client.Id(), key, document});
        });
    }
    std::mutex mutex;
    std::vector<std::string> warnings;
    const Log::Listener listener([&](LogSeverity severity, std::string_view line) {
        const std::scoped_lock lock(mutex);
        if (severity == LogSeverity::Warning && line.find("quarantined_states") != line.npos)
            warnings.emplace_back(line);
    });

    const Json local = Json::Array({Entry("Main", "Hash", "other"), Entry("Team", "Hash", "its own")});
    const Json more = Json::Object({{"LocalStates", local}, {"ClientConflictResolutionPolicy", "Download"}});
    const Json answer = Post("/api/v1/state/GetStateChanges", client.Request(1, more), client.Bearer()).Body;
    ASSERT_EQ(answer["Download"].Size(), 1u);
    EXPECT_EQ(answer["Download"][0]["Json"], Progress(4));
    EXPECT_EQ(answer["StatesInfo"]["States"].Size(), 1u);
    EXPECT_EQ(answer["Upload"], Json::Array({Json::Object({{"Name", "Team"}})})) << "The device's own goes up instead.";
    EXPECT_EQ(warnings.size(), 3u);
    server::Database db(services.DataFolder());
    db.Transaction([&] {
        const char* keys = "SELECT group_concat(key) AS keys FROM (SELECT key FROM quarantined_states ORDER BY key)";
        EXPECT_EQ(db.Row(keys)["keys"], "Meta,StarTournament,Team");
        EXPECT_EQ(db.Row("SELECT document FROM quarantined_states WHERE key = 'Team'")["document"], tooDeep);
    });
}

TEST_F(LocalServerTest, SetsAsideOnlyTheAskingPlayersOwnStatesPastWhatAnAnswerMayHold) {
    const server::ServiceLimits limits;
    const Client ann = Open("ann", "phone");
    const Client bob = Open("bob", "phone");
    ASSERT_EQ(Upload(ann, 0, Uploads("Main", Progress(4))).Status, 200);
    ASSERT_EQ(Upload(bob, 0, Uploads("Main", Progress(7))).Status, 200);
    // As an older program or an operator could have left them: each alone within the bound, not all together.
    const std::string half = Json::Object({{"Padding", std::string(limits.DocumentBytes / 2, 'x')}}).Dump();
    const auto storeLarge = [&](const Client& client) {
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            for (const char* key : {"Team", "Meta", "Legacy"})
                db.Run("INSERT INTO states (player, key, document, hash) VALUES (?, ?, ?, 'x')",
                       {client.Id(), key, half});
        });
    };
    storeLarge(ann);
    storeLarge(bob);
    const auto quarantined = [&](const Client& client) {
        server::Database db(services.DataFolder());
        int64_t count = 0;
        db.Transaction([&] {
            count =
                db.Row("SELECT count(*) AS n FROM quarantined_states WHERE player = ?", {client.Id()})["n"].AsInt64();
        });
        return count;
    };
    const Json changes = ann.Request(1, Json::Object({{"LocalStates", Json::Array({Entry("Main", "Hash", "mine")})},
                                                      {"ClientConflictResolutionPolicy", "Download"}}));
    Json rubbish = changes;
    rubbish.Set("LocalStates", Json::Array({Json::Object({{"StateKey", 5}})}));
    const std::tuple<const char*, Json, std::string, int> refused[] = {
        {"a stranger", changes, "", 401},
        {"another player's ticket", changes, bob.Bearer(), 403},
        {"rubbish", rubbish, ann.Bearer(), 400},
    };
    for (const auto& [what, body, bearer, status] : refused)
        EXPECT_EQ(Post("/api/v1/state/GetStateChanges", body, bearer).Status, status) << what;
    EXPECT_EQ(quarantined(ann), 0) << "a refused request sets nothing aside";

    const Json answer = Post("/api/v1/state/GetStateChanges", changes, ann.Bearer()).Body;
    EXPECT_EQ(quarantined(ann), 2) << "the largest go until the rest fit";
    EXPECT_EQ(quarantined(bob), 0) << "and only the asking player's";
    size_t bytes = 0;
    for (const Json& download : answer["Download"].Items())
        bytes += download["Json"].Dump().size();
    EXPECT_LE(bytes, limits.DocumentBytes);
    EXPECT_EQ(answer["StatesInfo"]["States"].Size(), 2u);
    ASSERT_EQ(Upload(ann, 1, Uploads("Main", Progress(5))).Status, 200) << "and uploads fit again";
}

TEST_F(LocalServerTest, TakesADatabaseCutShortOrOfRubbishForDamage) {
    TempFolder real;
    {
        server::Database db(real.Path());
        db.Transaction([&] {
            for (int row = 0; row < 300; ++row)
                db.Run("INSERT INTO telemetry (sink, received, bytes, body) VALUES ('logs', ?, 1000, ?)",
                       {server::NowText(), std::string(1000, char('a' + row % 26))});
        });
    }
    const std::filesystem::path file = server::Database::FileIn(real.Path());
    ASSERT_GT(std::filesystem::file_size(file), 250'000u);
    ASSERT_FALSE(Files::Exists(file.string() + "-wal")) << "The database is whole in its file.";

    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> damages[] = {
        {"cut to 4 KB", [](const auto& copy) { std::filesystem::resize_file(copy, 4 << 10); }},
        {"cut to 64 KB", [](const auto& copy) { std::filesystem::resize_file(copy, 64 << 10); }},
        {"cut to 200 KB", [](const auto& copy) { std::filesystem::resize_file(copy, 200 << 10); }},
        {"1 KB of rubbish", [](const auto& copy) { Files::Write(copy, std::string(1 << 10, '\x5a')); }},
    };
    for (const auto& [what, damage] : damages) {
        TempFolder folder;
        Files::Copy(file, server::Database::FileIn(folder.Path()));
        damage(server::Database::FileIn(folder.Path()));
        EXPECT_THROW(server::LocalServer({.DataFolder = folder.Path(), .ServedFolder = folder.Path()}),
                     server::DamagedDatabase)
            << what;
    }
    TempFolder whole;
    Files::Copy(file, server::Database::FileIn(whole.Path()));
    EXPECT_NO_THROW(server::LocalServer({.DataFolder = whole.Path(), .ServedFolder = whole.Path()}));

    // A server's database of many players, which is too large to be read whole at every start.
    {
        server::Database db(real.Path());
        db.Transaction([&] {
            db.Run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                   "INSERT INTO telemetry (sink, received, bytes, body) SELECT 'logs', ?, 1000, hex(zeroblob(500)) "
                   "FROM n",
                   {server::NowText()});
        });
    }
    const uintmax_t large = std::filesystem::file_size(file);
    ASSERT_GT(large, 40u << 20);
    ASSERT_FALSE(Files::Exists(file.string() + "-wal"));
    for (const uintmax_t cut : {uintmax_t(4 << 10), uintmax_t(36 << 20), large - 4096}) {
        TempFolder folder;
        Files::Copy(file, server::Database::FileIn(folder.Path()));
        std::filesystem::resize_file(server::Database::FileIn(folder.Path()), cut);
        EXPECT_THROW(server::LocalServer({.DataFolder = folder.Path(), .ServedFolder = folder.Path()}),
                     server::DamagedDatabase)
            << "cut to " << cut << " bytes of " << large;
    }
    EXPECT_NO_THROW(server::LocalServer({.DataFolder = real.Path(), .ServedFolder = real.Path()}));
}

TEST_F(LocalServerTest, WritesThroughNoLinkInPlaceOfItsDatabaseOrJournal) {
    TempFolder elsewhere;
    {
        server::Database db(elsewhere.Path());
    }
    const std::filesystem::path outside = server::Database::FileIn(elsewhere.Path());
    const std::string before = Files::Read(outside);
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> links[] = {
        {"a link to a database elsewhere",
         [&](const auto& folder) { std::filesystem::create_symlink(outside, server::Database::FileIn(folder)); }},
        {"a link to nothing yet",
         [&](const auto& folder) {
             std::filesystem::create_symlink(elsewhere.Path() / "new.db", server::Database::FileIn(folder));
         }},
        {"a journal that links elsewhere",
         [&](const auto& folder) {
             std::filesystem::create_symlink(elsewhere.Path() / "journal",
                                             server::Database::FileIn(folder).string() + "-wal");
         }},
    };
    for (const auto& [what, link] : links) {
        TempFolder folder;
        link(folder.Path());
        EXPECT_THROW(server::LocalServer({.DataFolder = folder.Path(), .ServedFolder = folder.Path()}),
                     server::DamagedDatabase)
            << what;
        EXPECT_THROW(server::Operator(folder.Path()).PlayerIds(), server::DamagedDatabase) << what;
    }
    EXPECT_EQ(Files::Read(outside), before);
    EXPECT_THAT(Files::List(elsewhere.Path()), testing::ElementsAre(outside)) << "and nothing is made there";
}

TEST_F(LocalServerTest, RefusesOversizedUploadsBeforeTheyHoldUpOthers) {
    const server::ServiceLimits limits;
    const Client client = Open("secret", "phone");
    Upload(client, 0, Uploads("Main", Progress(1)));
    const auto padded = [](size_t bytes) { return Json::Object({{"Padding", std::string(bytes, 'x')}}); };
    const auto patches = [](Json operations) {
        return Json::Object({{"Patches", Json::Array({Entry("Main", "Ops", std::move(operations))})}});
    };
    Json operations = Json::Array();
    for (size_t i = 0; i <= limits.PatchOperations; ++i)
        operations.Add(Json::Object({{"op", "replace"}, {"path", "/Score"}, {"value", int(i)}}));
    const Json removal = Json::Object({{"op", "remove"}, {"path", "/Score"}});
    Json manyOperations = Json::Array(std::vector<Json>(100'000, removal));

    // While another holds the database, these are still turned down, long before its 5 s wait for the lock would end.
    server::Database db(services.DataFolder());
    db.Transaction([&] {
        for (const auto& [what, lists] :
             {std::pair{"too many operations", patches(operations)},
              std::pair{"far too many operations", patches(manyOperations)},
              std::pair{"too large a state", Uploads("Meta", padded(limits.DocumentBytes))}}) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(Upload(client, 1, lists).Status, 413) << what;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << what;
        }
    });

    // A patch that makes a state too large is found out once it is applied.
    const Json grown = padded(limits.DocumentBytes);
    Changes(client, 1, "Flag", grown);
    const Json add = Json::Object({{"op", "add"}, {"path", "/Padding"}, {"value", grown["Padding"]}});
    const Json removals = Json::Parse(R"([{"op": "remove", "path": "/Score"}, {"op": "remove", "path": "/Coins"}])");
    EXPECT_EQ(Upload(client, 1, patches(Json::Array({add, removals[0], removals[1]}))).Status, 413);
    EXPECT_EQ(Stored(client), Progress(1));
    EXPECT_EQ(Upload(client, 1, Uploads("Meta", padded(limits.DocumentBytes - 100))).Status, 200);
    EXPECT_EQ(Upload(client, 2, Uploads("Account", padded(100))).Status, 413) << "A player's states are one document.";

    const auto setData = [&](const char* key, size_t bytes) {
        const Json data = Json::Object({{"data", Json::Object({{key, std::string(bytes, 'x')}})}});
        return Post("/api/v1/EntryPoint", FunctionCall(client, "UpdatePlayerData", data)).Status;
    };
    EXPECT_EQ(setData("First", limits.DocumentBytes / 2), 200);
    EXPECT_EQ(setData("Second", limits.DocumentBytes / 2), 413) << "All of a player's data is one document.";
    EXPECT_EQ(setData("Second", 100), 200);
}

TEST_F(LocalServerTest, TakesTheOlderRoadsCountsAndTimersOnlyWithinTheStatesBounds) {
    const Client client = Open("older", "phone");
    const auto packed = [](DateTime moment) { return std::to_string(moment.ToBinary()); };
    const DateTime farAhead = Clock::UtcNow().AddDays(ValueBounds::MaxTimerDays + 30);
    const std::tuple<const char*, const char*, std::string, int> cases[] = {
        {"lives", "Lives", "5", 200},
        {"coins", "Coins", "120", 200},
        {"an inventory", "BonusInventory", R"({"magnet": 2})", 200},
        {"a timer an hour ahead", "unlimitedLivesTimer", packed(Clock::UtcNow().AddHours(1)), 200},
        {"stars", "stars", "40", 200},
        {"a key of its own", "hasSeenIntro", "2000000000", 200},
        {"stars past any count", "stars", "2000000000", 400},
        {"a win streak below none", "winStreak", "-3", 400},
        {"a team score past any count", "pendingWeeklyScore", "2000000000", 400},
        {"a team score that is no number", "pendingWeeklyScore", "many", 400},
        {"lives past any count", "Lives", "2000000000", 400},
        {"coins below none", "Coins", "-50", 400},
        {"coins that are no number", "Coins", "lots", 400},
        {"an inventory of null", "BonusInventory", "null", 400},
        {"an inventory that is a list", "BonusInventory", "[2]", 400},
        {"boosters past any count", "BonusInventory", R"({"magnet": 2000000000})", 400},
        {"unlimited lives for years", "unlimitedLivesTimer", packed(farAhead), 400},
        {"doubled items for years", "specialItem_x2Timer", packed(farAhead), 400},
        {"a timer that is no moment", "unlimitedBonusChronoTimer", "soon", 400},
        {"the next life in half an hour", "LivesTimer", Clock::UtcNow().AddMinutes(30).ToString(), 200},
        {"the next life of a clock set back", "LivesTimer", DateTime::Utc(2019, 6, 1).ToString(), 200},
        {"no next life", "LivesTimer", DateTime().ToString(), 200},
        {"the next life in year 9999", "LivesTimer", DateTime::Utc(9999, 12, 31).ToString(), 400},
        {"a next life that is no moment", "LivesTimer", "soon", 400},
        {"a star tournament's place", "lastTournamentRank", "3", 200},
        {"no star tournament's place", "lastTournamentRank", "-1", 200},
        {"a star tournament's place below none", "lastTournamentRank", "-5", 400},
        {"a star tournament's place past any count", "lastTournamentRank", "2000000000", 400},
        {"a star tournament's level past the last", "lastTournamentDifficultyTiersLevel", "2000000000", 400},
        {"a star tournament's tiers that are no number", "lastTournamentDifficultyTiers", "many", 400},
    };
    for (const auto& [what, key, value, status] : cases) {
        const Json data = Json::Object({{"data", Json::Object({{key, value}})}});
        EXPECT_EQ(Post("/api/v1/EntryPoint", FunctionCall(client, "UpdatePlayerData", data)).Status, status) << what;
    }
    const Json stored = Function(client, "GetPlayerJsonData").Body;
    EXPECT_EQ(stored["Lives"], "5");
    EXPECT_EQ(stored["Coins"], "120");
    EXPECT_EQ(stored["BonusInventory"], R"({"magnet": 2})");
    EXPECT_EQ(stored["stars"], "40");
}

TEST_F(LocalServerTest, StartsOnlyOnAFolderOfItsOwnWithADatabaseThatItKnows) {
    EXPECT_THROW(server::LocalServer({.DataFolder = services.DataFolder()}), std::runtime_error);
    services.Operate().SetRemoteValue("PRICE", 500);

    const auto version = [](server::Database& db) {
        int64_t found = 0;
        db.Transaction([&] { found = db.Row("PRAGMA user_version")["user_version"].AsInt64(); });
        return found;
    };
    const auto setVersion = [](const std::filesystem::path& folder, int number) {
        server::Database db(folder);
        db.Transaction([&] { db.Run(fmt::format("PRAGMA user_version = {}", number).c_str()); });
    };
    server::Database served(services.DataFolder());
    const int64_t current = version(served);
    EXPECT_GE(current, 2);

    // A database from before there were versions is of the first one.
    TempFolder older;
    server::Operator(older.Path()).SetRemoteValue("PRICE", 700);
    setVersion(older.Path(), 0);
    {
        const server::LocalServer server({.DataFolder = older.Path()});
        EXPECT_THROW(server::LocalServer({.DataFolder = older.Path()}), std::runtime_error);
    }
    server::Database upgraded(older.Path());
    EXPECT_EQ(version(upgraded), current);
    upgraded.Transaction([&] { EXPECT_EQ(upgraded.Row("SELECT value FROM remote_values")["value"], "700"); });

    TempFolder newer;
    setVersion(newer.Path(), int(current) + 1);
    EXPECT_THROW(server::LocalServer({.DataFolder = newer.Path()}), std::runtime_error);
    EXPECT_THROW(server::Database{newer.Path()}, std::runtime_error);
}

TEST_F(LocalServerTest, MakesALostAccountAgainUnderTheIdOfItsSave) {
    const auto login = [](const char* playerId) {
        return HostedLogin("LoginWithAndroidDeviceId",
                           Json::Object({{"Id", "lost token"}, {"CreateAccount", true}, {"PlayerId", playerId}}))
            .Body;
    };
    const Json made = login("0123456789ABCDEF");
    EXPECT_EQ(made["PlayerId"], "0123456789ABCDEF");
    EXPECT_EQ(made["NewlyCreated"], true);

    const Json again = login("FEDCBA9876543210");
    EXPECT_EQ(again["PlayerId"], "0123456789ABCDEF") << "the credential decides, once it is known";
    EXPECT_EQ(again["NewlyCreated"], false);
}

TEST_F(LocalServerTest, LinksAPlatformAccountToOnePlayerUntilThatOneIsDeleted) {
    const auto code = [](const char* text) { return Json::Object({{"ServerAuthCode", text}}); };
    const auto link = [&](const Client& client) {
        return Post("/hosted/v1/LinkPlayGamesAccount", code("ann:s3cret"), client.Bearer())
            .Body["Code"]
            .StringOr("linked");
    };
    const Client first = Open("first", "phone");
    const Client second = Open("second", "phone");

    EXPECT_EQ(HostedLogin("LoginWithPlayGames", code("ann:s3cret")).Body["Code"], "AccountNotFound");
    EXPECT_EQ(link(first), "linked");
    EXPECT_EQ(link(second), "LinkedAccountAlreadyClaimed");
    EXPECT_EQ(HostedLogin("LoginWithPlayGames", code("ann:guess")).Status, 401);
    EXPECT_EQ(
        HostedLogin("LoginWithPlayGames", code("ann:s3cret")).Body["InfoResultPayload"]["AccountInfo"]["CustomId"],
        "first");

    services.Operate().MarkAccountDeleted(first.Id());
    EXPECT_TRUE(Open("first", "phone").Login["InfoResultPayload"]["UserReadOnlyData"].Contains("DeletionRequestedAt"));
    EXPECT_EQ(Post("/api/v1/auth/Login", first.Request(0), first.Bearer()).Status, 410);
    EXPECT_EQ(link(second), "linked");
}

TEST_F(LocalServerTest, BoardsShowWhatTheStatesSayAmongSamples) {
    const Client client = Open("secret", "phone");
    Upload(client, 0, Uploads("Main", Progress(500)));
    Upload(client, 1,
           Uploads("Account", Json::Parse(R"({"DisplayName": "Ann", "Country": "NZ", "HasSeasonPass": "odd"})")));
    const auto call = [&](const char* name, const char* arguments) {
        return Post("/api/v1/EntryPoint", FunctionCall(client, name, Json::Parse(arguments))).Body;
    };

    const Json world = call("GetGlobalLeaderboard", R"({"limit": 50})");
    ASSERT_EQ(world.Size(), 50u);
    EXPECT_EQ(world[0]["name"], "Ann");
    EXPECT_EQ(world[0]["hasSeasonPass"], Json(false));
    EXPECT_FALSE(world[0].Contains("coins"));
    EXPECT_TRUE(
        std::ranges::is_sorted(world.Items(), std::greater(), [](const Json& row) { return row["score"].AsInt(); }));
    EXPECT_EQ(
        call("GetPlayerProfiles", Json::Object({{"playerIds", world[7]["id"].AsString() + ",nobody"}}).Dump().c_str()),
        Json::Array({world[7]}));
    EXPECT_EQ(call("GetLocalLeaderboard", R"({"country": "NZ", "limit": 100})")[0]["id"], client.Id());
    EXPECT_NE(call("GetLocalLeaderboard", R"({"country": "FR", "limit": 100})")[0]["id"], client.Id());
}

TEST_F(LocalServerTest, SendsRemoteValuesWhenTheyChange) {
    services.Operate().SetRemoteValue("PRICE", 500);
    services.Operate().SetRemoteValue("LIVES", 5);
    services.Server().SetRemoteValue("LIVES", 8);
    const Json config = Post("/api/v2/config", Json::Object()).Body["config"];
    EXPECT_EQ(config["conf"]["PRICE"], 500);
    EXPECT_EQ(config["conf"]["LIVES"], 8);

    const Json known = Json::Object({{"ch", config["config_hash"]}});
    EXPECT_FALSE(Post("/api/v2/config", known).Body.Contains("config"));
    services.Operate().SetRemoteValue("PRICE", nullptr);
    const Json changed = Post("/api/v2/config", known).Body["config"]["conf"];
    EXPECT_TRUE(changed.IsObject() && !changed.Contains("PRICE"));
}

TEST_F(LocalServerTest, ServesOnlyWhatIsInTheContentFolder) {
    Files::Write(services.ServedFolder() / "levels/1.json", "[1]");
    EXPECT_EQ(Get("/content/levels/1.json").Content, "[1]");
    EXPECT_EQ(Get("/ping").Headers.Find("X-Server-Time").value_or("").substr(0, 16), "2027-01-04T09:00");
    for (const char* path : {"/content/levels", "/content/levels/2.json", "/content/%2e%2e/data/services.db",
                             "/content/..%2fdata%2fservices.db", "/content//etc/passwd", "/content/levels/1.json%00"})
        EXPECT_EQ(Get(path).StatusCode / 100, 4) << path;
}

TEST_F(LocalServerTest, SinksCheckCredentialsAndKeepOnlyTheNewest) {
    const ServiceSettings& settings = ServiceSettings::Current();
    const std::pair<const char*, std::string> sinks[] = {
        {"/v1/metrics", "Basic " + Digest::ToBase64(settings.MetricsUser + ":" + settings.MetricsPassword)},
        {"/logs/v1/singles", "Bearer " + settings.LogsKey},
        {"/analytics/v1/events", "Bearer " + settings.AnalyticsKey},
    };
    const Json record = Json::Array({std::string(server::Sinks::MaxBytesKept / 3, 'x')});
    for (const auto& [path, authorization] : sinks) {
        EXPECT_EQ(Post(path, Json::Array(), authorization + "x").Status, 401) << path;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Post(path, record, authorization).Status, 200) << path;
    }
    server::Database db(services.DataFolder());
    db.Transaction([&] {
        EXPECT_EQ(db.Row("SELECT group_concat(serial) AS kept FROM (SELECT serial FROM telemetry ORDER BY 1)")["kept"],
                  "3,4,7,8,11,12");
    });
}

TEST_F(LocalServerTest, TelemetryGivesWayOnANearlyFullDiskAndTheJournalStaysSmall) {
    const std::string analytics = "Bearer " + ServiceSettings::Current().AnalyticsKey;
    const Json record = Json::Array({std::string(100'000, 'x')});
    const std::filesystem::path journal = server::Database::FileIn(services.DataFolder()).string() + "-wal";
    uintmax_t largest = 0;
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(Post("/analytics/v1/events", record, analytics).Status, 200);
        largest = std::max(largest, std::filesystem::file_size(journal));
    }
    EXPECT_LT(largest, 2u << 20) << "the journal is folded in and cut back";
    // Small records as the game sends them, many to a page.
    {
        server::Database db(services.DataFolder());
        db.Transaction([&] { db.Run("DELETE FROM telemetry"); });
    }
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(Post("/analytics/v1/events", Json::Array({std::string(600, 'y')}), analytics).Status, 200);

    Files::LimitRoom(services.DataFolder(), Files::BytesUnder(services.DataFolder()) + (1 << 20));
    const auto kept = [&] {
        server::Database db(services.DataFolder());
        int count = 0;
        db.Transaction([&] { count = db.Row("SELECT count(*) AS n FROM telemetry")["n"].AsInt(); });
        return count;
    };
    // What was kept gives way a little at each request, and never takes a burst of room in the journal for it. A
    // reader that holds the file as it was keeps the journal from being cut back, so that it shows what the change
    // wrote there, as a request that reads during it would.
    const int before = kept();
    ASSERT_GT(before, 1);
    {
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(server::Database::FileIn(services.DataFolder()).c_str(), &reader), SQLITE_OK);
        const std::shared_ptr<sqlite3> closing(reader, sqlite3_close);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM telemetry", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(Post("/analytics/v1/events", record, analytics).Status, 200);
        EXPECT_LT(std::filesystem::file_size(journal), 64u << 10) << "the records go a few at a time";
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    }
    largest = 0;
    for (int request = 0; request < 2 * before && kept() > 0; ++request) {
        EXPECT_EQ(Post("/analytics/v1/events", record, analytics).Status, 200) << "the game has nothing to send again";
        largest = std::max(largest, std::filesystem::file_size(journal));
    }
    EXPECT_EQ(kept(), 0);
    EXPECT_LT(largest, 64u << 10) << "the records go a few at a time";
    EXPECT_EQ(std::filesystem::file_size(journal), 0u) << "and the journal gives its room back";
    const Client player = Open("disk", "phone");
    EXPECT_EQ(Upload(player, 0, Uploads("Main", Progress(3))).Status, 200) << "while the states are still kept";
    EXPECT_EQ(Stored(player)["Score"], 3);
    Files::LimitRoom(services.DataFolder(), std::numeric_limits<std::uintmax_t>::max());
}

TEST_F(LocalServerTest, AServerProcessAnswersOnTheClockThatItStartedOnAndNotTheHosts) {
    // Years apart, and apart from the host's date: the time comes from the start and the seconds since.
    for (const std::string clock : {"2031-05-06T07:08:09Z", "2019-11-30T23:58:00Z"}) {
        const TempFolder folder;
        const ServerProcess process(folder.Path(), clock);
        HttpTransport::RouteServicesTo(process.Origin());
        EXPECT_EQ(Get("/ping").Headers.Find("X-Server-Time").value_or("").substr(0, 16), clock.substr(0, 16));
    }
}

TEST_F(LocalServerTest, LosesNothingAcknowledgedWhenKilledInMidUpload) {
    const auto pair = [](int level) {
        Json state = Progress(level);
        state.Set("Padding", std::string(100'000, 'x'));
        return Json::Object({{"Uploads", Json::Array({Entry("Main", "Json", state), Entry("Meta", "Json", state)})}});
    };
    int acknowledged = 0;
    for (int round = 0; round < 6; ++round) {
        ServerProcess process(DataFolder());
        HttpTransport::RouteServicesTo(process.Origin());
        const Client client = Open("secret", "phone");
        const Json held = Changes(client, 0, "Download", {});
        int revision = held["StatesInfo"]["ClientStatesRevision"].AsInt();
        ASSERT_GE(revision, acknowledged);
        for (const Json& download : held["Download"].Items())
            ASSERT_EQ(download["Json"]["Score"], revision);

        ASSERT_EQ(Upload(client, revision, pair(revision + 1)).Status, 200);
        acknowledged = ++revision;
        const auto upload =
            Send("/api/v1/state/SetPlayerState", client.Request(revision, pair(revision + 1)).Dump(), client.Bearer());
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * round));
        process.Kill();
        RunUntil([&] { return upload.IsDone(); });
        if (!upload.Error()) ++acknowledged;
    }
}

} // namespace
} // namespace pitfold

namespace pitfold {
namespace {

class StoreRouteTest : public LocalServerTest {
protected:
    static std::string Product(const char* suffix) { return "app.pitfold.iap." + std::string(suffix); }
    static Reply Buy(const Client& client, const std::string& order, const std::string& product) {
        return Post("/store/v1/Purchase", Json::Object({{"OrderId", order}, {"ProductId", product}}), client.Bearer());
    }
    static Json Pending(const Client& client) {
        return Post("/store/v1/Pending", Json::Object(), client.Bearer()).Body;
    }
    /// The ids of the orders handed out to that device.
    static std::vector<std::string> HandedTo(const Client& client, const Json& device) {
        const Reply reply = Post("/store/v1/Pending", Json::Object({{"DeviceId", device}}), client.Bearer());
        EXPECT_EQ(reply.Status, 200);
        std::vector<std::string> ids;
        for (const Json& order : reply.Body["Orders"].Items())
            ids.push_back(order["OrderId"].AsString());
        return ids;
    }
};

/// An order that the phone bought and paid, and could not say it had delivered before it went offline, is handed out
/// to the phone alone: the tablet, finding it pending, would pay it a second time. Should the phone never come back,
/// the tablet has it once the hold lapses.
TEST_F(StoreRouteTest, AnOrderLeftUndeliveredIsHandedOutToTheDeviceThatBoughtItAloneUntilItsHoldLapses) {
    const Client phone = Open("buyer", "phone");
    const Client tablet = Open("buyer", "tablet");
    const auto buyOn = [](const Client& client, const std::string& order, const Json& device) {
        return Post("/store/v1/Purchase",
                    Json::Object({{"OrderId", order}, {"ProductId", Product("pack_2")}, {"DeviceId", device}}),
                    client.Bearer())
            .Status;
    };
    ASSERT_EQ(buyOn(phone, "phones", "phone"), 200);
    EXPECT_THAT(HandedTo(tablet, "tablet"), testing::IsEmpty()) << "held for the phone";
    EXPECT_THAT(HandedTo(tablet, Json()), testing::IsEmpty()) << "nor handed to an older game that names no device";
    EXPECT_THAT(HandedTo(phone, "phone"), testing::ElementsAre("phones"));
    EXPECT_THAT(HandedTo(phone, "phone"), testing::ElementsAre("phones")) << "again, until it is delivered";
    ASSERT_EQ(buyOn(phone, "older", Json()), 200);
    EXPECT_THAT(HandedTo(tablet, "tablet"), testing::ElementsAre("older")) << "an older game's order is nobody's yet";
    EXPECT_THAT(HandedTo(phone, "phone"), testing::ElementsAre("phones")) << "and the tablet's now";

    const Client other = Open("other", "others-phone");
    const std::tuple<const char*, std::string, Json, std::string, int> cases[] = {
        {"another player's device", "/store/v1/Pending", Json::Object({{"DeviceId", "others-phone"}}), tablet.Bearer(),
         403},
        {"a device of nobody's", "/store/v1/Pending", Json::Object({{"DeviceId", "made-up"}}), tablet.Bearer(), 403},
        {"the phone's device on another player's ticket", "/store/v1/Pending", Json::Object({{"DeviceId", "phone"}}),
         other.Bearer(), 403},
        {"a stranger naming the phone", "/store/v1/Pending", Json::Object({{"DeviceId", "phone"}}), "", 401},
        {"a number for a device", "/store/v1/Pending", Json::Object({{"DeviceId", 7}}), tablet.Bearer(), 400},
        {"an empty device", "/store/v1/Pending", Json::Object({{"DeviceId", ""}}), tablet.Bearer(), 400},
        {"an endless device", "/store/v1/Pending", Json::Object({{"DeviceId", std::string(100'000, 'x')}}),
         tablet.Bearer(), 400},
        {"a device in rubbish", "/store/v1/Pending", Json::Object({{"DeviceId", "phone' OR 1=1 --"}}), tablet.Bearer(),
         403},
        {"a purchase for another player's device", "/store/v1/Purchase",
         Json::Object({{"OrderId", "new"}, {"ProductId", Product("pack_2")}, {"DeviceId", "others-phone"}}),
         tablet.Bearer(), 403},
        {"a purchase for a device that is a record", "/store/v1/Purchase",
         Json::Object({{"OrderId", "new"}, {"ProductId", Product("pack_2")}, {"DeviceId", Json::Object()}}),
         tablet.Bearer(), 400},
    };
    for (const auto& [what, path, body, authorization, status] : cases)
        EXPECT_EQ(Post(path, body, authorization).Status, status) << what;
    EXPECT_THAT(HandedTo(phone, "phone"), testing::ElementsAre("phones")) << "nothing refused took the hold";
    EXPECT_THAT(HandedTo(phone, "phone"), testing::Not(testing::Contains("new"))) << "nor booked an order";

    Clock::Set(Clock::UtcNow().AddDays(8));
    EXPECT_THAT(HandedTo(tablet, "tablet"), testing::UnorderedElementsAre("phones", "older"))
        << "the phone's hold lapsed";
    EXPECT_THAT(HandedTo(phone, "phone"), testing::IsEmpty()) << "both held for the tablet now";
    EXPECT_EQ(Post("/store/v1/Deliver", Json::Object({{"OrderId", "phones"}}), tablet.Bearer()).Status, 200);
    Clock::Set(Clock::UtcNow().AddDays(8));
    EXPECT_THAT(HandedTo(phone, "phone"), testing::ElementsAre("older")) << "a delivered order is nobody's";
}

TEST_F(StoreRouteTest, KeepsAPurchasePendingUntilDeliveredAndRecordsARepeatedOrderOnce) {
    const Client client = Open("buyer", "phone");
    EXPECT_EQ(Buy(client, "order-1", Product("coins_0")).Status, 200);
    EXPECT_EQ(Buy(client, "order-1", Product("coins_0")).Status, 200) << "an answer lost on the way is asked again";
    EXPECT_EQ(Buy(client, "order-2", Product("noads")).Status, 200);

    const Json pending = Pending(client);
    ASSERT_EQ(pending["Orders"].Size(), 2u);
    EXPECT_EQ(pending["Orders"][0]["OrderId"], "order-1");
    EXPECT_EQ(pending["Orders"][0]["ProductId"], Product("coins_0"));
    EXPECT_EQ(pending["NoAds"], true);

    EXPECT_EQ(Post("/store/v1/Deliver", Json::Object({{"OrderId", "order-1"}}), client.Bearer()).Status, 200);
    EXPECT_EQ(Post("/store/v1/Deliver", Json::Object({{"OrderId", "order-1"}}), client.Bearer()).Status, 200);
    EXPECT_EQ(Pending(client)["Orders"].Size(), 1u);

    // A reinstall logs in as the same player, and finds what was bought.
    const Client again = Open("buyer", "new phone");
    EXPECT_EQ(Pending(again)["NoAds"], true);
    EXPECT_EQ(Pending(Open("someone else", "phone"))["NoAds"], false);
}

TEST_F(StoreRouteTest, SellsAPackThatTheCatalogueSellsOnceOnlyOnceToEachPlayer) {
    const Client client = Open("buyer", "phone");
    const Client other = Open("someone else", "phone");
    // The beginner's pack, and every pack that switches advertisements off for good.
    size_t booked = 0;
    for (const char* pack : {"beginner.pack", "noads", "noads_special", "noads.heartsrefill", "noads.discounted"}) {
        const std::string first = std::string("first ") + pack;
        EXPECT_EQ(Buy(client, first, Product(pack)).Status, 200) << pack;
        EXPECT_EQ(Buy(client, first, Product(pack)).Status, 200) << pack << ": the same order, asked again";
        const Reply second = Buy(client, std::string("second ") + pack, Product(pack));
        EXPECT_EQ(second.Status, 409) << pack;
        EXPECT_EQ(second.Body["Code"], "AlreadyOwned") << pack;
        EXPECT_EQ(Pending(client)["Orders"].Size(), ++booked) << pack << ": the refused order is not booked";
        EXPECT_EQ(Buy(other, std::string("theirs ") + pack, Product(pack)).Status, 200) << pack;
    }
    EXPECT_EQ(Buy(client, "coins-1", Product("coins_0")).Status, 200);
    EXPECT_EQ(Buy(client, "coins-2", Product("coins_0")).Status, 200) << "coins sell again and again";
}

TEST_F(StoreRouteTest, RefusesStrangersOtherPlayersOrdersRubbishAndProductsWithoutABundle) {
    const Client client = Open("buyer", "phone");
    const Client other = Open("other", "phone");
    ASSERT_EQ(Buy(client, "mine", Product("pack_2")).Status, 200);

    const Json order = Json::Object({{"OrderId", "new"}, {"ProductId", Product("pack_2")}});
    const std::tuple<const char*, std::string, Json, std::string, int> cases[] = {
        {"no ticket", "/store/v1/Purchase", order, "", 401},
        {"a made-up ticket", "/store/v1/Purchase", order, "Bearer made-up", 401},
        {"a stranger's pending", "/store/v1/Pending", Json::Object(), "", 401},
        {"another's order again", "/store/v1/Purchase",
         Json::Object({{"OrderId", "mine"}, {"ProductId", Product("pack_2")}}), other.Bearer(), 409},
        {"the same order for another product", "/store/v1/Purchase",
         Json::Object({{"OrderId", "mine"}, {"ProductId", Product("pack_4")}}), client.Bearer(), 409},
        {"another's delivery", "/store/v1/Deliver", Json::Object({{"OrderId", "mine"}}), other.Bearer(), 404},
        {"no such product", "/store/v1/Purchase", Json::Object({{"OrderId", "x"}, {"ProductId", "free.coins"}}),
         client.Bearer(), 404},
        {"a layout token", "/store/v1/Purchase",
         Json::Object({{"OrderId", "y"}, {"ProductId", "noads_regular_and_special_packs"}}), client.Bearer(), 404},
        {"no order id", "/store/v1/Purchase", Json::Object({{"ProductId", Product("pack_2")}}), client.Bearer(), 400},
        {"a number for an id", "/store/v1/Purchase", Json::Object({{"OrderId", 5}, {"ProductId", 5}}), client.Bearer(),
         400},
        {"not JSON", "/store/v1/Purchase", "{\"OrderId\":", client.Bearer(), 400},
    };
    for (const auto& [what, path, body, authorization, status] : cases) {
        const Reply reply = Post(path, body, authorization);
        EXPECT_EQ(reply.Status, status) << what;
        EXPECT_NE(reply.Body["Reason"].StringOr(), "") << what;
    }
    EXPECT_EQ(Pending(client)["Orders"].Size(), 1u);
    EXPECT_EQ(Pending(other)["Orders"].Size(), 0u);
}

TEST_F(StoreRouteTest, SellsThePremiumSeasonPassOnlyToItsBuyer) {
    const Client client = Open("buyer", "phone");
    const Client other = Open("other", "phone");
    ASSERT_EQ(Buy(client, "pass-1", Product("season_pass")).Status, 200);
    EXPECT_EQ(Pending(client)["Orders"][0]["ProductId"], Product("season_pass"));

    const std::tuple<const char*, std::string, Json, std::string, int> cases[] = {
        {"a stranger", "/store/v1/Purchase",
         Json::Object({{"OrderId", "pass-2"}, {"ProductId", Product("season_pass")}}), "", 401},
        {"another player's ticket on the order", "/store/v1/Purchase",
         Json::Object({{"OrderId", "pass-1"}, {"ProductId", Product("season_pass")}}), other.Bearer(), 409},
        {"another player's delivery", "/store/v1/Deliver", Json::Object({{"OrderId", "pass-1"}}), other.Bearer(), 404},
        {"rubbish", "/store/v1/Purchase", Json::Object({{"OrderId", Json::Array()}, {"ProductId", "season_pass"}}),
         client.Bearer(), 400},
        {"the product without its prefix", "/store/v1/Purchase",
         Json::Object({{"OrderId", "pass-3"}, {"ProductId", "season_pass"}}), client.Bearer(), 404},
    };
    for (const auto& [what, path, body, authorization, status] : cases)
        EXPECT_EQ(Post(path, body, authorization).Status, status) << what;
    EXPECT_EQ(Pending(other)["Orders"].Size(), 0u);
    EXPECT_EQ(Post("/store/v1/Deliver", Json::Object({{"OrderId", "pass-1"}}), client.Bearer()).Status, 200);
    EXPECT_EQ(Pending(client)["Orders"].Size(), 0u);
}

TEST_F(StoreRouteTest, SellsTheWeeklyTimedOfferOnceInEachOfItsWindowsOnTheServicesClock) {
    const Client client = Open("buyer", "phone");
    const Client other = Open("other", "phone");
    // The shipped schedule opens the offer each Saturday at 08:00 for two days; 6 March 2027 is a Saturday.
    const DateTime saturday = DateTime::Utc(2027, 3, 6, 8);
    struct Step {
        const char* What;
        DateTime At;
        const char* Level;
        int Status;
    };
    const Step steps[] = {
        {"the window's first purchase", saturday.AddHours(2), "special_offer_level_3", 200},
        {"another level in the same window", saturday.AddHours(30), "special_offer_level_4", 409},
        {"the same level in the same window", saturday.AddHours(47), "special_offer_level_3", 409},
        {"between the windows, in the same week", saturday.AddDays(6), "special_offer_level_1", 409},
        {"the next window", saturday.AddDays(7).AddHours(1), "special_offer_level_4", 200},
        {"a year on, the same week of the year", saturday.AddDays(364).AddHours(1), "special_offer_level_4", 200},
    };
    size_t booked = 0;
    for (size_t step = 0; step < std::size(steps); ++step) {
        const Step& test = steps[step];
        Clock::Set(test.At);
        const std::string order = "timed-" + std::to_string(step);
        const Reply reply = Buy(client, order, Product(test.Level));
        EXPECT_EQ(reply.Status, test.Status) << test.What;
        if (reply.Status == 200) {
            ++booked;
            EXPECT_EQ(Buy(client, order, Product(test.Level)).Status, 200) << test.What << ": the same order again";
        } else {
            EXPECT_EQ(reply.Body["Code"], "AlreadyOwned") << test.What;
        }
        EXPECT_EQ(Pending(client)["Orders"].Size(), booked) << test.What << ": a refused order is not booked";
    }
    EXPECT_EQ(Buy(other, "theirs", Product("special_offer_level_3")).Status, 200) << "another player's week is theirs";

    Clock::Set(saturday.AddDays(364).AddHours(3));
    const std::tuple<const char*, Json, std::string, int> refused[] = {
        {"a stranger", Json::Object({{"OrderId", "new"}, {"ProductId", Product("special_offer_level_2")}}), "", 401},
        {"another player's ticket on the order",
         Json::Object({{"OrderId", "timed-0"}, {"ProductId", Product("special_offer_level_3")}}), other.Bearer(), 409},
        {"rubbish", Json::Object({{"OrderId", Json::Object()}, {"ProductId", Json::Array()}}), client.Bearer(), 400},
        {"a level that the store does not sell",
         Json::Object({{"OrderId", "new"}, {"ProductId", Product("special_offer_level_9")}}), client.Bearer(), 404},
    };
    for (const auto& [what, body, authorization, status] : refused)
        EXPECT_EQ(Post("/store/v1/Purchase", body, authorization).Status, status) << what;
    EXPECT_EQ(Pending(client)["Orders"].Size(), booked);
    EXPECT_EQ(Pending(other)["Orders"].Size(), 1u);
}

TEST_F(StoreRouteTest, CountsTheWeeklyTimedOffersWeekAsTheGameDoesAndNamesWhenEachPendingOrderWasBought) {
    const Client client = Open("buyer", "phone");
    // Saturday 08:00. The game's week of the offer turns two hours before a window's start, so that with a window of
    // a week or more, the hours from 06:00 to 08:00 of each Saturday already belong to the next week.
    const DateTime saturday = DateTime::Utc(2027, 3, 6, 8);
    struct Step {
        const char* What;
        TimeSpan At;
        int Status;
    };
    const std::pair<const char*, std::vector<Step>> schedules[] = {
        {"6_8_168",
         {{"the window's first purchase", TimeSpan::FromHours(2), 200},
          {"the Friday after", TimeSpan::FromDays(6), 409},
          {"next Saturday 07:00, the next week", TimeSpan::FromDays(7) - TimeSpan::FromHours(1), 200},
          {"next Saturday 10:00, still that week", TimeSpan::FromDays(7) + TimeSpan::FromHours(2), 409}}},
        {"6_8_336",
         {{"the window's first purchase", TimeSpan::FromHours(2), 200},
          {"a week on at 07:00, the next week", TimeSpan::FromDays(7) - TimeSpan::FromHours(1), 200},
          {"a week on at 10:00", TimeSpan::FromDays(7) + TimeSpan::FromHours(2), 409}}},
        {"6_1_48",
         {{"the window's first purchase", TimeSpan::FromHours(-6), 200},
          {"a week on, just past midnight", TimeSpan::FromDays(7) - TimeSpan::FromHours(7), 200}}},
        // Two windows a week, on Tuesdays and Saturdays: one of them sells.
        {"2_8_24|6_8_48",
         {{"Tuesday's window", TimeSpan::FromDays(-4) + TimeSpan::FromHours(2), 200},
          {"Saturday's window of the same week", TimeSpan::FromHours(2), 409},
          {"next Tuesday's window", TimeSpan::FromDays(3) + TimeSpan::FromHours(2), 200}}},
    };
    int order = 0;
    for (const auto& [schedule, steps] : schedules) {
        services.Server().SetRemoteValue("TIMED_SPECIAL_OFFER_CONFIG", Json::Object({{"StartDateAndDuration", schedule}}));
        // Each schedule in weeks of its own, far from the one before.
        const DateTime base = saturday.AddDays(28 * order);
        for (const Step& step : steps) {
            Clock::Set(base + step.At);
            const Reply reply = Buy(client, "weekly-" + std::to_string(order++), Product("special_offer_level_2"));
            EXPECT_EQ(reply.Status, step.Status) << schedule << ": " << step.What;
        }
    }

    // A pending order says when it was bought, on the services' clock; another player sees none of them.
    const Json orders = Pending(client)["Orders"];
    ASSERT_GT(orders.Size(), 0u);
    EXPECT_EQ(DateTime::TryParseUtc(orders[0]["Bought"].StringOr()), saturday.AddHours(2));
    EXPECT_EQ(Pending(Open("other", "phone"))["Orders"].Size(), 0u);
}

/// The shipped jungle chain, whose slots 3 and 9 are the first paid ones, for 2.99 and 4.99. The services' clock stands
/// in the week after `Monday`'s.
class ChainOffersRouteTest : public StoreRouteTest {
protected:
    ChainOffersRouteTest() { Clock::Set(DateTime::FromUnixSeconds(Monday + 7 * Day + 26 * Hour)); }

    static constexpr int64_t Hour = 3600;
    static constexpr int64_t Day = 24 * Hour;
    static constexpr int64_t Monday = 1750060800;
    static constexpr const char* FirstPaid = "app.pitfold.iap.event_offer_2.99";

    static Json Chain(Json claimed, Json current, int64_t enrollment = Monday, const char* id = "ChainOffer_01") {
        return Json::Object({{"ChainOfferId", id},
                             {"EnrollmentDate", enrollment},
                             {"NumberOfSlotsClaimed", std::move(claimed)},
                             {"CurrentSlotIndex", std::move(current)}});
    }

    /// Both roads up: the state, and the older road's player data.
    struct Player {
        Client client;
        int64_t revision = 0;

        int UploadState(const Json& chain) {
            const Reply reply = Upload(client, revision, Uploads("ChainOffers", chain));
            if (reply.Status == 200) ++revision;
            return reply.Status;
        }
        int UploadPlayerData(const std::string& text) const {
            const Json data = Json::Object({{"data", Json::Object({{"chainOffersState", text}})}});
            return Post("/api/v1/EntryPoint", FunctionCall(client, "UpdatePlayerData", data)).Status;
        }
    };
};

TEST_F(ChainOffersRouteTest, TakesClaimsInTurnAndEachPaidSlotOnlyForAPurchaseOfItsOwn) {
    Player player{Open("buyer", "phone")};
    EXPECT_EQ(player.UploadState(Chain(3, 3)), 200) << "three free slots";
    Json ended = Chain(3, 3);
    ended.Set("EndReported", true);
    EXPECT_EQ(player.UploadState(ended), 200) << "the same claims, with the mark that the chain's end went";
    Json named = Chain(3, 3);
    Json ends = Json::Array();
    for (int week = 0; week < 8; ++week)
        ends.Add(Json::Object(
            {{"ChainOfferId", "Test"}, {"StartDate", DateTime::Utc(2026, 1, 5).AddDays(7 * week).ToString()}}));
    named.Set("EndsSent", ends);
    EXPECT_EQ(player.UploadState(named), 200) << "the same claims, naming the latest chains whose end went";
    ends.Add(ends.Items().front());
    named.Set("EndsSent", ends);
    EXPECT_NE(player.UploadState(named), 200) << "more chains whose end went than the game keeps";
    EXPECT_EQ(player.UploadState(Chain(4, 4)), 403) << "past the paid slot, unbought";
    ASSERT_EQ(Buy(player.client, "order-1", FirstPaid).Status, 200);
    EXPECT_EQ(player.UploadState(Chain(4, 4)), 200);
    EXPECT_EQ(player.UploadPlayerData(Chain(4, 4).Dump()), 200) << "the same claims by the other road";
    EXPECT_EQ(player.UploadPlayerData(Chain(9, 9).Dump()), 200) << "five more free slots";
    EXPECT_EQ(player.UploadPlayerData(Chain(10, 10).Dump()), 403) << "the second paid slot, unbought";
    EXPECT_EQ(player.UploadState(Chain(4, 4, Monday + 7 * Day)), 403)
        << "next week's chain: the purchase has paid a slot already";
    ASSERT_EQ(Buy(player.client, "order-2", FirstPaid).Status, 200);
    EXPECT_EQ(player.UploadState(Chain(4, 4, Monday + 7 * Day)), 200);
    EXPECT_EQ(player.UploadState(Chain(5, 5, Monday + 8 * Day)), 200)
        << "built again later in the week, the chain goes on from its claims";
}

TEST_F(ChainOffersRouteTest, RefusesClaimsOutOfTurnAgainOrForAnotherPlayerAndRubbish) {
    Player player{Open("buyer", "phone")};
    Player other{Open("other", "phone")};
    ASSERT_EQ(Buy(player.client, "order-1", FirstPaid).Status, 200);
    ASSERT_EQ(player.UploadState(Chain(5, 5)), 200);

    const struct {
        const char* what;
        Player& who;
        Json chain;
        int status;
    } cases[] = {
        {"back over claimed slots, to claim them again", player, Chain(2, 2), 409},
        {"a slot skipped", player, Chain(6, 8), 409},
        {"the current slot behind the claims", player, Chain(6, 5), 409},
        {"a chain that does not exist", player, Chain(1, 1, Monday, "ChainOffer_99"), 409},
        {"a newer enrolment in the same week, to claim the free slots again", player, Chain(2, 2, Monday + Day), 409},
        {"next week's chain before it has begun", player, Chain(2, 2, Monday + 14 * Day), 409},
        {"an enrolment in the future", player, Chain(2, 2, Monday + 400 * Day), 409},
        {"a week long gone", player, Chain(2, 2, Monday - 21 * Day), 409},
        {"no enrolment at all", player, Chain(2, 2, 0), 409},
        {"another player's purchase", other, Chain(4, 4), 403},
        {"a negative count", player, Chain(-1, 0), 400},
        {"a count in words", player, Chain("five", 5), 400},
        {"a count past any week", player, Chain(1'000'000, 0), 400},
        {"an enrolment in words", player,
         Json::Object({{"ChainOfferId", "ChainOffer_01"}, {"EnrollmentDate", "today"}}), 400},
        {"not an object", player, Json::Array({5}), 400},
    };
    for (const auto& [what, who, chain, status] : cases) {
        EXPECT_EQ(who.UploadState(chain), status) << what;
        EXPECT_EQ(who.UploadPlayerData(chain.Dump()), status) << what << ", by the other road";
    }
    EXPECT_EQ(player.UploadPlayerData("{\"NumberOfSlotsClaimed\":"), 400) << "not JSON";

    // A stranger, and a ticket that is another player's, get no further than the door.
    EXPECT_EQ(Post("/api/v1/state/SetPlayerState",
                   player.client.Request(player.revision, Uploads("ChainOffers", Chain(6, 6))))
                  .Status,
              401);
    EXPECT_EQ(Post("/api/v1/state/SetPlayerState",
                   player.client.Request(player.revision, Uploads("ChainOffers", Chain(6, 6))), other.client.Bearer())
                      .Status /
                  100,
              4);
    EXPECT_EQ(Stored(player.client)["NumberOfSlotsClaimed"], 5) << "what was refused changed nothing";
}

} // namespace
} // namespace pitfold
