#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "core/time/DateTime.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

constexpr int LevelsToPlay = 150;
/// The home has this long to offer Play again once a screen over it has closed.
constexpr int SecondsToPlay = 10;

/// Every live event opens at level 15, each on its own weekly schedule, so that a month sees each begin and end a few
/// times.
std::vector<std::string> EveryEventFromLevel15() {
    std::vector<std::string> options;
    for (const char* key : {"CLASSIC_RACE_LEVEL_APPEARANCE", "RACE_SOLO_LEVEL_APPEARANCE", "SOLO_EVENT_LEVEL_APPEARANCE",
                            "STAR_TOURNAMENT_LEVEL_APPEARANCE", "STRIKE_RUSH_LEVEL_APPEARANCE", "SEASON_PASS_MIN_LEVEL",
                            "BATTLE_ROYALE_MINLEVEL", "CHAIN_OFFERS_MINLEVEL", "BEGINNER_PACK_ICON_LEVEL_APPEARANCE",
                            "TEAM_EVENT_LEVEL_APPEARANCE", "TEAM_BATTLE_MIN_LEVEL"})
        options.insert(options.end(), {"--remote", fmt::format("{}=15", key)});
    Json flash = Json::Parse(Files::Read(PITFOLD_SOURCE_DIR "/content/config/remote/FLASH_EVENT_CONFIG_2.json"));
    flash.Set("LevelAppearance", 15);
    options.insert(options.end(), {"--remote", "FLASH_EVENT_CONFIG_2=" + flash.ToText()});
    return options;
}

/// A day of a keen player: a few levels over breakfast, a couple more in the evening, and the game put away between.
struct Session {
    int Hour;
    int Levels;
};

std::vector<Session> Day(int index) {
    return {{9, 2 + index % 2}, {19, 2}};
}

/// What the events asked of the player and what the player took part in, by event.
struct Participation {
    std::set<std::string> Offered;
    std::set<std::string> Joined;

    void Take(DrivenGame& game) {
        const Json answer = game.Do("events");
        for (const Json& event : answer["events"].Items()) {
            const std::string name = event["name"].AsString();
            const Json& data = event["data"];
            if (name == "live_ops_event_invitation") Offered.insert(data["event_name"].AsString());
            if (name == "live_ops_event_started") Joined.insert(data["event_name"].AsString());
        }
    }
};

/// A month of play from a Monday, at each window shape, with every event open: the long breaks come back to a game
/// that starts again from the beginning, and the home that it leaves behind goes under the new one's loading view.
class MonthJourney : public testing::TestWithParam<const char*> {};

TEST_P(MonthJourney, ReachesLevel150WithEveryOfferedEventJoinedAndPlayAlwaysBackAtHand) {
    const TempFolder folder;
    std::vector<std::string> options = EveryEventFromLevel15();
    options.insert(options.end(), {"--size", GetParam()});
    DrivenGame game(folder.Path(), options);
    game.Do(fmt::format("watchdog {}", SecondsToPlay));
    const DateTime firstDay = DateTime::Utc(2027, 1, 4);

    Participation events;
    int completed = 0;
    for (int day = 0; completed < LevelsToPlay; ++day) {
        for (const Session& session : Day(day)) {
            const DateTime now = DateTime::Parse(game.Do("stats")["utc"].AsString());
            const double away = (firstDay.AddDays(day).AddHours(session.Hour) - now).TotalSeconds();
            if (away > 0) game.Do(fmt::format("away {}", int(away)));
            SCOPED_TRACE(fmt::format("day {} at {}:00, level {}", day + 1, session.Hour, completed + 1));

            completed = game.Do(fmt::format("advance {}", session.Levels))["level"].AsInt() - 1;
            events.Take(game);
            ASSERT_THAT(game.Errors(), IsEmpty());
            if (completed >= LevelsToPlay) break;
        }
    }

    EXPECT_THAT(events.Offered, testing::Not(IsEmpty()));
    for (const std::string& event : events.Offered)
        EXPECT_TRUE(events.Joined.contains(event)) << event << " was offered and never joined";
}

INSTANTIATE_TEST_SUITE_P(Size, MonthJourney, testing::Values("540x960", "720x1280", "1280x720"),
                         [](const auto& shape) { return std::string(shape.param); });

} // namespace
} // namespace pitfold
