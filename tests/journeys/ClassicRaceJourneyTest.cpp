#include <gmock/gmock.h>

#include <map>

#include "core/io/Files.h"
#include "drive/driver/Driver.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/races/classicrace/UIClassicRaceTrack.h"
#include "support/DrivenGame.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

/// Monday, an hour into the day's window of the Sub Race. The season pass, whose first season is shown around from
/// level 37 on, is left out.
const std::vector<std::string> Monday = {"--clock", "2026-03-02T09:00:00Z", "--remote", "SEASON_PASS_ENABLED=false"};

class ClassicRaceJourney : public EngineTest {
protected:
    std::vector<std::string> Buttons(DrivenGame& game) {
        std::vector<std::string> names;
        const Json ui = game.Do("ui");
        for (const Json& name : ui["buttons"].Items())
            names.push_back(name.AsString());
        return names;
    }

    /// Plays one level to its win, and goes on from its end screen.
    static void WinLevel(DrivenGame& game) {
        game.Do("start");
        EXPECT_EQ(game.Do("play")["phase"].AsString(), "won");
        game.Press("continueButton");
    }

    Json SavedRace() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder()))
            if (entry.path().filename() == "ClassicRaceEventState.save") return Json::Parse(Files::Read(entry.path()));
        return {};
    }
};

