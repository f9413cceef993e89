/*
 * Tests the level builder from small JSON plans. The fixture mounts three items and Plan wraps a
 * test's motifs and goals in a whole level, which CheckLevel then judges by returning a list of
 * problems, empty for a level that will play. Other tests look at the layout written for a level,
 * and the last one runs BuildContent on a content folder of its own and reads the files that it
 * leaves.
 */
#include <gmock/gmock.h>

#include "content/builder/ContentBuild.h"
#include "content/builder/LevelChecks.h"
#include "core/io/Files.h"
#include "game/progression/LevelPackData.h"
#include "game/progression/layout/Level.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

/// Enough for the bag, and for the hole to grow to items of level 2.
constexpr const char* Crumbs = R"({"grid": [8, 5], "at": [0, 8], "of": "Chip"})";

// The levels matter to the growth cases: the Crumbs let the hole grow enough for an Orb of level 2
// but not for a Plank of level 3. The Plank is 4 long, 0.5 high and 1 deep, and can hold other
// items.
const std::vector<std::pair<std::string, std::string>> TestItems{
    {"items/test/Chip.json", R"({"use": "level/items/cylinder", "size": 1, "model": {"cylinder": [2, 1]}})"},
    {"items/test/Orb.json",
     R"({"use": "level/items/ball", "size": 2, "definition": {"Level": 2}, "model": {"sphere": 1}})"},
    {"items/test/Plank.json", R"({"use": "level/items/box", "size": 4, "definition": {"Level": 3, "IsContainer": true},
                                  "model": {"box": [4, 0.5, 1]}})"}};

class ContentBuildTest : public EngineTest {
protected:
    ContentBuildTest() { MountFiles(TestItems); }

    PlannedLevel Plan(std::string_view motifs, std::string_view goals = R"("Chip")") {
        // Made at the first Plan and not with the fixture's members, which are made before the
        // constructor's body has mounted the test items.
        if (!_catalog) _catalog.emplace();
        // `motifs` is put right behind the Crumbs, so it is either empty or begins with a comma.
        // Doubled braces come out of the format as single ones.
        const std::string text = fmt::format(
            R"({{"time": 60, "ground": [-20, -20, 20, 20], "goals": [{}], "motifs": [{}{}]}})", goals, Crumbs, motifs);
        return {FromJson<LevelPlan>(Json::Parse(text), Assets::ContentSettings("plan")), *_catalog};
    }

    std::optional<ItemCatalog> _catalog;
};

TEST_F(ContentBuildTest, NoPatternOverlapsItselfOrFloats) {
    for (const char* pattern :
         {R"("ring": 2, "bands": 2)", R"("disc": 5)", R"("disc": 5, "shape": "Heart")", R"("pyramid": [2, 4])",
          R"("ring": 5, "shape": "Star", "stack": [1, 3])", R"("spiral": [1, 5, 2])", R"("picture": ["ab", ".a"])",
          R"("line": [[-5, 0], [0, 3], [5, 0]], "bands": 2)", R"("wave": [12, 2, 2], "face": 45)"}) {
        for (const char* items : {R"("Orb")", R"(["Plank", "Chip"])"}) {
            const PlannedLevel level = Plan(fmt::format(R"(, {{{}, "at": [0, -11], "of": {}}})", pattern, items));
            // The Crumbs alone are 8 x 5 = 40 items, so more than 41 shows that the pattern laid
            // at least two of its own and the check below had something to judge.
            EXPECT_GT(level.Placed.Items().size(), 41u) << pattern << items;
            EXPECT_THAT(CheckLevel(level, 1, LevelRules::Read()), IsEmpty()) << pattern << items;
        }
    }
}

