/*
 * Plays through level packs on a saved game and checks which level comes next, what the player's
 * entries hold afterwards, and how broken entries or documents are handled. The fixture puts a
 * pack list into the live tunable, initializes the shared service and wins levels one by one, so
 * UsePacks has to run before a level is asked for. Service, tunable and player are reached through
 * static accessors, which is how a step taken in one place shows up in another. The plain tests
 * need no packs: they check file names, JSON forms and the version rule for content paths.
 */
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "engine/anim/Curve.h"
#include "game/config/GameSettings.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/DVR.h"
#include "game/progression/FixLevelBasedOnProgression.h"
#include "game/progression/ProgressionService.h"
#include "game/progression/ShowcaseLevelsConfig.h"
#include "game/progression/creator/SpawnerDataConverter.h"
#include "game/progression/layout/Level.h"
#include "game/startup/steps/ContentBundleSteps.h"
#include "game/startup/steps/ProgressionSteps.h"
#include "game/ui/home/packs/UIProgressionSlot.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Entries = std::vector<PackBasedProgressionData>;

/// Its levels are called "a1", "a2" and so on.
std::shared_ptr<LevelPackData> Pack(const std::string& id, int levels, int unlockLevel = 0, std::string date = {}) {
    // Just the first letter of the id goes into the level names, so "endless" yields "e1" and
    // "e2". Packs used together need different first letters, or the names played could not be
    // told apart.
    auto pack = std::make_shared<LevelPackData>(LevelPackData{id, unlockLevel, std::move(date)});
    for (int number = 1; number <= levels; ++number)
        pack->LevelDatas.push_back(std::make_shared<LevelData>(LevelData{.Name = id[0] + std::to_string(number)}));
    return pack;
}

class ProgressionTest : public SavedGameTest {
protected:
    static ProgressionService& Progression() { return *ProgressionService::Instance(); }

    static void UsePacks(LevelPackList core) {
        // The document has to be set before Initialize reads it. The endless pack is added here,
        // which is why "e1" and "e2" turn up in tests that never list it.
        DVR::ProgressionDataLive().SetValue(
            ToJson(LevelPackConfig{"test", std::move(core), {Pack("endless", 2)}}).Dump());
        Await(Progression().Initialize());
    }

    /// The names of the levels played.
    static std::string Win(int count) {
        std::vector<std::string> played;
        for (int i = 0; i < count; ++i) {
            // The name is read before the update, since the update moves the active level on.
            played.push_back(Progression().GetActiveLevelData()->Name);
            Progression().UpdatePackProgression();
        }
        return Text::Join(" ", played);
    }
};

TEST_F(ProgressionTest, PlaysCorePacksInOrderAndThenAlternatesTheLastWithTheEndlessOneAsForecast) {
    UsePacks({Pack("a", 2), Pack("b", 2, 2), Pack("c", 2, 4)});
    std::vector<std::string> forecast;
    // Taken before the first win, as the forecast runs from the active level. Asking for 11 gives
    // the 12 names compared below, so the count is not an exact length.
    for (const auto& level : Progression().GetLevelDatasForecast(11))
        forecast.push_back(level->Name);
    EXPECT_EQ(Progression().GetLevelDatasForecast(1).size(), 1u);

    EXPECT_EQ(Win(12), "a1 a2 b1 b2 c1 c2 e1 e2 c1 c2 e1 e2");
    EXPECT_EQ(Text::Join(" ", forecast), "a1 a2 b1 b2 c1 c2 e1 e2 c1 c2 e1 e2");
    EXPECT_EQ(Player().Level(), 12);
    // An entry holds the pack, the levels won in its current run and how often it was completed.
    // After 12 wins "c" has been run twice and is up again, hence 0 and 2, and the finished
    // endless run has left no entry.
    EXPECT_EQ(Player().ProgressionData(), (Entries{{"a", 2, 1}, {"b", 2, 1}, {"c", 0, 2}}));
    EXPECT_TRUE(Progression().IsActiveLevelEndlessLoop());
}