TEST_F(ClassicRaceJourney, ARaceWonInFiveLevelsAcrossRestartsPaysTheGoldChestAndOffersStageTwo) {
    {
        DrivenGame game(DataFolder(), Monday);
        game.Do("until playing");
        game.Do("skip 30");
        game.Do("until home");
        game.Do("wait 5");
        EXPECT_TRUE(game.ShowsText("Level 32")) << "the race's button is locked and names the level that opens it";
        EXPECT_THAT(Buttons(game), Not(Contains("joinButton")));
        game.Do("skip 1");
        game.Do("until home");
        game.Press("joinButton");
        game.Do("until ClassicRaceProgression");
        game.Do("wait 2");
        EXPECT_TRUE(game.ShowsText("0/5"));
        // The treasure hunt and the star tournament report their starts too.
        const std::vector<Json> starts = game.TakeEvents("live_ops_event_started");
        const auto started = std::ranges::find_if(
            starts, [](const Json& event) { return event["event_id"].AsString().starts_with("submarine_race"); });
        ASSERT_NE(started, starts.end());
        EXPECT_EQ((*started)["event_id"].AsString(), "submarine_race_2026-03-02_stage_1");
        game.Press("closeButton");
        WinLevel(game);
        WinLevel(game);
        game.Quit();
    }
    const Json saved = SavedRace()["State"];
    EXPECT_TRUE(saved["IsParticipatingInRace"].AsBool());
    EXPECT_EQ(saved["CurrentEntryState"]["_data"]["EndTimeUtc"]["SerializedValue"].AsString(),
              "2026-03-03T08:00:00.0000000Z");
    {
        DrivenGame game(DataFolder(), Monday);
        game.Do("until home");
        game.Do("wait 5");
        EXPECT_TRUE(game.ShowsText("Sub Race") || !Buttons(game).empty());
        WinLevel(game);
        WinLevel(game);
        game.Kill();
    }
    DrivenGame game(DataFolder(), Monday);
    game.Do("until home");
    WinLevel(game);
    game.Do("until ClassicRaceProgression 120");
    game.Do("wait 3");
    EXPECT_THAT(Buttons(game), Not(Contains("closeButton"))) << "a waiting prize must be claimed";
    EXPECT_TRUE(game.ShowsText("5/5"));
    // Escape takes the claim, the one way on.
    game.Do("key Escape");
    game.Do("until ChestRewards");
    game.Do("wait 5");
    for (const char* reward : {"+100", "15mn", "x1"})
        EXPECT_TRUE(game.ShowsText(reward)) << reward;
    game.Press("claimButton");
    game.Do("until ClassicRaceOnboarding 60");
    game.Do("wait 2");
    EXPECT_TRUE(game.ShowsText("Stage 2"));
    EXPECT_TRUE(game.ShowsText("Be the first to beat 10 levels!"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// A player of two short sessions a day comes back the morning after the race's window closed: what the game shows
/// first of the race is the way into the day's one, so that the morning's wins count for it, and none for the race
/// that is over.
TEST_F(ClassicRaceJourney, TheMorningAfterARaceRanOutItsLevelsCountForTheDaysRaceAndNoneForTheOldOne) {
    DrivenGame game(DataFolder(), Monday);
    game.Do("until playing");
    game.Do("skip 31");
    game.Do("until home");
    game.Do("advance 2");
    game.Do("events");
    // Tuesday, an hour after Monday's window closed with the captains ahead.
    game.Do("away 86400");
    game.Do("advance 2");

    std::map<std::string, int> pointsAfterTheBreak;
    std::map<std::string, int> lastScore;
    std::vector<std::string> ended;
    const Json answer = game.Do("events");
    for (const Json& event : answer["events"].Items()) {
        const Json& data = event["data"];
        if (!data["event_name"].IsString() || data["event_name"].AsString() != "Zivoduzod Adiz") continue;
        const std::string id = data["event_id"].AsString();
        if (event["name"].AsString() == "live_ops_event_progress") {
            pointsAfterTheBreak[id] += data["points_earned"].AsInt();
            lastScore[id] = data["players_score"].AsInt();
        }
        if (event["name"].AsString() == "live_ops_event_ended") ended.push_back(id);
    }
    EXPECT_EQ(pointsAfterTheBreak["submarine_race_2026-03-02_stage_1"], 0) << "Monday's race was over";
    EXPECT_THAT(ended, testing::ElementsAre("submarine_race_2026-03-02_stage_1"));
    EXPECT_EQ(lastScore["submarine_race_2026-03-03_stage_1"], 2) << "Tuesday's race counts both of the morning's wins";
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// The race that ran out overnight is seen and left in the morning, and the day's race won in the same session: its
/// prize is not kept waiting behind the result that showed a few minutes before.
TEST_F(ClassicRaceJourney, ARaceWonSoonAfterTheLastOnesResultIsPaidAndLeftInTheSameSession) {
    DrivenGame game(DataFolder(), Monday);
    // The levels play the same whatever the popups on the way drew.
    game.Do("reseed");
    game.Do("until playing");
    game.Do("skip 31");
    game.Do("until home");
    game.Do("advance 1");
    game.Do("away 86400");
    game.Do("advance 6");
    const std::vector<Json> ended = game.TakeEvents("live_ops_event_ended");
    const auto tuesday = std::ranges::find_if(
        ended, [](const Json& data) { return data["event_id"].AsString() == "submarine_race_2026-03-03_stage_1"; });
    ASSERT_NE(tuesday, ended.end()) << "Tuesday's race was not left";
    EXPECT_EQ((*tuesday)["leaderboard_place"].AsInt(), 1);
    EXPECT_TRUE((*tuesday)["rewards_granted"][0]["claimed"].AsBool());
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST_F(ClassicRaceJourney, TheInvitationGivesTheFirstStagesUnlimitedLivesInMinutes) {
    std::vector<std::string> options = Monday;
    options.insert(options.end(), {"--remote", "CLASSIC_RACE_GRANT_UNLIMITED_LIVES_FOR_FIRST_STAGE=90"});
    DrivenGame game(DataFolder(), options);
    game.Do("until playing");
    game.Do("skip 30");
    game.Do("until home");
    game.Do("wait 5");
    game.Do("skip 1");
    game.Do("until ClassicRaceOnboarding 60");
    game.Do("wait 2");
    EXPECT_TRUE(game.ShowsText("90 min"));
    EXPECT_FALSE(game.ShowsText("1h"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

/// The race's board in this process, at the tall window shapes, where the racers' cards are narrowest: every name,
/// shrunk or cut short, keeps off its card's right edge by as much as the avatar keeps off the left one.
class ClassicRaceNames : public testing::TestWithParam<const char*> {};

TEST_P(ClassicRaceNames, StandInsideTheirCards) {
    const TempFolder folder;
    Driver driver(HostOptions::Parse({"--data-dir", folder.Path().string(), "--clock", "2026-03-02T09:00:00Z", "--size",
                                      GetParam(), "--seed", "1", "--remote", "SEASON_PASS_ENABLED=false"},
                                     HostOptions::Program::Tool));
    for (const char* command : {"until playing", "skip 30", "until home", "wait 5", "skip 1", "until home",
                                "until joinButton", "tap joinButton", "until ClassicRaceProgression", "wait 3"})
        ASSERT_TRUE(driver.Execute(command)["ok"].AsBool()) << command;

    int cards = 0;
    for (const Ref<UIClassicRacePlayerInfo>& racer : Node::FindAll<UIClassicRacePlayerInfo>()) {
        const Ref<Node> card = racer->GetNode();
        const Ref<RectTransform> box = RectTransform::Of(card);
        const Rect own = box->LocalRect();
        const float inset = RectTransform::Of(card->Find("avatar"))->RectIn(card).x - own.x;
        for (const char* part : {"name/defaultName", "name/goldenName"}) {
            const Ref<Node> node = card->Find(part);
            if (!node || !node->IsActive()) continue;
            const Ref<TextLabel> label = node->Get<TextLabel>();
            const Rect area = RectTransform::Of(node)->LocalRect();
            const Rect placed = RectTransform::Of(node)->RectIn(card);
            const Rect text = label->TextBounds();
            const float right = placed.x + (text.Max().x - area.x) * placed.width / area.width;
            EXPECT_LE(right, own.Max().x - inset) << "\"" << label->PlainText() << "\" at " << GetParam();
            ++cards;
        }
    }
    EXPECT_EQ(cards, 5) << "the player and four captains";
}

INSTANTIATE_TEST_SUITE_P(Size, ClassicRaceNames, testing::Values("540x960", "720x1280"),
                         [](const auto& shape) { return std::string(shape.param); });

/// The chest of the stage won here was paid already, by the same entry of the window's run on another device, whose
/// claim came down: the claim pays nothing, opens no empty chest, and the race goes on to the next stage.
TEST_F(ClassicRaceJourney, AClaimOfAChestPaidAlreadyOpensNoEmptyChest) {
    std::string window;
    int coins = 0;
    {
        DrivenGame game(DataFolder(), Monday);
        ASSERT_TRUE(game.WinASubRaceStage()) << game.Do("ui").Dump();
        coins = game.State()["coins"].AsInt();
        game.Quit();
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder())) {
        if (entry.path().filename() != "ClassicRaceEventState.save") continue;
        Json saved = Json::Parse(Files::Read(entry.path()));
        window = saved["State"]["CurrentEntryState"]["_data"]["StartTimeUtc"]["SerializedValue"].AsString();
        saved.Set("ChestsPaid", Json::Parse(fmt::format(R"([{{"Window": "{}", "Ids": [0]}}])", window)));
        Files::Write(entry.path(), saved.Dump());
    }
    ASSERT_FALSE(window.empty());
    DrivenGame game(DataFolder(), Monday);
    ASSERT_TRUE(game.OpensByItself("ClassicRaceProgression", "claimButton")) << game.Do("ui").Dump();
    game.Do("wait 3");
    game.Press("claimButton");
    // An empty chest would fade in, sound its opening and go again within a second.
    EXPECT_FALSE(game.Try("until ChestRewards 3")["ok"].AsBool()) << "no chest opens";
    EXPECT_EQ(game.State()["coins"].AsInt(), coins) << "nothing paid again";
    EXPECT_TRUE(game.OpensByItself("ClassicRaceOnboarding", "joinButton")) << game.Do("ui").Dump();
    EXPECT_TRUE(game.ShowsText("Stage 2"));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

} // namespace
} // namespace pitfold