TEST_F(ContentBuildTest, PlansThatWouldNotPlayAreRefused) {
    struct Case {
        const char* motifs;
        const char* goals;
        const char* problem;
        // Some rules depend on the level's number. The last case is the Crumbs alone with a goal
        // of Chips, and is judged as level 27 to break the rule on hosts.
        int levelNumber = 1;
    };
    // Each plan is built to break the rule named beside it. The Planks at z 0 and z 2 would clear
    // each other if parallel, being 1 deep, but a turn of 80 degrees makes the second reach about
    // 2.06 along z, into the first. An Orb of size 2 at x 19.5 reaches 20.5, past the ground's
    // edge at 20. The Orb held by a Plank is refused though its own level is within reach, because
    // its holder's is not.
    const Case cases[] = {
        {R"(, {"at": [0, 8], "of": "Orb"})", R"("Chip")", "overlaps"},
        {R"(, {"at": [9, 0], "of": "Plank"}, {"at": [9, 2], "turn": 80, "of": "Plank"})", R"("Chip")", "overlaps"},
        {R"(, {"at": [9, 0], "height": 1, "of": "Orb"})", R"("Chip")", "floats"},
        {R"(, {"at": [9, 0], "of": "Plank", "holds": [{"at": [0, 2], "of": "Chip"}]})", R"("Chip")", "floats"},
        {R"(, {"at": [19.5, 0], "of": "Orb"})", R"("Chip")", "off the ground"},
        {R"(, {"at": [3.5, 0], "of": "Orb"})", R"("Chip")", "near the start"},
        {"", "", "no goal"},
        {"", R"(["Chip", 41])", "there are 40"},
        {"", R"("Orb")", "there are 0"},
        {"", R"("Chip", "Chip")", "twice"},
        {"", R"("A", "B", "C", "D", "E", "F", "G")", "more than"},
        {R"(, {"at": [9, 0], "of": "Plank"})", R"("Plank")", "cannot grow enough"},
        {R"(, {"at": [9, 0], "of": "Plank", "holds": [{"of": "Orb"}]})", R"("Orb")", "cannot grow enough"},
        {"", R"("Chip")", "hosts", 27},
    };
    // A plan may have other problems too: the named one has only to be among them.
    for (const Case& c : cases)
        EXPECT_THAT(CheckLevel(Plan(c.motifs, c.goals), c.levelNumber, LevelRules::Read()),
                    Contains(HasSubstr(c.problem)))
            << c.motifs << c.goals;
}

TEST_F(ContentBuildTest, AGoalAcrossAMoatNeedsABridgeThatTheLargestHoleCrosses) {
    const LevelRules rules = LevelRules::Read();
    // The hole's body at its largest is a little under 7 wide.
    EXPECT_GT(rules.WidestHole, 6.5f);
    // These bounds keep the cases below meaningful: a bridge of 5 stays too narrow for the largest
    // hole, and one of 7.5 stays wide enough.
    EXPECT_LT(rules.WidestHole, 7.5f);
    const struct {
        const char* Bridge;
        float OrbZ;
        bool Refused;
    } cases[] = {
        {R"(, "extra": [{"t": "Tarvo.Pitfold.Mechanics.ExtraItemData.MoatExtraDataController",
                         "d": {"MoatWidth": 40, "BridgeWidth": 5}}])",
         16, true},
        // The template's own bridge is narrower still.
        {"", 16, true},
        {R"(, "extra": [{"t": "Tarvo.Pitfold.Mechanics.ExtraItemData.MoatExtraDataController",
                         "d": {"MoatWidth": 40, "BridgeWidth": 7.5}}])",
         16, false},
        // On the start's side of a narrow bridge.
        {R"(, "extra": [{"t": "Tarvo.Pitfold.Mechanics.ExtraItemData.MoatExtraDataController",
                         "d": {"MoatWidth": 40, "BridgeWidth": 5}}])",
         -8, false},
    };
    for (const auto& [bridge, orbZ, refused] : cases) {
        // The Moat lies at z 13, so an Orb at z 16 is beyond it and one at z -8 is not. The
        // bridge's text goes in as an argument, so its braces are left as they are.
        const PlannedLevel level =
            Plan(fmt::format(R"(, {{"at": [0, 13], "of": "Moat"{}}}, {{"at": [0, {}], "of": "Orb"}})", bridge, orbZ),
                 R"("Chip", "Orb")");
        const auto refusal = Contains(HasSubstr("by a bridge"));
        // Only the bridge's problem is looked for, so a case that is not refused may still have
        // others.
        if (refused)
            EXPECT_THAT(CheckLevel(level, 1, rules), refusal) << bridge << orbZ;
        else
            EXPECT_THAT(CheckLevel(level, 1, rules), testing::Not(refusal)) << bridge << orbZ;
    }
}

TEST_F(ContentBuildTest, AYieldingMotifFlowsRoundEarlierOnesAndTheStart) {
    const PlannedLevel level =
        Plan(R"(, {"at": [9, 0], "of": "Plank"}, {"field": [30, 30], "of": "Chip", "stack": 2, "yield": 0.1})");
    // The Crumbs and the Plank make 41 items, so the rest come from the field: it must give way to
    // them without thinning out to nothing.
    EXPECT_GT(level.Placed.Items().size(), 1000u);
    EXPECT_THAT(CheckLevel(level, 27, LevelRules::Read()), IsEmpty());
}

