/*
 * Fetches team battles directly from the server code, with a real database in a temporary folder
 * but with rosters, remote values and clock supplied by the fixture. A fetch without a battle id
 * finds or creates the battle of the current window, and a fetch with an id serves that battle
 * even after its end. Ordinary outcomes come back as a status in the reply, while callers who may
 * not ask at all are turned away by a thrown Refusal. Tests change the rosters, the synced items
 * or the clock between fetches and compare the answers.
 */
#include "core/time/Clock.h"
#include "server/Accounts.h"
#include "server/Call.h"
#include "server/TeamBattles.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using server::Status;
using server::TeamBattles::Fetch;

/// Friday 09:00 UTC, an hour into the default battle window ("5_8_72").
const DateTime Friday = DateTime::Utc(2027, 1, 8, 9);

/// A team store of the test's own, and remote values of its choice.
class TeamBattlesTest : public EngineTest {
protected:
    // The lookup reads the fixture's rosters at each call, so a test can change a team between two
    // fetches. An unknown id gives nullopt, which the fetch answers with a refusal.
    TeamBattlesTest() : db(folder.Path()) {
        Clock::Set(Friday);
        teams.Find = [this](server::Database&, const std::string& id) -> std::optional<server::TeamRoster> {
            const auto found = rosters.find(id);
            return found == rosters.end() ? std::nullopt : std::optional(found->second);
        };
    }

    std::string NewPlayer() {
        std::string id;
        db.Transaction([&] { id = server::Accounts::Create(db, "test"); });
        return id;
    }

    /// A team of `size`, the first of whom is returned.
    std::string Team(const std::string& id, int size) {
        // Assigning the whole roster clears any members left from an earlier call with the same
        // id. The members are real accounts in the database, and size must be at least 1 for there
        // to be a first one.
        server::TeamRoster& roster = rosters[id];
        roster = {id, "Hole Diggers " + id, "b_00003", "GB", {}};
        for (int member = 0; member < size; ++member)
            roster.Members.push_back(NewPlayer());
        return roster.Members.front();
    }

    // Runs one fetch in a transaction of its own. An empty playerId means that callers ask for
    // themselves; giving another one imitates a call with somebody else's ticket. A Refusal thrown
    // by the fetch passes through to the test.
    server::TeamBattles::Reply Ask(const std::string& caller, const std::string& team, const std::string& eventId = {},
                                   std::string playerId = {}) {
        server::TeamBattles::Reply reply;
        db.Transaction([&] {
            reply = Fetch(db, teams, [this](std::string_view key) { return Remote(key); },
                          {caller, team, playerId.empty() ? caller : playerId, eventId});
        });
        return reply;
    }

    // The schedule opens on Friday at 08:00 and lasts 72 hours: from 8 January 08:00 that gives
    // Monday 11 January 08:00. A key not named here yields a null value.
    Json Remote(std::string_view key) const {
        if (key == "TEAM_BATTLE_ENABLED") return enabled;
        if (key == "TEAM_BATTLE_START_DATE_AND_DURATION") return "5_8_72";
        if (key == "TEAM_BATTLE_MIN_TEAM_MEMBERS") return 10;
        return {};
    }

    // Writes the state that a game would have synced, with the item count filed under the battle's
    // id. The doubled braces are fmt's way of writing single ones. A second call for the same
    // player replaces the first, so the count is a total and not an addition.
    void Synced(const std::string& player, const std::string& battle, int items) {
        const Json state = Json::Parse(fmt::format(
            R"({{"CurrentEventId": "{0}", "EventsData": {{"{0}": {{"CollectedItems": {{"_current": {1}}}}}}}}})", battle,
            items));
        db.Transaction([&] {
            db.Run("INSERT OR REPLACE INTO states (player, key, document, hash) VALUES (?, 'TeamBattle', ?, '')",
                   {player, state.Dump()});
        });
    }

    // The result refers into body, so the body must outlive it. A player who is not listed gets a
    // shared null value.
    static const Json& Me(const Json& body, const std::string& player) {
        for (const Json& entry : body["TeamBattleObject"]["Players"].Items())
            if (entry["PlayerId"] == player) return entry;
        static const Json none;
        return none;
    }

