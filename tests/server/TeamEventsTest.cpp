/*
 * Exercises the weekly team event, in which members add points to a shared pool, against a real
 * database with rosters and clock set by the fixture. Reading returns the event wrapped with its
 * rewards and next start, while adding points returns the event alone. An addition that does not
 * apply yields null, and a malformed argument throws a Refusal. An event is identified by its
 * start in ticks, which the tests pass back as a stamp.
 */
#include "core/time/Clock.h"
#include "server/Accounts.h"
#include "server/Call.h"
#include "server/TeamEvents.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

namespace TeamEvents = server::TeamEvents;

/// Friday 09:00 UTC: the team event runs from Monday 00:00 to Sunday 00:00.
const DateTime Friday = DateTime::Utc(2027, 1, 8, 9);
const int64_t Monday = DateTime::Utc(2027, 1, 4).Ticks();

class TeamEventsTest : public EngineTest {
protected:
    TeamEventsTest() : db(folder.Path()) {
        Clock::Set(Friday);
        teams.Find = [this](server::Database&, const std::string& id) -> std::optional<server::TeamRoster> {
            const auto found = rosters.find(id);
            return found == rosters.end() ? std::nullopt : std::optional(found->second);
        };
        // Membership is worked out from the rosters at each call, so editing a roster moves a
        // player at once. An empty id stands for having no team.
        teams.TeamOf = [this](server::Database&, const std::string& player) {
            for (const auto& [id, roster] : rosters)
                if (roster.Has(player)) return id;
            return std::string();
        };
    }

    std::string NewPlayer() {
        std::string id;
        db.Transaction([&] { id = server::Accounts::Create(db, "test"); });
        return id;
    }

    std::vector<std::string> Team(const std::string& id, int size) {
        server::TeamRoster& roster = rosters[id];
        roster = {id, id, "b_00001", "GB", {}};
        for (int member = 0; member < size; ++member)
            roster.Members.push_back(NewPlayer());
        return roster.Members;
    }

    // With no stamp given a null is sent, which asks for the event running now. A start in ticks
    // asks for that particular event, even an ended one.
    Json Data(const std::string& player, Json stamp = {}) {
        Json answer;
        db.Transaction([&] {
            answer = TeamEvents::GetTeamEventData(db, teams, player, Json::Object({{"currentStartTimestamp", stamp}}));
        });
        return answer;
    }

    // Adds to the event that began at start, by default this week's. Null means that the points
    // were not taken.
    Json Add(const std::string& player, Json score, int64_t start = Monday) {
        Json answer;
        db.Transaction([&] {
            answer = TeamEvents::UpdateTeamEventData(
                db, teams, player, Json::Object({{"startTimestamp", start}, {"collectiblesScore", std::move(score)}}));
        });
        return answer;
    }

    // Expects the event itself, so a result of Data has to be unwrapped through
    // CurrentTeamEventData first. Both maps are summed because the points of former members stay
    // in the team's pool.
    int Total(const Json& data) {
        int total = 0;
        for (const char* map : {"ActiveContributionsMap", "InactiveContributionsMap"})
            for (const JsonMember& entry : data[map].Members())
                total += entry.Value.AsInt();
        return total;
    }

    TempFolder folder;
    server::Database db;
    server::TeamLookup teams;
    std::map<std::string, server::TeamRoster> rosters;
};

TEST_F(TeamEventsTest, ServesTheRunningEventWithThreeCheckpointsAndAFutureNextStart) {
    const std::vector<std::string> team = Team("red", 3);
    const Json answer = Data(team[0]);
    const Json& data = answer["CurrentTeamEventData"];
    EXPECT_EQ(data["StartTimestamp"].AsInt64(), Monday);
    EXPECT_EQ(data["EndTimestamp"].AsInt64(), DateTime::Utc(2027, 1, 10).Ticks());
    ASSERT_EQ(answer["Rewards"]["variationData"].Size(), 3u);
    EXPECT_LT(answer["Rewards"]["variationData"][0]["Checkpoint"].AsInt(),
              answer["Rewards"]["variationData"][2]["Checkpoint"].AsInt());
    EXPECT_GT(answer["NextEventTimestamp"].AsInt64(), Friday.Ticks());

    const Json window = TeamEvents::GetTeamEventWindow(db, team[0]);
    EXPECT_EQ(window["Start"].AsInt64(), Monday);
}