TEST_F(ProgressionTest, APackTakesOverAtTheNextWinOnceItIsUnlockedAndReleased) {
    // Wins count up from level 0. After "a2" the level is 2, too low for "b" at 3, so "e1" fills
    // in; that win reaches 3 and "b" cuts the endless pack short. At level 6 "c" is unlocked but
    // not yet released, so the endless pack returns.
    UsePacks({Pack("a", 2), Pack("b", 3, 3), Pack("c", 2, 6, "2027-02-01T00:00:00")});
    EXPECT_EQ(Win(8), "a1 a2 e1 b1 b2 b3 e1 e2");

    Clock::Set(DateTime::Utc(2027, 2, 1));
    // Moving the clock is not enough: the release is noticed when frames run.
    EXPECT_FALSE(Progression().IsPackReleased("c"));
    RunFrames();
    EXPECT_EQ(Win(3), "b1 c1 c2");
    // "b1" was already the active level when "c" came out, so it is played first. The replay that
    // "c" cuts short after one level still counts as a completion.
    EXPECT_EQ(Player().GetProgressionForPack("b")->Completed, 2);
}

TEST_F(ProgressionTest, ThePacksPageCountsDownToAReleaseAndThenShowsThePacksBeyondIt) {
    // The release of "b" must lie ahead when the page first shows and pass within the 4 seconds
    // run below.
    UsePacks({Pack("a", 2), Pack("b", 2, 2, "2027-01-04T09:00:02"), Pack("c", 2, 4)});
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas", "children": [{"use": "screens/home/packs"}]})");
    RunFrames();
    const auto card = [&](const std::string& pack) { return canvas->Find("Slot_" + pack); };
    EXPECT_TRUE(card("b")->Get<UIProgressionSlot>()->IsTimeGated());
    EXPECT_FALSE(card("c")->IsActiveSelf()) << "Nothing shows beyond a pack that is still to come.";

    RunSeconds(4);
    EXPECT_FALSE(card("b")->Get<UIProgressionSlot>()->IsTimeGated());
    EXPECT_TRUE(card("c")->IsActiveSelf());
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(ProgressionTest, UnlockLevelsOutOfOrderLeadToTheEndlessPackInsteadOfFailing) {
    // After "a1" the level is 1, which would do for "c", but "b" stands before it and needs 50.
    // Packs are not skipped, so the endless one steps in.
    UsePacks({Pack("a", 1), Pack("b", 1, 50), Pack("c", 1, 1)});
    EXPECT_EQ(Win(2), "a1 e1");
}

TEST_F(ProgressionTest, KeepsItsPacksWhenANewDocumentIsUnusable) {
    UsePacks({Pack("a", 2)});
    // One text that does not parse, one without packs and one with a wrong type. Initialize is not
    // called again, as the service follows the live value by itself while frames run.
    for (const char* document : {"not json", "{}", R"({"CoreLevelPacks": 7})"}) {
        DVR::ProgressionDataLive().SetValue(document);
        RunFrames(2);
        EXPECT_EQ(TakeErrors().size(), 1u) << document;
        EXPECT_EQ(Progression().GetActiveLevelData()->Name, "a1");
    }
}

TEST_F(ProgressionTest, ANewPlayerAfterARestartAlsoStartsInTheFirstPack) {
    UsePacks({Pack("a", 2)});
    // This win makes "a2" the next level, so the "a1" at the end shows that the old progress went
    // with the save.
    Win(1);
    PfdSaveGame::ResetAndDeleteAllFiles();
    OpenSave();
    Await(Progression().Initialize());
    EXPECT_EQ(Win(1), "a1");
}

