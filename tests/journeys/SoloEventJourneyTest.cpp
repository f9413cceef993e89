#include <gmock/gmock.h>

#include "core/io/Files.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsEmpty;

/// A Monday morning inside the cooking party's window, and milestones close enough for a few levels to reach: one,
/// two and three hats. The season pass, whose first season is shown around from level 37 on, is left out.
class SoloEventJourney : public EngineTest {
protected:
    static constexpr const char* MondayMorning = "2026-03-02T09:00:00Z";

    static std::vector<std::string> Options() {
        return {"--clock",
                MondayMorning,
                "--remote",
                "SEASON_PASS_ENABLED=false",
                "--remote",
                R"(SOLO_EVENT_PROGRESSION_REWARD_CONFIGURATIONS={"Configurations": [{"Checkpoints": [
                     {"PointsRequired": 1, "Rewards": [{"id": "GC", "qty": 100}, {"id": "UnlimitedBonusLightning", "qty": 15}]},
                     {"PointsRequired": 2, "Rewards": [{"id": "GC", "qty": 200}]},
                     {"PointsRequired": 3, "Rewards": [{"id": "GC", "qty": 300}]}]}]})"};
    }

    Json Saved() const {
        const Files::Path folder = Files::ListFolders(DataFolder() / "Tarvo/SaveGame").at(0);
        return Json::Parse(Files::Read(folder / "SoloEventState.save"));
    }
    int Score() const { return Saved()["State"]["_localPlayerScore"].AsInt(); }

    /// Every analytics event that the game sent since the last look.
    static void Collect(DrivenGame& game, std::vector<Json>& events) {
        const Json answer = game.Do("events");
        for (const Json& event : answer["events"].Items())
            events.push_back(event);
    }
    /// The party's own reports of that name, among every event's.
    static std::vector<Json> Named(const std::vector<Json>& events, std::string_view name) {
        std::vector<Json> found;
        for (const Json& event : events)
            if (event["name"].AsString() == name && event["data"]["event_name"] == "Zodivuz Erere")
                found.push_back(event["data"]);
        return found;
    }
};

TEST_F(SoloEventJourney, APlayerJoinsCooksThroughEveryDishAcrossARestartClaimsThemAllAndLeaves) {
    std::vector<Json> events;
    int coinsBeforeClaims = 0;
    {
        DrivenGame game(DataFolder(), Options());
        ASSERT_TRUE(game.JoinTheCookingParty());
        ASSERT_TRUE(Saved()["State"]["_isParticipating"].AsBool());
        Collect(game, events);
        for (int level = 0; level < 6 && Score() < 1; ++level)
            game.Do("advance 1");
        ASSERT_GE(Score(), 1) << "won levels bring the hats swallowed in them";
        EXPECT_TRUE(Saved()["State"]["_isParticipating"].AsBool());
        coinsBeforeClaims = game.State()["coins"].AsInt();
        Collect(game, events);
        game.Quit();
    }
    {
        DrivenGame game(DataFolder(), Options());
        game.Do("until home 60");
        EXPECT_TRUE(Saved()["State"]["_isParticipating"].AsBool()) << "the entry outlives the restart";
        EXPECT_GE(Score(), 1);
        // On to the last dish, one more level for the screen to open by itself, its claims, and one more level for
        // the entry to be left.
        for (int level = 0; level < 14 && Saved()["State"]["_isParticipating"].AsBool(); ++level) {
            game.Do("advance 1");
            Collect(game, events);
        }
        EXPECT_FALSE(Saved()["State"]["_isParticipating"].AsBool()) << "every dish claimed, the entry is over";
        EXPECT_EQ(Saved()["LastFinishedEventFinalPosition"].AsInt(), 0);
        EXPECT_EQ(Saved()["State"]["_disabledUntilUtc"]["SerializedValue"].AsString(), "2026-03-04T08:00:00.0000000Z");
        EXPECT_GE(game.State()["coins"].AsInt(), coinsBeforeClaims + 600) << "the three dishes paid";
        EXPECT_THAT(game.Errors(), IsEmpty());
        game.Quit();
    }

    const std::vector<Json> started = Named(events, "live_ops_event_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["event_id"].AsString(), "cooking_party_2026-03-02_stage_1");
    // One entry, one end record, however many levels and claims follow its last dish.
    const std::vector<Json> ended = Named(events, "live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "completed");
    EXPECT_EQ(ended[0]["event_id"].AsString(), "cooking_party_2026-03-02_stage_1");
    std::vector<std::string> statuses;
    for (const Json& progress : Named(events, "live_ops_event_progress"))
        statuses.push_back(progress["level_status"].AsString());
    EXPECT_THAT(statuses, Contains("completed"));
}

} // namespace
} // namespace pitfold