TEST_F(TeamEventsTest, PoolsTheMembersPointsAndKeepsThoseOfMembersWhoLeft) {
    const std::vector<std::string> team = Team("red", 3);
    Data(team[0]);
    Add(team[0], 3);
    Add(team[1], 2);
    // The member's 3 and 1 add up to 4, and with the mate's 2 the pool holds 6.
    const Json data = Add(team[0], 1);
    EXPECT_EQ(data["ActiveContributionsMap"][team[0]].AsInt(), 4);
    EXPECT_EQ(Total(data), 6);

    // Leaving the roster is enough to move the mate's 2 points to the inactive map at the next
    // read; the pool stays at 6.
    std::erase(rosters["red"].Members, team[1]);
    const Json after = Data(team[0])["CurrentTeamEventData"];
    EXPECT_FALSE(after["ActiveContributionsMap"].Contains(team[1]));
    EXPECT_EQ(after["InactiveContributionsMap"][team[1]].AsInt(), 2);
    EXPECT_EQ(Total(after), 6);
}

TEST_F(TeamEventsTest, ServesAStampedEventAfterItsEndAndOnlyARunningOneWithoutAStamp) {
    const std::vector<std::string> team = Team("red", 3);
    Data(team[0]);
    Add(team[0], 2);
    // Noon on Sunday, twelve hours after the event's end.
    Clock::Set(DateTime::Utc(2027, 1, 10, 12));
    const Json ended = Data(team[0], Monday);
    EXPECT_EQ(Total(ended["CurrentTeamEventData"]), 2) << "The ended event, for its rewards.";
    EXPECT_TRUE(Data(team[0])["CurrentTeamEventData"].IsNull()) << "Sunday has no running event.";
    EXPECT_TRUE(Add(team[0], 1).IsNull()) << "An ended event takes no more points.";
    EXPECT_TRUE(Data(team[0], 12345)["CurrentTeamEventData"].IsNull());
}

TEST_F(TeamEventsTest, TakesNoPointsOnAClockSetBackBeforeTheEventsStart) {
    const std::vector<std::string> team = Team("red", 1);
    Data(team[0]);
    Add(team[0], 2);
    // Sunday, and the Friday before: the player's clock stands in another week.
    for (const DateTime back : {DateTime::Utc(2027, 1, 3, 12), DateTime::Utc(2027, 1, 1, 9)}) {
        Clock::Set(back);
        EXPECT_TRUE(Add(team[0], 3).IsNull()) << back.ToString("o");
    }
    Clock::Set(Friday);
    // The first 2 points and this one make 3, so neither of the two attempts with 3 points left
    // anything behind.
    EXPECT_EQ(Total(Add(team[0], 1)), 3);
}

TEST_F(TeamEventsTest, RefusesPointsThatTheCallerMayNotAdd) {
    const std::vector<std::string> red = Team("red", 3);
    const std::vector<std::string> blue = Team("blue", 3);
    const std::string loner = NewPlayer();
    Data(red[0]);
    Data(blue[0]);
    // These points tie the player to red's event before the move, which is what later makes blue's
    // refuse them.
    Add(red[2], 3);
    // The third red member moves to blue during the event.
    std::erase(rosters["red"].Members, red[2]);
    rosters["blue"].Members.push_back(red[2]);

    EXPECT_TRUE(Add(loner, 1).IsNull()) << "No team";
    EXPECT_TRUE(Add(red[0], 1, Monday + 1).IsNull()) << "Not this team's event";
    EXPECT_TRUE(Add(red[2], 1).IsNull()) << "Points already counted for another team this week";
    // One addition takes 1 to 3 points: 3 was accepted above, while 0 and 4 lie just outside. The
    // text "3" is refused for its type.
    for (const Json& rubbish : {Json(0), Json(-5), Json(4), Json("3")}) {
        EXPECT_THROW(Add(red[0], rubbish), server::Refusal) << rubbish.Dump();
    }
    // The 3 points of the member who left still count for red, and nothing has reached blue.
    EXPECT_EQ(Total(Data(red[0])["CurrentTeamEventData"]), 3);
    EXPECT_EQ(Total(Data(blue[0])["CurrentTeamEventData"]), 0);
    EXPECT_TRUE(Data(loner)["CurrentTeamEventData"].IsNull());
    EXPECT_THROW(Data(red[0], "soon"), server::Refusal);
}

} // namespace
} // namespace pitfold