TEST_F(ProgressionTest, RepairsEntriesThatAreNotTheCorePacksInOrder) {
    UsePacks({Pack("a", 2), Pack("b", 3, 2), Pack("c", 2, 5)});
    // Pairs of stored and expected entries. The first is in order and stays. In the next two a
    // skipped core pack is put in as completed once with its full level count, such as "b" with 3.
    // In the last an endless entry ahead of a core pack is dropped.
    const std::pair<Entries, Entries> cases[] = {
        {{{"a", 2, 1}, {"b", 3, 1}, {"endless", 1, 0}}, {{"a", 2, 1}, {"b", 3, 1}, {"endless", 1, 0}}},
        {{{"a", 2, 1}, {"c", 1, 0}}, {{"a", 2, 1}, {"b", 3, 1}, {"c", 1, 0}}},
        {{{"b", 3, 1}, {"endless", 1, 0}}, {{"a", 2, 1}, {"b", 3, 1}, {"endless", 1, 0}}},
        {{{"a", 2, 1}, {"endless", 2, 1}, {"b", 1, 0}}, {{"a", 2, 1}, {"b", 1, 0}}},
    };
    for (const auto& [stored, expected] : cases) {
        Player().SetProgressionData(stored);
        CleanAndRepairProgressionDataInitStep::VerifyProgressionIntegrity(Progression());
        EXPECT_EQ(Player().ProgressionData(), expected);
        // TakeErrors also empties the list, so each case counts its own errors: one for a repair,
        // none for entries left alone.
        EXPECT_EQ(TakeErrors().size(), stored == expected ? 0u : 1u);
    }

    // A pack that the configuration does not know makes the check throw inside. The exception is
    // logged and the stored entry stays.
    Player().SetProgressionData({{"gone", 1, 0}});
    CleanAndRepairProgressionDataInitStep::VerifyProgressionIntegrity(Progression());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Exception while Verifying")));
    EXPECT_EQ(Player().ProgressionData().size(), 1u);
}

TEST_F(ProgressionTest, RestoresALostLevelNumberFromTheEntries) {
    UsePacks({Pack("a", 2), Pack("b", 3, 2)});
    // Two levels won in "a" and one in "b" make level 3.
    Player().SetProgressionData({{"a", 2, 1}, {"b", 1, 0}});
    FixLevelBasedOnProgression::FixLevelIfNeeded();
    EXPECT_EQ(Player().Level(), 3);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST(LevelRecords, NameTheirFilesAndLeaveEmptyPathsOutOfTheDocument) {
    const LevelData level{.Name = "A+", .RemoteLevelUrl = "a.json", .Revision = 2};
    // The plus sign is spelled out and the revision added in the production path, while the file
    // id keeps the name as it is.
    EXPECT_EQ(level.RelativeProdFilePath(), "UsedLevels/APlus_r2 Level Json.json");
    EXPECT_EQ(level.FileId(), "A+ Level Json.txt");
    EXPECT_FALSE(ToJson(level).Contains("JsonFilePath"));
    EXPECT_EQ(FromJson<LevelData>(ToJson(level)).RemoteLevelUrl, "a.json");
    EXPECT_EQ(DeepCopy(level).RemoteLevelUrl, "a.json");

    ShowcaseLevelsConfig showcase;
    showcase.AddShowcaseLevel({"x", "old", {"toys"}});
    // Adding "x" again replaces its earlier path, and the "GeneratedLevels" folder is turned into
    // "UsedLevels" when the level data is made.
    showcase.AddShowcaseLevel({"x", "GeneratedLevels/x.json", {"toys"}});
    showcase.AddShowcaseLevel({"y", "y.json", {}});
    EXPECT_THAT(showcase.GetLevelNamesList(), ElementsAre("x"));
    EXPECT_EQ(showcase.GetLevelDataForShowcaseLevel("x")->JsonFilePath, "UsedLevels/x.json");
}

TEST_F(ProgressionTest, TheSettingsHoldTheShowcaseLevelsThatAreFoundByName) {
    const auto settings = FromJson<GameSettings>(Json::Parse(R"({"_showcaseLevelsConfig": {"_duration": 60,
        "_showcaseLevels": [{"Name": "x", "LevelPath": "GeneratedLevels/x.json", "UsedLabels": ["toys"]}]}})"),
                                                 Assets::ContentSettings("settings"));
    const std::shared_ptr<LevelData> level = ShowcaseLevelsConfig::GetSpecialLevelData(settings, "x");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->DurationInSeconds, 60);
    EXPECT_EQ(level->JsonFilePath, "UsedLevels/x.json");
    // A miss gives null and logs one error, whether the name is unknown or the settings are empty.
    EXPECT_FALSE(ShowcaseLevelsConfig::GetSpecialLevelData(settings, "y"));
    EXPECT_FALSE(ShowcaseLevelsConfig::GetSpecialLevelData(GameSettings(), "x"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Showcase Level y not found!"), HasSubstr("Level x not found!")));
}

TEST(LevelCreatorJson, CurvesKeepTheirWeightsAndWrapModes) {
    const Json written = Json::Parse(R"({"post": 2, "keys": [{"t": 0, "v": 0, "iw": 0.333, "ow": 0.9, "wm": 2},
                                                             {"t": 1, "v": 1, "i": 0.5, "iw": 0.333, "ow": 0.333}]})");
    const auto curve = FromJson<Curve>(written);
    EXPECT_EQ(ToJson(curve), written);
    EXPECT_LT(curve.Evaluate(0.5f), 0.25f) << "a long, level tangent holds the curve down";
    // The last key is at 1, so time 1.5 is wrapped back to the value at 0.5.
    EXPECT_NEAR(curve.Evaluate(1.5f), curve.Evaluate(0.5f), 1e-5);
    // A curve without keys is constantly 1, not 0.
    EXPECT_EQ(FromJson<Curve>(Json::Parse(R"({"keys": []})")).Evaluate(0.3f), 1);
    EXPECT_EQ(ToJson(Curve::EaseInOut(0, 0, 1, 1)), Json::Parse(R"({"keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]})"));
}