    // The folder is declared before the database because the database is opened inside it, and
    // members are destroyed in reverse, so the database closes before its folder goes.
    TempFolder folder;
    server::Database db;
    server::TeamLookup teams;
    std::map<std::string, server::TeamRoster> rosters;
    bool enabled = true;
};

TEST_F(TeamBattlesTest, GivesEachTeamOneBattleAWindowAndCreatesItOnTheFirstFetch) {
    const std::string me = Team("red", 10);
    const std::string mate = rosters["red"].Members[1];
    const server::TeamBattles::Reply first = Ask(me, "red");
    ASSERT_EQ(first.Status, Status::Created);
    const Json& battle = first.Body["TeamBattleObject"];
    const std::string id = first.Body["EventId"].AsString();
    EXPECT_EQ(battle["EventId"].AsString(), id);
    EXPECT_EQ(battle["ExpiresAt"].AsString(), DateTime::Utc(2027, 1, 11, 8).ToString("o"))
        << "The window that the game computes from the same schedule.";
    // The fixture has one team so far, yet ten are listed: the battle brings its own rivals.
    EXPECT_EQ(battle["Teams"].Size(), 10u);
    EXPECT_EQ(battle["Players"].Size(), 10u);
    EXPECT_TRUE(Me(first.Body, me)["CanContribute"].AsBool());

    const server::TeamBattles::Reply again = Ask(mate, "red");
    EXPECT_EQ(again.Status, Status::Ok);
    EXPECT_EQ(again.Body["EventId"].AsString(), id);
    EXPECT_EQ(Ask(me, "red", id).Status, Status::Ok);

    Team("blue", 12);
    EXPECT_NE(Ask(rosters["blue"].Members[0], "blue").Body["EventId"].AsString(), id);
}

TEST_F(TeamBattlesTest, CountsThePlayersSyncedItemsAndLetsInventedMatesAndRivalsGrow) {
    const std::string me = Team("red", 10);
    const std::string id = Ask(me, "red").Body["EventId"].AsString();
    Synced(me, id, 17);
    // Twenty hours on it is Saturday 05:00 and forty hours on Sunday 01:00, both inside the same
    // window, so both fetches see one battle.
    Clock::Set(Friday.AddHours(20));
    const Json later = Ask(me, "red").Body;
    EXPECT_EQ(Me(later, me)["TeamBattleCollectedItems"].AsInt(), 17);

    const auto total = [](const Json& entries) {
        int sum = 0;
        for (const Json& entry : entries.Items())
            sum += entry["TeamBattleCollectedItems"].AsInt();
        return sum;
    };
    Clock::Set(Friday.AddHours(40));
    const Json latest = Ask(me, "red").Body;
    // The caller's synced count is not touched between the two fetches, so the growth of the sum
    // has to come from the other entries.
    EXPECT_GT(total(latest["TeamBattleObject"]["Players"]), total(later["TeamBattleObject"]["Players"]));
    EXPECT_GT(total(latest["TeamBattleObject"]["Teams"]), total(later["TeamBattleObject"]["Teams"]));
    const Json& players = latest["TeamBattleObject"]["Players"];
    // Neighbours may be equal, since the order promises no more than that nobody stands below a
    // player with fewer items.
    for (size_t place = 1; place < players.Size(); ++place)
        EXPECT_GE(players[place - 1]["TeamBattleCollectedItems"].AsInt(), players[place]["TeamBattleCollectedItems"].AsInt());
    // The battle's difficulty is the team's place among the teams, from 0.
    const Json& teams = latest["TeamBattleObject"]["Teams"];
    const auto mine = std::ranges::find_if(teams.Items(), [](const Json& team) { return team["TeamId"] == "red"; });
    ASSERT_NE(mine, teams.Items().end());
    EXPECT_EQ(latest["TeamBattleObject"]["SeedTeamRank"].AsInt(), int(std::distance(teams.Items().begin(), mine)));
}

