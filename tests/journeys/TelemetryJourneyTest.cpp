/*
 * Runs the game twice on one data folder, then reads what the local services stored for analytics,
 * metrics and logs. Received fetches the bodies of one sink and DataOf picks the events of one
 * name from them. The test checks the start-up steps and the level's events, and that no stored
 * token was sent along.
 */
#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "core/text/Text.h"
#include "server/Database.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::HasSubstr;

/// What the local services of that data folder have received, oldest first.
std::vector<Json> Received(const TempFolder& folder, const char* sink) {
    server::Database database(folder.Path() / "services");
    std::vector<Json> bodies;
    database.Transaction([&] {
        for (const Json& row : database.Rows("SELECT body FROM telemetry WHERE sink = ? ORDER BY serial", {sink}))
            bodies.push_back(Json::Parse(row["body"].AsString()));
    });
    return bodies;
}

std::vector<Json> DataOf(const std::vector<Json>& events, std::string_view name) {
    std::vector<Json> data;
    for (const Json& event : events)
        if (event["name"] == name) data.push_back(event["data"]);
    return data;
}

TEST(TelemetryJourney, TwoLaunchesAndALevelReachTheCollectorsWithoutASecret) {
    const TempFolder folder;
    {
        // The first game has to be gone before the second starts on the same folder, which makes
        // the second launch a later session: its marks read false.
        DrivenGame first(folder.Path());
        first.Do("advance 1");
        first.Do("wait 3");
    }
    {
        DrivenGame second(folder.Path(), {"--environment", "development"});
        second.Do("wait 50");
    }

    const std::vector<Json> events = Received(folder, "analytics");
    std::vector<std::string> marks;
    // Keeps the steps without a status that belong to a first load, so a launch leaves two marks,
    // such as "started:true" from its name and first_session.
    for (const Json& step : DataOf(events, "init_step"))
        if (!step.Contains("status") && step["first_load"] == true)
            marks.push_back(step["name"].AsString() + ":" + step["first_session"].Dump());
    EXPECT_THAT(marks, testing::ElementsAre("started:true", "finished:true", "started:false", "finished:false"));
    EXPECT_EQ(DataOf(events, "level_started").at(0)["level_id"], 1);
    const Json levelEnd = DataOf(events, "level_end_design").at(0);
    EXPECT_TRUE(levelEnd["booster_info"].Contains("booster_magnet") && levelEnd["lives_info"].Contains("hearts_used"));
    EXPECT_THAT(Json::Array(Received(folder, "metrics")).Dump(), HasSubstr("pfd.perf.fps.avg"));

    // A development build forwards even the plain log lines.
    const std::vector<Json> logs = Received(folder, "logs");
    ASSERT_FALSE(logs.empty());
    const std::string sent = Json::Array(logs).Dump() + Json::Array(events).Dump();
    const Json stored = Json::Parse(Files::Read(folder.Path() / "platform-preferences.json"));
    int tokens = 0;
    for (const auto& [key, value] : stored.Members()) {
        if (!Text::ContainsIgnoreCase(key, "token")) continue;
        ++tokens;
        EXPECT_FALSE(Text::Contains(sent, value.AsString())) << key;
    }
    // Without this the test would also pass when no key holding "token" was found.
    EXPECT_GT(tokens, 0);
}

} // namespace
} // namespace pitfold