TEST(LevelCreatorJson, ASpawnersModelIsKeptOnlyForARegisteredKind) {
    struct Pile : IGenericSpawnerModel {
        void Describe(Fields& fields) override { fields("Height", Height); }
        int Height = 0;
    };
    // The factory is registered before the level is read, as it supplies the object that the JSON
    // model is read into. A spawner without one loses its model but keeps fields such as "bId".
    SpawnerDataConverter::ModelTypeRegistry()[SpawnerType::PILE] = [] { return std::make_shared<Pile>(); };
    const auto level = Level::Deserialize(R"({"SpawnerData": [{"Model": {"Height": 4}, "Type": 3},
                                                              {"Model": {"Height": 4}, "Type": 5, "bId": 2}]})");
    const Json spawners = Json::Parse(level->Serialize())["SpawnerData"];
    EXPECT_EQ(spawners[0]["Model"]["Height"], 4);
    EXPECT_FALSE(spawners[1].Contains("Model"));
    EXPECT_EQ(spawners[1]["bId"], 2);
}

TEST(ContentPath, MustBeMadeForThisVersionOfTheGame) {
    // Game version, folder and whether they fit. The folder needs a "v" and at least two numbers,
    // and those it gives must equal the game's: "v8.3" fits 8.3.2, "v8.3.2" does not fit 8.3.1.
    // The "video" case shows that an earlier folder starting with "v" does not mislead the search.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"8.3.2", "v8.3", true},    {"8.3", "video/v8.3", true}, {"8.4.0", "v8.3", false}, {"8.3.2", "v8.3.2", true},
        {"8.3.1", "v8.3.2", false}, {"8.3.2", "v8", false},      {"8.3.2", "8.3", false},
    };
    for (const auto& [game, folder, fits] : cases)
        EXPECT_EQ(RemoteCatalogFetchStep::IsContentBundlePathCompatible(fmt::format("http://x/{}/A/", folder), game),
                  fits)
            << game << " " << folder;
}

} // namespace
} // namespace pitfold