TEST_F(TeamBattlesTest, ServesAnEndedBattleByItsIdWithTheStandingsItEndedWith) {
    const std::string me = Team("red", 10);
    const std::string id = Ask(me, "red").Body["EventId"].AsString();
    Synced(me, id, 9);
    Clock::Set(DateTime::Utc(2027, 1, 11, 9));
    EXPECT_EQ(Ask(me, "red").Status, Status::NotFound) << "No battle runs on Monday after 08:00.";
    const Json ended = Ask(me, "red", id).Body;
    // Synced after the end and after the standings were served, so these 40 items must not count:
    // the whole body has to match the earlier one, with 9 for this player.
    Synced(me, id, 40);
    Clock::Set(DateTime::Utc(2027, 1, 13, 9));
    const server::TeamBattles::Reply later = Ask(me, "red", id);
    EXPECT_EQ(later.Status, Status::Ok);
    EXPECT_EQ(later.Body, ended);
    EXPECT_EQ(Me(later.Body, me)["TeamBattleCollectedItems"].AsInt(), 9);
}

TEST_F(TeamBattlesTest, AnswersWithoutABattleWhenThereIsNone) {
    const std::string me = Team("red", 10);
    Team("blue", 10);
    const std::string blues = Ask(rosters["blue"].Members[0], "blue").Body["EventId"].AsString();
    // An id that does not lead to a battle of this team is Gone, whereas asking without an id when
    // no battle can run is NotFound.
    EXPECT_EQ(Ask(me, "red", "TB-no-such-battle").Status, Status::Gone);
    EXPECT_EQ(Ask(me, "red", blues).Status, Status::Gone) << "Another team's battle is not this team's.";
    enabled = false;
    EXPECT_EQ(Ask(me, "red").Status, Status::NotFound);
}

TEST_F(TeamBattlesTest, RefusesATeamTooSmallAndAPlayerWhoseItemsCountForAnotherTeam) {
    // One member short of the minimum of 10. The refusal is an ordinary reply: it carries an
    // EventId but no battle.
    const std::string small = Team("small", 9);
    const server::TeamBattles::Reply refused = Ask(small, "small");
    EXPECT_EQ(refused.Status, Status::Conflict);
    EXPECT_FALSE(refused.Body["EventId"].StringOr().empty());
    EXPECT_FALSE(refused.Body.Contains("TeamBattleObject"));

    const std::string mover = Team("red", 10);
    const std::string reds = Ask(mover, "red").Body["EventId"].AsString();
    Team("blue", 10);
    // The mover is now on both rosters, but red's battle already counts this player. Blue's battle
    // still runs for its other members and lists the mover with no items and no right to
    // contribute.
    rosters["blue"].Members.push_back(mover);
    const server::TeamBattles::Reply moved = Ask(mover, "blue");
    EXPECT_EQ(moved.Status, Status::Conflict);
    EXPECT_NE(moved.Body["EventId"].AsString(), reds) << "It names the battle that refuses the player.";
    const Json blues = Ask(rosters["blue"].Members[0], "blue").Body;
    EXPECT_FALSE(Me(blues, mover)["CanContribute"].AsBool());
    EXPECT_EQ(Me(blues, mover)["TeamBattleCollectedItems"].AsInt(), 0);
}

TEST_F(TeamBattlesTest, RefusesStrangersOtherPlayersTicketsAndRubbish) {
    const std::string me = Team("red", 10);
    const std::string stranger = NewPlayer();
    const std::string other = rosters["red"].Members[1];
    struct Case {
        const char* name;
        std::string caller, team, eventId, playerId;
        Status status;
    };
    const Case cases[] = {
        {"not a member", stranger, "red", "", stranger, Status::Forbidden},
        {"another player's ticket", me, "red", "", other, Status::Forbidden},
        {"an unknown team", me, "nobody", "", me, Status::Forbidden},
        {"no team", me, "", "", me, Status::BadRequest},
        {"a team id too long", me, std::string(300, 'x'), "", me, Status::BadRequest},
        {"a battle id too long", me, "red", std::string(300, 'x'), me, Status::BadRequest},
    };
    for (const Case& c : cases) {
        // These cases must throw, so reaching the line after the call is itself a failure.
        try {
            Ask(c.caller, c.team, c.eventId, c.playerId);
            ADD_FAILURE() << c.name << " was answered";
        } catch (const server::Refusal& refusal) {
            EXPECT_EQ(refusal.Status, c.status) << c.name;
        }
    }
    // No fetch in this test succeeds, so the table must still be empty, even though some of the
    // calls came from a proper member of a team of ten.
    EXPECT_TRUE(db.Rows("SELECT * FROM team_battles").empty()) << "Nothing was created for them.";
}

} // namespace
} // namespace pitfold
