#include <gmock/gmock.h>

#include "core/time/DateTime.h"
#include "journeys/EventRecordsCheck.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

constexpr int LevelsToPlay = 150;
/// The home has this long to offer Play again once a screen over it has closed.
constexpr int SecondsToPlay = 10;

/// A time at which the player comes back to the game, and how many levels they win then before putting it away.
struct Session {
    int Hour;
    int Levels;
};

/// How a kind of player spreads their play over the days: the sessions of each day from the first, none on a day
/// away.
struct Rhythm {
    const char* Shape;
    DateTime FirstDay;
    std::function<std::vector<Session>(int day)> Day;
};

/// Two short sessions, of two or three levels each, four to six levels a day.
std::vector<Session> TwoShortSessions(int day) {
    return {{9, 2 + day % 2}, {19, 2 + day / 2 % 2}};
}

const Rhythm Rhythms[] = {
    // One long session a day from a Wednesday in March.
    {"540x960", DateTime::Utc(2027, 3, 3), [](int) { return std::vector<Session>{{18, 12}}; }},
    // Two short sessions a day from a Saturday in May, with a break of six days and later one of three.
    {"1280x720", DateTime::Utc(2027, 5, 1),
     [](int day) {
         if ((day >= 10 && day < 16) || (day >= 26 && day < 29)) return std::vector<Session>{};
         return TwoShortSessions(day);
     }},
    // A first day of 24 levels, and then two short sessions a day, from a Monday in November.
    {"720x1280", DateTime::Utc(2027, 11, 1),
     [](int day) { return day == 0 ? std::vector<Session>{{10, 24}} : TwoShortSessions(day); }},
};

/// The text of a field, or nothing when it is not a text.
std::string Text(const Json& value) {
    return value.IsString() ? value.AsString() : "";
}

/// What the events asked of the player and what the player took part in, by event, and what the days paid.
struct Participation {
    std::set<std::string> Offered;
    std::set<std::string> Joined;
    /// The days on which the daily gift paid.
    std::set<int> GiftDays;
    /// Every instance of every event, each by its window and its own records.
    EventRecordsCheck Events{BreakTimeLevels()};

    void Take(DrivenGame& game, int day) {
        const Json answer = game.Do("events");
        EXPECT_EQ(answer["dropped"].AsInt(), 0) << "the driver let events go before they were read";
        for (const Json& record : answer["events"].Items()) {
            const std::string name = record["name"].AsString();
            const Json& data = record["data"];
            Events.Take(record, day);
            if (name == "resource_flow" && Text(data["item_type"]) == "DailyRewards" &&
                Text(data["flow_type"]) == "Source")
                GiftDays.insert(day);
            if (name == "live_ops_event_invitation") Offered.insert(data["event_name"].AsString());
            if (name == "live_ops_event_started") Joined.insert(data["event_name"].AsString());
        }
    }
};

/// A new player at each window shape, each with a rhythm of this season's players, plays to level 150 with every event
/// open: the long breaks come back to a game that starts again from the beginning, and the home that it leaves behind
/// goes under the new one's loading view.
class MonthJourney : public testing::TestWithParam<Rhythm> {};

TEST_P(MonthJourney, ReachesLevel150WithEachDaysGiftAndEveryEventCountedAndPaidAndPlayAlwaysBackAtHand) {
    const Rhythm& rhythm = GetParam();
    const TempFolder folder;
    std::vector<std::string> options = EveryEventFromLevel15();
    // The game is first started at the first session.
    const DateTime start = rhythm.FirstDay.AddHours(rhythm.Day(0).front().Hour);
    options.insert(options.end(), {"--size", rhythm.Shape, "--clock", start.ToIso()});
    DrivenGame game(folder.Path(), options);
    game.Do(fmt::format("watchdog {}", SecondsToPlay));

    Participation events;
    std::set<int> daysPlayed;
    int completed = 0;
    for (int day = 0; completed < LevelsToPlay; ++day) {
        for (const Session& session : rhythm.Day(day)) {
            const DateTime now = DateTime::Parse(game.Do("stats")["utc"].AsString());
            const double away = (rhythm.FirstDay.AddDays(day).AddHours(session.Hour) - now).TotalSeconds();
            if (away > 0) game.Do(fmt::format("away {}", int(away)));
            SCOPED_TRACE(fmt::format("day {} at {}:00, level {}", day + 1, session.Hour, completed + 1));

            completed = game.Do(fmt::format("advance {}", session.Levels))["level"].AsInt() - 1;
            daysPlayed.insert(day);
            events.Take(game, day);
            ASSERT_THAT(game.Errors(), IsEmpty());
            if (completed >= LevelsToPlay) break;
        }
    }

    // The week of gifts opens at level 10, and from then on pays on every day that the player comes.
    ASSERT_THAT(events.GiftDays, testing::Not(IsEmpty()));
    std::erase_if(daysPlayed, [&](int day) { return day < *events.GiftDays.begin(); });
    EXPECT_EQ(events.GiftDays, daysPlayed) << "the daily gift was not paid on each day played";
    events.Events.Finish(*daysPlayed.rbegin());
    EXPECT_THAT(events.Events.Faults(), IsEmpty())
        << "an event miscounted a level won in its window, counted for an instance that was not open, or did not pay "
           "what its end owed";
    EXPECT_THAT(events.Offered, testing::Not(IsEmpty()));
    for (const std::string& event : events.Offered)
        EXPECT_TRUE(events.Joined.contains(event)) << event << " was offered and never joined";
}

INSTANTIATE_TEST_SUITE_P(Size, MonthJourney, testing::ValuesIn(Rhythms),
                         [](const testing::TestParamInfo<Rhythm>& info) { return std::string(info.param.Shape); });

} // namespace
} // namespace pitfold