TEST_F(ContentBuildTest, LinksNameItemsByTheirPlaceAmongTheirOwnKind) {
    // Written out and read back, so the links are checked as a reader of the level file gets them.
    // The Crumbs are Chips 0 to 39, and the line of three adds Chip 40, Orb 0 and Chip 41.
    const auto layout = Level::Deserialize(Plan(R"(,
        {"line": [[8, 0], [14, 0]], "count": 3, "of": ["Chip", "Orb"], "jointed": true, "balloons": 2, "block": true},
        {"at": [-9, 0], "of": "Plank", "holds": [{"of": "Orb"}]})")
                                               .ToLayout()
                                               .Serialize());

    // Two joints link the three items. The first runs from the Orb to Chip 40, and the second
    // starts at Chip 41, each index counted within its own kind.
    ASSERT_EQ(layout->JointData.size(), 2u);
    EXPECT_EQ(layout->JointData[0].Id_Src, "Orb");
    EXPECT_EQ(layout->JointData[0].JointList.at(0).Idx_To, 40);
    EXPECT_EQ(layout->JointData[1].JointList.at(0).Idx, 41);
    EXPECT_THAT(layout->BalloonData.at(0).Indexes, testing::ElementsAre(40, 41));
    const std::vector<LevelItemData>& orbs = layout->InstantiateData.at(1).itemData;
    EXPECT_EQ(orbs.at(0).bId, 0);
    EXPECT_EQ(orbs.at(1).bId, 1);
    EXPECT_EQ(orbs.at(1).cont, "Plank");
    // The held Orb is given in the level's own coordinates: the Plank's place, raised by its
    // height of 0.5.
    EXPECT_EQ(orbs.at(1).pos, Vec3(-9, 0.5f, 0));
}

TEST_F(ContentBuildTest, ServedLevelsNameTheirBundlesAndAFaultyPlanLeavesTheLastBuild) {
    const TempFolder folder;
    const Files::Path content = folder.Path() / "content";
    // The item is both the goal and the one motif beside the Crumbs, so the choice of item decides
    // whether a pack needs the `orbs` bundle.
    const auto writePlan = [&](const char* pack, const char* item) {
        Files::Write(content / "packs" / pack / "pack.json", R"({"skin": "Plain", "icon": {"sphere": 1}})");
        Files::Write(content / "packs" / pack / "1.json",
                     fmt::format(R"({{"time": 60, "goals": ["{0}"], "motifs": [{1}, {{"at": [9, 0], "of": "{0}"}}]}})",
                                 item, Crumbs));
    };
    Files::Write(content / TestItems[0].first, TestItems[0].second);
    Files::Write(content / "bundles/orbs" / TestItems[1].first, TestItems[1].second);
    Files::Write(content / "hole/HoleConfig.json", Assets::ReadBytes("hole/HoleConfig"));
    Files::Write(content / "hole/Hole.json", Assets::ReadBytes("hole/Hole"));
    Files::Write(content / "grounds/PlainSkin.json", "{}");
    Files::Write(content / "packs/progression.json", R"({"shipped": ["first"], "served": ["second"]})");
    writePlan("first", "Chip");
    writePlan("second", "Orb");
    // The build has to succeed here, since what is read further down is its output.
    ASSERT_THAT(BuildContent(content, folder.Path()).Problems, IsEmpty());

    // The Orb now lies in a bundle, which a shipped pack may not use. The files read after this
    // failed build must still be those of the first one.
    writePlan("first", "Orb");
    EXPECT_THAT(BuildContent(content, folder.Path()).Problems,
                Contains(HasSubstr("packs/first/1: it ships with the game")));

    const auto config = FromJson<LevelPackConfig>(
        Json::Parse(Files::Read(folder.Path() / "served/progression/progression_config.json")));
    EXPECT_TRUE(
        Files::Exists(folder.Path() / "generated" / config.CoreLevelPacks.at(0)->LevelDatas.at(0)->JsonFilePath));
    const LevelPackData& second = *config.CoreLevelPacks.at(1);
    EXPECT_EQ(second.UnlockLevel, 1);
    // The label is the name of the folder under `bundles` that the Orb was written to.
    EXPECT_THAT(second.LevelDatas.at(0)->UsedLabels, testing::ElementsAre("orbs"));
    const auto layout =
        Level::Deserialize(Files::Read(folder.Path() / "served/levels" / second.LevelDatas[0]->RemoteLevelUrl));
    EXPECT_EQ(layout->RecipeList.at(0).Id, "Orb");
}

} // namespace
} // namespace pitfold
