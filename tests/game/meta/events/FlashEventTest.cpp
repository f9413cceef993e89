/*
 * Checks a timed duel event, from static helpers (opponent choice, score tables, level brackets,
 * gauges) up to whole game launches. The launch tests share one rhythm: set the clock, spawn a
 * manager with Launch(), join, score by winning levels, move the clock, run frames so that the
 * manager notices the end, then claim or leave. One launch hands its state to the next through the
 * save, so a test that wants the files read, not memory, writes them out and calls OpenSave()
 * between Close() and the next Launch(). A large group sets the clock wrong, ahead or back, and
 * checks what such a start may end, pay or report once the clock is right again. Reports are read
 * as tracked events, which Take() removes as it returns them, so a later Take() of the same name
 * shows what was sent since.
 */
#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/social/bots/BotTunables.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/DVR.h"
#include "game/gameflow/EventAtStartOfSession.h"
#include "game/meta/events/FlashEventTunables.h"
#include "game/meta/events/flashevent/FlashEventEndOfLevel.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/meta/events/flashevent/FlashEventUI.h"
#include "game/meta/events/flashevent/UIFlashEventDebugTools.h"
#include "game/notifications/Notification.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenBase.h"
#include "game/ui/screens/UIScreenManager.h"
#include "support/BackendTest.h"
#include "support/EngineTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

/// Monday 2 March 2026, 09:00 UTC: nine hours into the first of the week's two windows.
const DateTime Monday = DateTime::Utc(2026, 3, 2, 9);

/// Takes the place of the solo event's screen, which the duels only know by its id.
class SoloEventScreenStandIn final : public UIScreenBase {};
// The screen directory in the invitation test builds this screen from JSON by its type name, so
// the type has to be registered under that name.
REGISTER_TYPE(SoloEventScreenStandIn);

// Goes through the same FromJson as the remote configuration, so the JSON names are tested along
// with the choice. The last two entries hold skills that differ by case alone, and the nines in
// the second make a wrong match show at once. Callers keep the result in a local, because
// SelectBotArchetypes takes its address.
std::vector<BotSelectionCriteriaDataEntry> ShippedSelection() {
    return FromJson<FlashEventConfig>(Json::Parse(R"({"BotSelectionConfig": [
        {"level": 100, "bot_ids": [200, 201, 202]}, {"level": 500, "bot_ids": [203, 204, 205]},
        {"level": 2000, "bot_ids": [206, 207, 208]}, {"state": "win", "bot_ids": [117, 118, 119]},
        {"state": "fail", "bot_ids": [120, 121, 122]}, {"state": "none", "bot_ids": [123, 130, 131]},
        {"skill": "master", "bot_ids": [132, 133, 134]}, {"skill": "MASTER", "bot_ids": [9, 9, 9]}]})"))
        .BotSelectionConfig;
}

using FlashEventOpponents = EngineTest;

// Runs the three ways to choose a rival over one selection: by level, which is what a default
// FlashEventBotSelection uses, by skill, and by how the last duel ended and how long ago. Criteria
// or data that match nothing have to end in a usable list, not in an empty one.
TEST_F(FlashEventOpponents, AreChosenByLevelSkillOrTheLastDuel) {
    const auto selection = ShippedSelection();
    // An entry's level is its inclusive upper bound: 100 still gets the list of the entry for 100,
    // while 101 moves on to the entry for 500 and so to 203. Past the highest bound the last level
    // entry serves, so 5000 gets 206 just as 1999 does. Entries without a level must not be taken
    // for level 0.
    const std::pair<int, int> byLevel[] = {{50, 200}, {100, 200}, {101, 203}, {1999, 206}, {5000, 206}};
    for (const auto& [level, first] : byLevel)
        EXPECT_EQ(FlashEventBotSelection{.PlayerLevel = level}.SelectBotArchetypes(&selection).front(), first) << level;

    // Case is ignored twice here: in the criterion's word, "Skill", and in the player's skill,
    // "Master", which fits both "master" and "MASTER". The earlier entry wins, so their order in
    // the configuration matters.
    const FlashEventBotSelection skill{.Criteria = FlashEventBotSelection::ParseCriteria("Skill"),
                                       .PlayerSkill = "Master"};
    EXPECT_THAT(skill.SelectBotArchetypes(&selection), ElementsAre(132, 133, 134)) << "the first of two equal skills";
    // No entry is for "expert", so the answer is the built-in list of three ones, the same that a
    // null selection gives further down.
    EXPECT_THAT((FlashEventBotSelection{.Criteria = BotSelectionCriteria::PlayerSkill, .PlayerSkill = "expert"})
                    .SelectBotArchetypes(&selection),
                ElementsAre(1, 1, 1));

    // The duel was lost in each call and its age alone varies, so a different answer can come from
    // the time limit and nothing else. Without a value, LatestDuelEndTime is left as it is by
    // default, as for a player who has no finished duel.
    const auto lastDuel = [&](std::optional<double> daysAgo) {
        FlashEventBotSelection duel{.Criteria = FlashEventBotSelection::ParseCriteria("DUEL"),
                                    .LatestDuelState = FlashEventDuelEndStates::Lost,
                                    .Now = Monday};
        if (daysAgo) duel.LatestDuelEndTime = Monday.AddDays(-*daysAgo);
        return duel.SelectBotArchetypes(&selection).front();
    };
    // Three days ago is recent enough for the defeat to count, which picks the "fail" entry and
    // its first bot, 120. At eight days the state is treated as "none", which gives 123.
    EXPECT_EQ(lastDuel(3), 120);
    EXPECT_EQ(lastDuel(8), 123) << "a duel more than a week old is forgotten";
    // Lost without an end time also counts as no duel: the state alone does not select the "fail"
    // entry.
    EXPECT_EQ(lastDuel(std::nullopt), 123);
    // A criterion that is not recognised falls back to the level. The word has to match whole,
    // since "DUEL" is accepted above and "duels" is not.
    EXPECT_EQ(FlashEventBotSelection::ParseCriteria("duels"), BotSelectionCriteria::Level);
    EXPECT_THAT(FlashEventBotSelection{}.SelectBotArchetypes(nullptr), ElementsAre(1, 1, 1));
    // Empties the error log of what the fallbacks above wrote; this test checks their results, not
    // their messages.
    TakeErrors();

    // The stage is a zero-based index into the list: stage 1 of {200, 201, 202} is 201. An index
    // past the end is held to the last bot, so a ladder may have more stages than a list has bots.
    EXPECT_EQ(FlashEventBotSelection::ArchetypeForStage({200, 201, 202}, 1), 201);
    EXPECT_EQ(FlashEventBotSelection::ArchetypeForStage({200, 201}, 2), 201) << "past the list, the last one";
}

// The table holds a running total after each attempt. A win adds what its number of preceding
// misses is worth and sets that number back to zero; a miss adds nothing but still gets its own
// row.
TEST_F(FlashEventOpponents, ScoreThePointsOfTheMissesBeforeEachWin) {
    const std::vector<int> perTry{10, 5, 2};
    // The misses index the list directly: 0 gives 10, 1 gives 5, 2 gives 2, and from 3 on there is
    // nothing to win. The bound is checked first, since an index past the vector would be
    // undefined behaviour.
    const auto points = [&](int misses) { return misses < int(perTry.size()) ? perTry[size_t(misses)] : 0; };
    BotProgression attempts;
    // Traced: the win at 3 has no miss before it and adds 10. The misses at 6 and 9 make the win
    // at 12 worth 2, for a total of 12. The win at 15 starts afresh and adds 10, for 22. Three
    // misses then leave the win at 27 worth 0, so the table ends at 22.
    attempts.Matches = {{3, true},   {6, false},  {9, false},  {12, true}, {15, true},
                        {18, false}, {21, false}, {24, false}, {27, true}};
    EXPECT_THAT(FlashEventBotSystem::ScoreTable(attempts, points),
                ElementsAre(Pair(3, 10), Pair(6, 10), Pair(9, 10), Pair(12, 12), Pair(15, 22), Pair(18, 22),
                            Pair(21, 22), Pair(24, 22), Pair(27, 22)));
    // Without attempts there is still one row, zero points at 0, and not an empty table.
    EXPECT_THAT(FlashEventBotSystem::ScoreTable({}, points), ElementsAre(Pair(0, 0)));
    TakeErrors();
}

// GetLevelBracketConfigIndex gives an index into the brackets for whatever level comes in,
// including one that no bracket covers, so that a gap in the remote values does not leave a player
// without a ladder.
TEST(FlashEventLadder, TakesTheBracketOfTheLevelOrTheNearestEnd) {
    // A bracket is its lowest level, its highest level and its stages, both ends included: 71 is
    // already index 1 and 1000 is still index 2. A level above the last bracket, here 1500, stays
    // on the last.
    const std::vector<FlashEventLevelBracket> shipped{{0, 70, {}}, {71, 200, {}}, {201, 1000, {}}};
    const std::pair<int, int> cases[] = {{1, 0}, {71, 1}, {75, 1}, {1000, 2}, {1500, 2}};
    for (const auto& [level, bracket] : cases)
        EXPECT_EQ(FlashEventManager::GetLevelBracketConfigIndex(shipped, level), bracket) << level;
    // 85 lies past the first bracket's 70 and short of the second's 100, and is given the upper of
    // the two.
    const std::vector<FlashEventLevelBracket> gap{{0, 70, {}}, {100, 200, {}}};
    EXPECT_EQ(FlashEventManager::GetLevelBracketConfigIndex(gap, 85), 1) << "not the nearer one";
    // Below the lowest bracket the first one serves: level 5 against 10 to 20 gives index 0, not a
    // negative one.
    EXPECT_EQ(FlashEventManager::GetLevelBracketConfigIndex({{10, 20, {}}}, 5), 0);
}

// Compares the whole text, so a new member of the configuration, a different order or another
// indentation fails here and has to be changed on both sides. The second argument is a prefix for
// the lines, with which the block can be told apart in a longer log.
TEST(FlashEventLadder, ItsConfigurationReadsAsOneLabelledMemberALineWithWhatItHoldsFurtherIn) {
    FlashEventConfig config;
    // The week list and the price are left untouched on purpose of the comparison: the expected
    // text shows an unset week list as "null" and an unset price as 0.
    config.Enabled = true;
    config.LevelAppearance = 51;
    config.BattleDuration = 60;
    config.CollectablesPerTry.Value = {10, 5, 2};
    // The braces nest as the JSON does: a bracket with its two levels, then its stages, and in
    // each stage the difficulty followed by pairs of reward name and quantity. The names are plain
    // text at this point, not reward types.
    config.BattleStagesDifficultyAndRewards.LevelBracketConfigs = {
        {0, 50, {{0, {{"UnlimitedLives", 15}}}, {1, {{"Coin", 1000}, {"Bonus_Magnet", 1}}}}}};
    // The order of the members is bot ids, level, duel state, skill. A member that an entry does
    // not use is still printed, as level 0 or as an empty text.
    config.BotSelectionConfig = {{{200, 201}, 100, "", ""}, {{202}, 0, "win", ""}};
    EXPECT_EQ(FlashEventManager::GetConfigString(config, "> "),
              "> enabled: True\n"
              "> level_appearance: 51\n"
              "> week_appearance: null\n"
              "> battle_duration: 60\n"
              "> pricing_coins: 0\n"
              "> collectables_per_try: 10, 5, 2\n"
              "> battle_stages_difficulty_and_rewards: >     LevelBracketConfigs:\n"
              ">         LevelMin: 0\n"
              ">         LevelMax: 50\n"
              ">         Stages:\n"
              ">             Stage(BotDifficulty: 0, Rewards: UnlimitedLives x15\n"
              ">             Stage(BotDifficulty: 1, Rewards: Coin x1000, Bonus_Magnet x1\n"
              "> bot_selection_config: \n"
              ">     bot_ids: 200, 201\n>     level: 100\n>     duel_state: \n>     skill: \n"
              ">     bot_ids: 202\n>     level: 0\n>     duel_state: win\n>     skill: \n");
    // A default configuration has neither brackets nor a selection, and both have to print as
    // "null" without being read. Without the second argument the lines have no prefix, only their
    // indentation.
    EXPECT_THAT(
        FlashEventManager::GetConfigString(FlashEventConfig{}),
        testing::AllOf(testing::HasSubstr("enabled: False\n"),
                       testing::HasSubstr("battle_stages_difficulty_and_rewards:     LevelBracketConfigs: null\n"),
                       testing::EndsWith("bot_selection_config: null\n")));
}

class FlashEventScoreBarTest : public EngineTest {};

// Uses a bar built from a minimal JSON, not the game's own page, so the timing and the labels are
// tested without the page's layout.
TEST_F(FlashEventScoreBarTest, CountsTheOpponentFirstAndThenThePlayer) {
    // The component finds its labels by node name. Its progressBar is ".", the node itself, where
    // the Slider is declared, so the share is drawn on the root.
    const Ref<Node> bar =
        Spawn(R"({ "use": "kit/rect", "size": [600, 80], "Slider": { "interactable": false, "value": 0.5 },
      "children": [ { "use": "kit/label", "name": "playerPoints", "size": [140, 70], "text": "0" },
                    { "use": "kit/label", "name": "opponentPoints", "size": [140, 70], "text": "0" } ],
      "UIFlashEventScoreBar": { "playerPointsLabel": "playerPoints", "playerPointsRect": "playerPoints",
                                "opponentPointsLabel": "opponentPoints", "opponentPointsRect": "opponentPoints",
                                "progressBar": "." } })");
    const Ref<UIFlashEventScoreBar> score = bar->Get<UIFlashEventScoreBar>();
    const auto shown = [&](const char* name) { return bar->Find(name)->Get<TextLabel>()->GetText(); };
    // Points are cut, not rounded: 2.7 shows as 2 and 0.2 as 0. The animation passes through
    // fractions, and a rounded label would show a point before it is reached.
    score->DisplayPoints(2.7f, 0.2f);
    EXPECT_EQ(shown("playerPoints"), "2");
    EXPECT_EQ(shown("opponentPoints"), "0");
    // Zero against zero has no share to compute, so the bar rests in the middle. This call also
    // leaves both labels at "0", which the animation test below relies on.
    score->DisplayPoints(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(score->Share(), 0.5f);

    bool done = false;
    // Both sides go from 2 to 6, at one second a side. The flag is set by the callback that has to
    // come after the second side is finished.
    score->PlayPointsAnimationFirstOpponentThenPlayer(2, 2, 6, 6, 1, [&] { done = true; });
    // Stops just short of the end of the first second. The opponent is then a little under 6,
    // which is cut to 5, while the player still counts as 2: 2 / (2 + 6) is about 0.25, with the
    // tolerance covering the missing fraction.
    RunSeconds(0.98);
    EXPECT_EQ(shown("opponentPoints"), "5") << "the opponent's points come first";
    EXPECT_EQ(shown("playerPoints"), "0") << "the labels are not rewritten before it starts";
    EXPECT_NEAR(score->Share(), 0.25f, 0.02f) << "the player's old points against the opponent's new ones";
    EXPECT_FALSE(done);
    // Brings the total to 2.08 seconds, past both halves, so the final values have to be exact: 6
    // / (6 + 6) is 0.5.
    RunSeconds(1.1);
    EXPECT_EQ(shown("opponentPoints"), "6");
    EXPECT_EQ(shown("playerPoints"), "6");
    EXPECT_FLOAT_EQ(score->Share(), 0.5f);
    EXPECT_TRUE(done);
}

// Collects the small static rules that the views and the manager share. They need no scene and no
// save, which is why this is a plain TEST.
TEST(FlashEventViews, ShowTheDuelAsTheyShould) {
    // An hour stays in minutes, "60:00", with no hours place. Fractions of a second are cut, so
    // 59:59.9 does not show as a full hour again, and a duel whose time has run out shows zero,
    // not a negative time.
    const std::pair<TimeSpan, std::string> times[] = {{TimeSpan::FromMinutes(60), "60:00"},
                                                      {TimeSpan::FromMinutes(45), "45:00"},
                                                      {TimeSpan::FromSeconds(59 * 60 + 59.9), "59:59"},
                                                      {TimeSpan::FromSeconds(-30), "00:00"}};
    for (const auto& [left, text] : times)
        EXPECT_EQ(FlashEventDuelTime(left), text);

    // The fills fit 0.2 + 0.6 * share, so the gauge stays between 0.2 and 0.8: 6 against 2 is a
    // share of 0.75 and gives 0.2 + 0.45 = 0.65. An opponent at -1 counts as having nothing, which
    // gives the full 0.8, and no points on either side give the middle.
    const std::tuple<int, int, float, std::string_view> gauges[] = {{6, 2, 0.65f, "Winning"},
                                                                    {0, 0, 0.5f, "Neutral"},
                                                                    {0, 4, 0.2f, "Losing"},
                                                                    {5, -1, 0.8f, "Winning"},
                                                                    // The duel's rule gives an even score to the player.
                                                                    {30, 30, 0.5f, "Winning"}};
    for (const auto& [player, opponent, fill, icon] : gauges) {
        EXPECT_FLOAT_EQ(UIFlashEventButton::GaugeFill(player, opponent), fill) << player << " against " << opponent;
        EXPECT_EQ(UIFlashEventButton::IconState(player, opponent), icon) << player << " against " << opponent;
    }
    // The score bar, unlike the button's gauge, uses its full range: 10 against 0 is 1 here, where
    // the button would stop at 0.8.
    EXPECT_FLOAT_EQ(UIFlashEventScoreBar::GetPlayerPercent(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(UIFlashEventScoreBar::GetPlayerPercent(10, 0), 1);

    // The stage is zero-based, so 2 of 3 is the last stage and has the highest chest. An index of
    // -1, which the manager uses for no stage won, is held to the lowest tier.
    const std::tuple<int, int, ChestType> chests[] = {{2, 3, ChestType::DUEL_EVENT_TIER_3},
                                                      {1, 3, ChestType::DUEL_EVENT_TIER_2},
                                                      {0, 3, ChestType::DUEL_EVENT_TIER_1},
                                                      {-1, 3, ChestType::DUEL_EVENT_TIER_1}};
    for (const auto& [stage, count, chest] : chests)
        EXPECT_EQ(FlashEventManager::GetChestType(stage, count), chest);
    // An equal score goes to the player, except at zero: a duel in which nobody scored is lost.
    // The tests without opponents depend on this, since one scored point is enough to win there
    // and none is a defeat.
    EXPECT_TRUE(FlashEventManager::PlayerWinsDuel(3, 3)) << "a tie with points is a win";
    EXPECT_FALSE(FlashEventManager::PlayerWinsDuel(0, 0));
    EXPECT_FALSE(FlashEventManager::PlayerWinsDuel(2, 3));
}

// Base of the launch tests: it supplies a manager on demand, direct access to the saved state, and
// shorthands for joining and claiming. A test may call Launch() many times; the save stays the
// same until the test reopens or replaces it.
class FlashEventTest : public BackendTest {
protected:
    // Starts each test inside the Monday window at the lowest player level for which the event
    // opens: 50 is enough and 49 is not, as the opening test shows.
    FlashEventTest() {
        Clock::Set(Monday);
        Player().SetLevel(50);
    }
    // The tunables are static and outlive the fixture. Putting both values back keeps a test's own
    // ladder, price or unusable bot table from reaching the tests that run after it.
    ~FlashEventTest() override {
        FlashEventTunables::Remote::Config().SetValue(_config);
        BotTunables::Remote::CentralBotConfig().SetValue(_bots);
    }

    // Destroys the manager as the end of a game session would, then runs a frame for the
    // destruction to take effect. Does nothing to a node when no manager was launched yet. Tests
    // call it before they move the clock, so that the old manager is not there to react to the new
    // time.
    void Close() {
        if (_node) _node->Destroy();
        RunFrames(1);
    }

    /// A manager as the first game scene of a launch makes it.
    FlashEventManager& Launch() {
        // Ends the previous manager before the next one is spawned. The reference that an earlier
        // Launch() returned must not be used from here on.
        Close();
        _node = Spawn(R"({"FlashEventManager": {}})");
        // Gives the manager its notice that the services have loaded, by hand, since no login
        // precedes it in these tests. The restoring and ending of a saved entry that the tests
        // look at right after Launch() has to be done by the end of the frame below.
        Manager()->OnPlayFabLoaded();
        RunFrames(1);
        return *Manager();
    }

    // Looks the manager up at each call, so it follows a relaunch, where a kept reference would
    // not.
    static Ref<FlashEventManager> Manager() { return FlashEventManager::Instance(); }
    // Returns the state held by the open save, not a copy: what a test writes here is what the
    // next Launch() finds. It is fetched at each use because OpenSave() reads the states anew.
    static FlashEventState& Saved() { return PfdSaveGame::Get<FlashEventState>(); }

    // ASSERT_TRUE needs a function that returns void, and on failure it leaves this helper, not
    // the test. The callback writes to a local by reference, so the join has to answer before
    // flash.Join() returns.
    static void Join(FlashEventManager& flash) {
        bool joined = false;
        flash.Join([&joined] { joined = true; });
        ASSERT_TRUE(joined);
    }

    /// Opponents that never score: without an archetype table there is nobody to simulate.
    void WithoutOpponents() { BotTunables::Remote::CentralBotConfig().SetValue("not a table"); }

    /// Every week's Monday window, open from level 1, with this ladder (a list of stages) for every level.
    static void WithLadder(const std::string& stages) {
        // The stages are spliced in as raw JSON, so the argument has to be a complete array with
        // its brackets. With "10" as the points per try, a first try scores 10 and a later one
        // nothing, which keeps the expected totals simple.
        FlashEventTunables::Remote::Config().SetValue(
            R"({"Enabled": true, "LevelAppearance": 1, "WeekAppearance": ")" + DVR::WeekFlags(54, 1) +
            R"(", "StartDateAndDuration": "1_0_48", "BattleDuration": 60, "CollectablesPerTry": "10",
            "BattleStagesDifficultyAndRewards": {"LevelBracketConfigs": [{"LevelMin": 0, "LevelMax": 1000, "Stages": )" +
            stages + "}]}}");
    }

    // Turns the callback into a return value. If no answer comes, the default result is returned,
    // and the tests read its Success as a claim that paid nothing. As in Join, the answer has to
    // come before the call returns, because it is written to a local.
    static FlashEventManager::ClaimRewardsResult Claim(FlashEventManager& flash, int stage) {
        FlashEventManager::ClaimRewardsResult result;
        flash.TryClaimRewardsForStage(stage, [&result](const auto& answer) { result = answer; });
        return result;
    }

    /// What the duels' page says under each stage's chest as the entry stands, "" where it says nothing.
    static std::vector<std::string> StageRowTexts(FlashEventManager& flash) {
        // Spawns the page by itself, with no screen manager. The manager's ProgressionScreenState
        // is filled and marked initialised by hand before DisplayState() draws from it; in this
        // way the texts reflect the entry at the moment of the call.
        const Ref<Node> page = Spawn(R"({"use": "screens/flashevent/progression"})");
        UIFlashEventProgressionScreenBase::UpdateState(flash.ProgressionScreenState, flash);
        flash.ProgressionScreenState.IsInitialized = true;
        page->Get<UIFlashEventProgressionScreen>()->DisplayState();
        std::vector<std::string> texts;
        for (const char* row : {"stage1", "stage2", "stage3"}) {
            // A row whose text node is missing or switched off gives "", so the result has three
            // places whatever the page shows and can be compared as a whole.
            const Ref<Node> info = page->Find(fmt::format("popup/stages/{}/info", row));
            texts.push_back(info && info->IsActive() ? info->Get<TextLabel>()->GetText() : "");
        }
        // Removes the page again, with a frame for it to go, because a test may call this a second
        // time after another launch.
        page->Destroy();
        RunFrames(1);
        return texts;
    }

private:
    Ref<Node> _node;
    // Member initialisers run before the constructor's body and before the test, so these hold the
    // values from before the test changed anything.
    const std::string _config = FlashEventTunables::Remote::Config().Value();
    const std::string _bots = BotTunables::Remote::CentralBotConfig().Value();
};

// Tests both edges of the event: the level from which it opens, and the last moment at which a
// join still leaves time for a full duel of 60 minutes.
TEST_F(FlashEventTest, OpensFromLevelFiftyOneForAWholeDuelBeforeTheWindowEnds) {
    Player().SetLevel(49);
    EXPECT_FALSE(Launch().IsEventAvailableWithoutConsideringConnectivity());
    Player().SetLevel(50);
    FlashEventManager& flash = Launch();
    EXPECT_TRUE(flash.IsEventAvailableWithoutConsideringConnectivity());
    // The window opened at Monday 00:00 and lasts 48 hours, so it ends as Wednesday begins.
    EXPECT_EQ(flash.GetEventEndTime(Monday), DateTime::Utc(2026, 3, 4));
    // At 23:00 on Tuesday exactly the 60 minutes of a duel are left, and that is still enough. At
    // 23:15 it is refused.
    EXPECT_TRUE(flash.CouldPlayerJoinAtTimeIfConnected(DateTime::Utc(2026, 3, 3, 23)));
    EXPECT_FALSE(flash.CouldPlayerJoinAtTimeIfConnected(DateTime::Utc(2026, 3, 3, 23, 15))) << "45 minutes left";
    // A duel started at 23:30 would run to 00:30; the window's end cuts it to 00:00. This matters
    // for later duels of an entry, which may start closer to the end than a first join.
    EXPECT_EQ(flash.GetDuelEndTime(DateTime::Utc(2026, 3, 3, 23, 30), 0), DateTime::Utc(2026, 3, 4))
        << "a duel ends with its window";
    // The end of a window does not belong to it: at Wednesday 00:00 sharp the index is already
    // that of the next one.
    EXPECT_EQ(flash.GetEventIndex(DateTime::Utc(2026, 3, 4)), 1) << "Wednesday's window";
}

// An entry is recognised by its week number and window index, and those repeat from year to year.
// The start time has to be compared too, or last year's entry would bar the player from this
// year's window.
TEST_F(FlashEventTest, AnEntryOfTheSameWeekNumberAYearEarlierDoesNotCloseThisWindow) {
    const int index = Launch().GetEventIndex(Monday);
    const DateTime start = Manager()->GetEventStartTime(Monday, index);
    Saved().LocalState->EventEntriesCount = 1;
    // 364 days are 52 whole weeks: Monday 3 March 2025 is in ISO week 10, just as Monday 2 March
    // 2026 is. Week and window are therefore equal and only the start time tells the two entries
    // apart.
    Saved().LocalState->PreviousEntryState = {
        .WeekInYearIndex = start.IsoWeek(), .EventInWeekIndex = index, .StartTimeUtc = start.AddDays(-364)};
    EXPECT_TRUE(Launch().IsEventAvailableWithoutConsideringConnectivity());
    EXPECT_TRUE(Manager()->CouldPlayerJoinAtTimeIfConnected(Monday));
    // The same entry with its start moved to this window. Nothing else changes, so the refusal
    // that follows comes from the start time.
    Saved().LocalState->PreviousEntryState.StartTimeUtc = start;
    EXPECT_FALSE(Launch().IsEventAvailableWithoutConsideringConnectivity()) << "this window's own entry closes it";
}

// Follows the points of a level from its number of failed tries to the duel's score, and checks
// that what the screens warn about losing is what a win would have granted.
TEST_F(FlashEventTest, AWonLevelScoresByItsTryAndTheHudShowsWhatIsAtStake) {
    FlashEventManager& flash = Launch();
    Join(flash);
    EXPECT_EQ(flash.CurrentEntryEndTimeUtc(), DateTime::Utc(2026, 3, 4));
    // The duel starts with the join at 09:00 and lasts 60 minutes, well inside the window, so its
    // own end applies and not Wednesday's.
    EXPECT_LT((flash.CurrentEntryCurrentDuelEndTime() - DateTime::Utc(2026, 3, 2, 10)).TotalSeconds(), 1)
        << "an hour after the join";
    EXPECT_EQ(flash.CurrentEntryStagesCount(), 3);
    EXPECT_EQ(flash.GetEventId(1), "pickaxe_duel_2026-03-02_stage_1");
    ASSERT_TRUE(flash.CachedBotData()) << "the rival is in the duel's record";
    // Level 50 falls under the first level entry, and the first stage takes the first bot of its
    // list, 200. The choice is written to the save, where a later launch can find the rival again.
    EXPECT_EQ(Saved().LatestSelectedBotArchetypes, std::vector<std::string>{"200"});

    // The first number counts the failed tries before the win. The points 10, 5, 2 and 0 add up to
    // 17, so the fourth try is a win that changes nothing.
    const std::pair<int, int> tries[] = {{0, 10}, {1, 5}, {2, 2}, {3, 0}};
    int total = 0;
    for (const auto& [attempt, points] : tries) {
        // Asked before the win is reported, since it concerns the level in play; the same number
        // has to be granted one line later.
        EXPECT_EQ(flash.GetPointsPlayerWillNotGainIfTheyQuitLevel(attempt), points);
        flash.OnLevelWon(attempt);
        total += points;
        EXPECT_EQ(flash.CurrentEntryCurrentDuelPlayerScore(), total) << "try " << attempt + 1;
    }
    // A negative number of tries is treated as a first try and pays the full 10. The log is
    // emptied after it.
    EXPECT_EQ(flash.GetPointsToGrant(-1), 10);
    TakeErrors();
    flash.OnLevelLost();
    EXPECT_EQ(flash.CurrentEntryCurrentDuelPlayerScore(), 17) << "a loss scores nothing";

    // Spawned straight from its layout, with nothing bound to it, so the row has to ask the
    // running event for its numbers by itself.
    const Ref<UIFlashEventLossWarningInfoItem> row =
        Spawn(R"({ "use": "screens/flashevent/loss_row" })")->Get<UIFlashEventLossWarningInfoItem>();
    EXPECT_EQ(row->GetOrderIndex(), 50);
    EXPECT_TRUE(row->ShouldShowLossInfoInQuitScreen()) << "a row that no view model was bound to asks the event";
    // The defeats of the current level select the points at stake, as the failed tries do above.
    // After three there is nothing left to lose: the text is empty and the row has to hide, not
    // show a zero.
    const std::pair<int, std::string> defeats[] = {{0, "10"}, {2, "2"}, {3, ""}};
    for (const auto& [count, text] : defeats) {
        Player().DefeatCount = count;
        EXPECT_EQ(row->GetLossInfoString(), text) << count << " defeats";
        EXPECT_EQ(row->ShouldShowLossInfoInQuitScreen(), !text.empty());
    }
}

// The whole path of one stage: win on points, wait for the end, claim once, leave the duel and
// start the next. The claim has to be refused before the end even though the player already leads.
TEST_F(FlashEventTest, ADuelWonAfterItsHourPaysItsStageOnceAndTheNextDuelIsStageTwo) {
    // Without a table the rival stays at 0, so a single level won at the first try decides the
    // duel 10 to 0.
    WithoutOpponents();
    FlashEventManager& flash = Launch();
    Join(flash);
    TakeErrors();
    EXPECT_EQ(flash.GetBotScore(), 0);
    flash.OnLevelWon(0);
    EXPECT_FALSE(Claim(flash, 0).Success) << "a stage pays only once it is won";
    // Moving the clock changes nothing by itself; the manager settles the duel while frames run.
    // Without the frames the end state would still be None.
    Clock::Advance(TimeSpan::FromMinutes(60));
    RunFrames(2);
    ASSERT_EQ(flash.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::Won);
    EXPECT_EQ(flash.CurrentEntryAvailableRewardsCount(), 1);

    // Stage 0 of three pays the lowest chest. Its rewards are timed ones, which is why other tests
    // look at the unlimited lives timer, not at coins, to see whether this chest was paid.
    const auto claim = Claim(flash, 0);
    ASSERT_TRUE(claim.Success);
    EXPECT_EQ(claim.ChestType, ChestType::DUEL_EVENT_TIER_1);
    EXPECT_THAT(claim.Rewards,
                ElementsAre(RewardSettings{.Type = RewardType::UnlimitedLives, .Quantity = 15},
                            RewardSettings{.Type = RewardType::UnlimitedBonusChrono, .Quantity = 15},
                            RewardSettings{.Type = RewardType::UnlimitedBonusLightning, .Quantity = 15}));
    EXPECT_FALSE(Claim(flash, 0).Success) << "a second claim of the stage pays nothing";
    // The ladder has the stages 0 to 2, so 3 is past its end and has to be refused without reading
    // a stage.
    EXPECT_FALSE(Claim(flash, 3).Success);
    TakeErrors();
    EXPECT_THAT(flash.CurrentEntryStageRewardsClaimedIndices(), ElementsAre(0));

    bool left = false;
    // Leaves the finished duel but not the entry, which goes on to its next stage. The callback
    // answers within the call.
    flash.LeaveDuel([&left] { left = true; });
    ASSERT_TRUE(left);
    EXPECT_EQ(flash.GetNextStageIndex(), 1);
    EXPECT_TRUE(flash.CanPlayerJoinDuel());
    flash.JoinDuel();
    TakeErrors();
    // The win moved the stage index from 0 to 1, the second join moved the join index likewise,
    // and the score starts from nothing: the 10 points of the first duel are not carried over.
    EXPECT_EQ(flash.CurrentEntryCurrentDuelStageIndex(), 1);
    EXPECT_EQ(flash.CurrentEntryCurrentDuelJoinIndex(), 1);
    EXPECT_EQ(flash.CurrentEntryCurrentDuelPlayerScore(), 0);
}

// Zero to zero is a defeat by the duel's rule, so simply waiting does not move a player up the
// ladder.
TEST_F(FlashEventTest, ADuelWithNoPointIsLostAndReplayedAtItsStage) {
    WithoutOpponents();
    FlashEventManager& flash = Launch();
    Join(flash);
    Clock::Advance(TimeSpan::FromMinutes(61));
    RunFrames(2);
    TakeErrors();
    EXPECT_EQ(flash.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::Lost);
    flash.LeaveDuel();
    // The next stage stays 0, the one just lost. The highest won stage is -1 as long as none is
    // won, which code that uses it as an index has to expect.
    EXPECT_EQ(flash.GetNextStageIndex(), 0);
    EXPECT_EQ(flash.CurrentEntryHighestWonStageIndex(), -1);
}

// The rival is drawn at the join and must stay the same person with the same score curve after a
// restart, although the player's level, which steered the draw, has changed meanwhile.
TEST_F(FlashEventTest, ARunningDuelKeepsItsRivalAcrossARestartWhateverTheLevelBecomes) {
    FlashEventManager& flash = Launch();
    Join(flash);
    const std::string name = flash.CachedBotData()->Nickname;
    const std::string avatar = flash.CachedBotData()->AvatarPicture;
    // Samples the score at eleven moments, from minute 0 to minute 60 in steps of 6. The clock is
    // then set back, so the score has to be worked out from the time and not collected along the
    // way.
    std::vector<int> curve;
    for (int minute = 0; minute <= 60; minute += 6) {
        Clock::Set(Monday.AddMinutes(minute));
        curve.push_back(flash.GetBotScore());
    }
    Clock::Set(Monday.AddMinutes(20));
    // In ShippedSelection level 150 falls under another entry than level 50, 203 against 200. A
    // draw repeated at the restart would therefore show as another archetype in the save.
    Player().SetLevel(150);

    FlashEventManager& restarted = Launch();
    ASSERT_TRUE(restarted.CurrentEntryIsParticipatingInDuel());
    ASSERT_TRUE(restarted.CachedBotData());
    EXPECT_EQ(restarted.CachedBotData()->Nickname, name);
    EXPECT_EQ(restarted.CachedBotData()->AvatarPicture, avatar);
    std::vector<int> restored;
    for (int minute = 0; minute <= 60; minute += 6) {
        Clock::Set(Monday.AddMinutes(minute));
        restored.push_back(restarted.GetBotScore());
    }
    // Compares the whole curve, not one value: two rivals might agree at a single minute but
    // hardly at all eleven.
    EXPECT_EQ(restored, curve);
    EXPECT_EQ(Saved().LatestSelectedBotArchetypes, std::vector<std::string>{"200"});
}

// Rebuilds the two participants of a duel that comes from the services without them. The player's
// score has to come from the entry and the rival from the saved archetype together with the duel's
// seed.
TEST_F(FlashEventTest, ADownloadedDuelGetsBackThePlayerAndTheSameRivalAndIsNotForgottenAtTheNextLaunch) {
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(0);
    Clock::Set(Monday.AddMinutes(20));
    const std::string rival = flash.CachedBotData()->Nickname;
    const int rivalScore = flash.GetBotScore();
    Close();

    // A download brings the duel without its participants, as on a second device.
    PlayFabSocialEventsState& social = PfdSaveGame::Get<PlayFabSocialEventsState>();
    // The duel keeps the id of its social event, which is the key to that event's data. The local
    // copy taken below is needed because the download clears the map that holds the original.
    const std::string key = Saved().LocalState->CurrentEntryState->CurrentDuelState.Data.PlayFabEventId;
    ASSERT_TRUE(social.EventsData.contains(key));
    const SocialEventData live = *social.EventsData.at(key);
    // Clears the live data and the data to be saved, so that nothing local can fill in the
    // participants, then feeds in a snapshot with the same id, seed and dates. The doubled braces
    // are literal braces in a fmt format string.
    const auto download = [&] {
        social.EventsData.clear();
        social.SavableEventsData.clear();
        social.ProcessServerSnapshot(fmt::format(
            R"({{"EventsData":{{"{}":{{"Id":"{}","Seed":{},"StartDate":{},"EndDate":{},"BotsVersion":5}}}}}})", key,
            live.Id, live.Seed, live.StartDate, live.EndDate));
        return social.EventsData.at(key)->PlayersData;
    };
    // The order counts: the player comes first and the rival second, and code that reads the list
    // by index depends on it.
    const SocialEventPlayers restored = download();
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0]->id, IPlayerIdentity::Default->GetPlayerId());
    EXPECT_EQ(restored[0]->Score, 10) << "the duel's own score, not the upload's";
    EXPECT_EQ(restored[1]->Nickname, rival);

    // The clock still stands at minute 20, so the rival's score has to equal the one read before
    // the download, not merely come close.
    FlashEventManager& restarted = Launch();
    ASSERT_TRUE(restarted.CurrentEntryIsParticipatingInDuel()) << "the duel is found again";
    ASSERT_TRUE(restarted.CachedBotData());
    EXPECT_EQ(restarted.CachedBotData()->Nickname, rival);
    EXPECT_EQ(restarted.GetBotScore(), rivalScore);
    EXPECT_EQ(restarted.CurrentEntryCurrentDuelPlayerScore(), 10);
    EXPECT_THAT(TakeErrors(), IsEmpty());
    Close();

    // Without the rival that was drawn for the duel, only the player comes back.
    Saved().LatestSelectedBotArchetypes.clear();
    // Empties the log first, so the warning found below can come only from the download that
    // follows.
    TakeWarnings();
    EXPECT_EQ(download().size(), 1u);
    EXPECT_THAT(TakeWarnings(),
                testing::Contains(testing::HasSubstr("Cannot restore Flash Event bots: LatestSelectedBotArchetypes")));
}

// No frame runs while the game is closed, so the next launch has to settle the duel from the saved
// score and times.
TEST_F(FlashEventTest, ADuelThatEndedWhileTheGameWasClosedEndsAtTheNextLaunch) {
    WithoutOpponents();
    FlashEventManager& flash = Launch();
    Join(flash);
    // A win after one failed try is worth 5, which beats the rival's 0. Two hours later, at 11:00,
    // the duel that ended at 10:00 is over while the window is still open.
    flash.OnLevelWon(1);
    Close();
    Clock::Advance(TimeSpan::FromHours(2));
    FlashEventManager& restarted = Launch();
    TakeErrors();
    EXPECT_EQ(restarted.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::Won);
    EXPECT_EQ(restarted.CurrentEntryCurrentDuelPlayerScore(), 5);
    EXPECT_EQ(restarted.State().CurrentEntryState->PlayerDuelWinsCount, 1);
}

// A start with a wrong clock must not destroy an entry. What that start decided is undone when the
// clock is right again, even though the player left the entry there.
TEST_F(FlashEventTest, ADuelThatAStartAYearAheadEndedIsBackAsItWasOnceTheClockIsRight) {
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(1);
    Clock::Set(Monday.AddMinutes(20));
    const std::string rival = flash.CachedBotData()->Nickname;
    const int rivalScore = flash.GetBotScore();
    // Taken before the clock is touched, so that the restored duel can be checked against its real
    // end and not one computed again.
    const DateTime duelEnd = flash.CurrentEntryCurrentDuelEndTime();
    Close();

    // A year ahead the duel runs out against the rival's whole hour and the window is over; the player leaves it.
    Clock::Set(Monday.AddDays(365));
    FlashEventManager& ahead = Launch();
    // A year on, both the duel and its window are over, so the launch finishes the entry. Leaving
    // it then is the harder case, since the current entry has to be brought back and not just
    // reopened.
    ASSERT_TRUE(ahead.CurrentEntryIsFinished());
    ahead.Leave();
    ASSERT_FALSE(ahead.IsParticipating());
    Close();

    Clock::Set(Monday.AddMinutes(30));
    FlashEventManager& back = Launch();
    ASSERT_TRUE(back.CurrentEntryIsParticipatingInDuel());
    EXPECT_FALSE(back.CurrentEntryIsFinished());
    EXPECT_EQ(back.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::None);
    EXPECT_EQ(back.CurrentEntryCurrentDuelPlayerScore(), 5);
    EXPECT_EQ(back.CurrentEntryCurrentDuelEndTime(), duelEnd);
    // The record of the last duel steers the choice of later rivals, so it has to be undone with
    // the duel, or a defeat that did not happen would count there.
    EXPECT_EQ(Saved().LatestDuelState, FlashEventDuelEndStates::None);
    ASSERT_TRUE(back.CachedBotData());
    EXPECT_EQ(back.CachedBotData()->Nickname, rival);
    // Half an hour in, the rival has at least what it had at minute 20, since its total does not
    // fall. The upper limit catches a score worked out over the year.
    EXPECT_GE(back.GetBotScore(), rivalScore);
    EXPECT_LT(back.GetBotScore(), 100) << "the rival's score is that of the duel's half hour, not of its end";
    EXPECT_FALSE(Saved().EntryEndedAhead);

    // It goes on, and ends on the right clock at its own end.
    back.OnLevelWon(0);
    // 5 points from before the trip and 10 from this level: the restored duel is live and takes
    // points again.
    EXPECT_EQ(back.CurrentEntryCurrentDuelPlayerScore(), 15);
    Clock::Set(duelEnd.AddMinutes(1));
    RunFrames(2);
    // Whether the player's 15 points suffice depends on the rival, so the test asks just that the
    // duel has ended, not how.
    EXPECT_NE(back.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::None);
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

/// An entry joined on the right clock, a start with the clock set back a day, two months or a year, where a join is
/// tried and a level won or not, and the right clock again: the entry and its duel are back as they were, the level won
/// before the duel began counted into nothing, and no end sent for them.
TEST_F(FlashEventTest, AnEntryJoinedOnTheRightClockIsBackAsItWasAfterAClockSetBackMoreThanAMonth) {
    // The points are what is compared here, so the rival is kept out. The six rounds, three
    // distances with and without play, share one fixture and have to undo their traces themselves.
    WithoutOpponents();
    TrackedEvents events;
    for (const int daysBack : {1, 63, 364})
        for (const bool playedThere : {false, true}) {
            SCOPED_TRACE(fmt::format("{} days back, {}", daysBack, playedThere ? "played there" : "not played there"));
            // Replaces the whole event state, so a round does not start with the entry left by the
            // one before it.
            Saved() = FlashEventState();
            Clock::Set(Monday);
            FlashEventManager& flash = Launch();
            Join(flash);
            flash.OnLevelWon(1);
            const DateTime duelEnd = flash.CurrentEntryCurrentDuelEndTime();
            const int entries = flash.EventEntriesCount();
            Close();

            // Writes the states and reads them back, so the start on the wrong clock works from
            // the files, as after a real restart, and not from objects still in memory.
            Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
            OpenSave();
            // On this clock the entry lies in the future. It must not be dropped as invalid, nor
            // be taken for an old one.
            Clock::Set(Monday.AddDays(-daysBack).AddMinutes(10));
            FlashEventManager& there = Launch();
            if (playedThere) {
                // A join tried there is refused while the entry stands.
                bool joined = false;
                there.Join([&joined] { joined = true; });
                EXPECT_FALSE(joined);
                // A win at the first try would add 10. The score of 5 found afterwards shows that
                // a level won before the duel began was not counted.
                there.OnLevelWon(0);
            }
            Close();

            Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
            OpenSave();
            Clock::Set(Monday.AddMinutes(30));
            FlashEventManager& back = Launch();
            ASSERT_TRUE(back.IsParticipating());
            EXPECT_TRUE(back.CurrentEntryIsParticipatingInDuel());
            EXPECT_EQ(back.CurrentEntryCurrentDuelPlayerScore(), 5) << "the duel as it stood";
            EXPECT_EQ(back.CurrentEntryCurrentDuelEndTime(), duelEnd);
            EXPECT_EQ(back.EventEntriesCount(), entries);
            Close();
            // An end record goes out after the write that holds the end, so the save is written
            // before the count. Without it, a record still waiting would pass for none.
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            EXPECT_EQ(std::ranges::count_if(
                          events.Take("live_ops_event_ended"),
                          [](const Json& record) { return record["event_id"] == "pickaxe_duel_2026-03-02_stage_1"; }),
                      0)
                << "no end while it runs";
        }
    TakeErrors();
}

/// The starts that follow one a year ahead that ended the entry, each as a launch that reads the save from its files:
/// when they are, from Monday, and whether the entry comes back at the last.
struct StartsAfterAYearAhead {
    // Becomes the last part of the test's name, so it has to be unique in its suite and free of
    // spaces.
    const char* Name;
    // Offsets from Monday 09:00, not from the start before, and played in this order. The last one
    // decides the clock on which the result is checked.
    std::vector<TimeSpan> Starts;
    bool ComesBack;
};

class FlashEventEndReportTest : public FlashEventTest, public testing::WithParamInterface<StartsAfterAYearAhead> {};

// The end found a year ahead is kept back until a later start shows which clock was right. Then
// either that end is reported as it was found, or it is dropped and the duel reports its own, but
// in neither case twice.
TEST_P(FlashEventEndReportTest, AnEntryEndedAYearAheadReportsOneEndThatSaysHowItEnded) {
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(1);
    Clock::Set(Monday.AddMinutes(20));
    const DateTime duelEnd = flash.CurrentEntryCurrentDuelEndTime();
    Close();
    TrackedEvents events;

    Clock::Set(Monday.AddDays(365));
    FlashEventManager& ahead = Launch();
    ASSERT_TRUE(ahead.CurrentEntryIsFinished());
    ahead.Leave();
    Close();
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "held back while the entry may come back";

    // Each start reads the save from its files, and the manager of the last one stays up for the
    // checks that follow the loop.
    for (const TimeSpan start : GetParam().Starts) {
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        OpenSave();
        Clock::Set(Monday + start);
        Launch();
    }
    std::vector<Json> ended = events.Take("live_ops_event_ended");
    // The end stands: the score is the 5 from before the trip, and the mark on the saved entry is
    // gone, so nothing can bring it back later.
    if (!GetParam().ComesBack) {
        ASSERT_EQ(ended.size(), 1u) << "the end stands, and is reported as it was found";
        EXPECT_EQ(ended[0]["event_id"].AsString(), "pickaxe_duel_2026-03-02_stage_1");
        EXPECT_EQ(ended[0]["players_score"].AsInt(), 5);
        EXPECT_FALSE(Saved().EntryEndedAhead);
        // Either the player is in no entry or in one that is finished; both are fine after
        // different starts. What must not be is an entry that runs again.
        EXPECT_FALSE(Manager()->IsParticipating() && !Manager()->CurrentEntryIsFinished()) << "nor does it come back";
        // Friday is past the Monday window, so this start has one more occasion to report the end.
        // It must not use it.
        Clock::Set(Monday.AddDays(4));
        Launch();
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "once";
        TakeErrors();
        return;
    }
    EXPECT_THAT(ended, IsEmpty()) << "what the year ahead found is no end";
    FlashEventManager& back = *Manager();
    ASSERT_TRUE(back.CurrentEntryIsParticipatingInDuel());
    // The entry is back: 5 points and another 10 make the 15 that its end has to report.
    back.OnLevelWon(0);
    Clock::Set(duelEnd.AddMinutes(1));
    RunFrames(2);
    back.LeaveDuel();
    // The end record goes once the write that holds the duel's end has taken.
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u) << "the duel's own end";
    EXPECT_EQ(ended[0]["event_id"].AsString(), "pickaxe_duel_2026-03-02_stage_1");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 15);
    EXPECT_LT(ended[0]["bots_score"][0].AsInt(), 100) << "the rival's hour, not a year's";
    TakeErrors();
}

// BackBeforeTheJoin sets Sunday 21:00 first, a clock on which the entry has not begun; it must
// neither settle the end nor lose the entry. RightAfterTheWindow is Thursday 09:00, 33 hours past
// the window's end, so the entry is over on that clock as well and its end is confirmed.
INSTANTIATE_TEST_SUITE_P(
    FlashEventTest, FlashEventEndReportTest,
    testing::Values(
        StartsAfterAYearAhead{"BackInsideTheWindow", {TimeSpan::FromMinutes(30)}, true},
        StartsAfterAYearAhead{"BackBeforeTheJoinThenInsideTheWindow",
                              {TimeSpan::FromHours(-12), TimeSpan::FromMinutes(30)},
                              true},
        StartsAfterAYearAhead{"RightAfterTheWindow", {TimeSpan::FromDays(3)}, false},
        // A restart on the clock that ended it, after a kill there or a day on, says nothing of the right clock.
        StartsAfterAYearAhead{"AYearAheadAgainThenBack",
                              {TimeSpan::FromDays(365) + TimeSpan::FromMinutes(5), TimeSpan::FromDays(366),
                               TimeSpan::FromMinutes(30)},
                              true},
        // A clock that a start finds a month on from that one runs on from there, as far as the game can tell.
        StartsAfterAYearAhead{"AMonthOnFromTheClockAheadThenBack",
                              {TimeSpan::FromDays(365 + 31), TimeSpan::FromMinutes(30)},
                              false}),
    [](const testing::TestParamInfo<StartsAfterAYearAhead>& info) { return std::string(info.param.Name); });

/// A start on the right clock soon after the window ends the entry, whose chest it pays; the starts that follow it,
/// each from the files, when they are from that start.
struct StartsAfterARightEnd {
    // Used as the test's name, with the same limits as in the other parameter types.
    const char* Name;
    /// From Monday.
    TimeSpan FoundAt;
    // Offsets from the moment the end was found, FoundAt, and not from Monday as in
    // StartsAfterAYearAhead.
    std::vector<TimeSpan> Starts;
};

class FlashEventRightEndTest : public FlashEventTest, public testing::WithParamInterface<StartsAfterARightEnd> {};

// The counterpart of the year ahead: an end found shortly after the window is taken as true at
// once. Setting the clock back into the window afterwards must not reopen the entry, or its chest
// could be paid again.
TEST_P(FlashEventRightEndTest, AnEndFoundSoonAfterTheWindowStandsThroughAClockSetBackIntoItAndPaysNothingAgain) {
    WithoutOpponents();
    TrackedEvents events;
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(0);
    const DateTime windowEnd = flash.CurrentEntryEndTimeUtc();
    Close();

    const DateTime found = Monday + GetParam().FoundAt;
    // Guards the parameters: an end found while the window is still open would test something
    // else.
    ASSERT_GT(found, windowEnd);
    Clock::Set(found);
    FlashEventManager& over = Launch();
    ASSERT_TRUE(over.CurrentEntryIsFinished());
    ASSERT_TRUE(Claim(over, 0).Success);
    over.Leave();
    // Taken once the entry is claimed and left. The starts below have to leave these numbers as
    // they are, since none of them joins or pays.
    const int coins = Player().Coins();
    const int played = over.EventsPlayedCount();
    const int entries = over.EventEntriesCount();
    Close();

    for (const TimeSpan start : GetParam().Starts) {
        SCOPED_TRACE((found + start).ToString());
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        OpenSave();
        Clock::Set(found + start);
        FlashEventManager& later = Launch();
        EXPECT_FALSE(later.IsParticipating() && !later.CurrentEntryIsFinished()) << "the entry does not come back";
        EXPECT_FALSE(Saved().EntryEndedAhead);
        // Only a start inside the old window is checked for a refused join. Later on another
        // window may be open, and joining that one is allowed.
        if (found + start < windowEnd)
            EXPECT_FALSE(later.CouldPlayerJoinIfConnected()) << "nor is its window joined again";
        EXPECT_FALSE(Claim(later, 0).Success) << "nor its chest paid again";
        EXPECT_EQ(Player().Coins(), coins);
        EXPECT_EQ(later.EventsPlayedCount(), played);
        EXPECT_EQ(later.EventEntriesCount(), entries);
        EXPECT_EQ(later.PreviousEntry().StageRewardsClaimedCount, 1) << "the entry left stays as it was left";
        EXPECT_EQ(later.PreviousEntry().HighestWonStageIndex, 0);
    }
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    // Counts over the whole test, since the events are taken here for the first time: one end for
    // the stage, however many starts followed.
    EXPECT_EQ(std::ranges::count_if(
                  events.Take("live_ops_event_ended"),
                  [](const Json& record) { return record["event_id"] == "pickaxe_duel_2026-03-02_stage_1"; }),
              1)
        << "its end, once";
    TakeErrors();
}

// BackADay finds the end on Wednesday 09:00 and returns to Tuesday 09:00, inside the window.
// BackAWeek finds it on Monday 9 March at 10:00 and returns to 2 March at 10:00. AYearAhead adds a
// start far ahead in between, which must not cast doubt on an end already found to be true.
INSTANTIATE_TEST_SUITE_P(
    FlashEventTest, FlashEventRightEndTest,
    testing::Values(StartsAfterARightEnd{"BackADayThenForward",
                                         TimeSpan::FromDays(2),
                                         {TimeSpan::FromDays(-1), TimeSpan::FromHours(1)}},
                    StartsAfterARightEnd{"BackAWeekThenForward",
                                         TimeSpan::FromDays(7) + TimeSpan::FromHours(1),
                                         {TimeSpan::FromDays(-7), TimeSpan::FromHours(1)}},
                    StartsAfterARightEnd{"AYearAheadThenBack",
                                         TimeSpan::FromDays(2),
                                         {TimeSpan::FromDays(365), TimeSpan::FromDays(-1), TimeSpan::FromHours(1)}}),
    [](const testing::TestParamInfo<StartsAfterARightEnd>& info) { return std::string(info.param.Name); });

/// A start with the clock moved, after a duel of 10 points against a rival who never scores, and what it does.
struct MovedStart {
    // Says what the player does on the moved clock before it is put right: claims, leaves and
    // joins the window open there, or does nothing.
    enum class Then { JoinsANewEntry, Nothing };
    const char* Name;
    // From Monday 09:00, when the duel was joined.
    TimeSpan Ahead;
    Then Does;
};

class FlashEventMovedStartTest : public FlashEventTest, public testing::WithParamInterface<MovedStart> {};

// Not every end found on a later clock is undone. One that was followed by another join, or that
// came while the entry's own window was still open, stays, and going back must not run that duel a
// second time.
TEST_P(FlashEventMovedStartTest, LeavesAnEndThatAJoinOrTheWindowSawAsItIs) {
    WithoutOpponents();
    TrackedEvents events;
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(0);
    Close();

    Clock::Set(Monday + GetParam().Ahead);
    FlashEventManager& moved = Launch();
    // Both offsets lie past the duel's end at 10:00, so the launch settles it 10 to 0.
    ASSERT_EQ(moved.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::Won);
    if (GetParam().Does == MovedStart::Then::JoinsANewEntry) {
        ASSERT_TRUE(Claim(moved, 0).Success);
        moved.Leave();
        Join(moved);
    }
    Close();

    // 09:30 is before the duel's end, the moment at which it would run again if its end were
    // undone.
    Clock::Set(Monday.AddMinutes(30));
    FlashEventManager& back = Launch();
    // Forbids one combination: the current entry is the first one, with index 0, and its duel is
    // still running. No entry, a later one, or a finished duel all pass, because the two cases end
    // differently.
    EXPECT_FALSE(back.CurrentEntry() && back.CurrentEntryEntryIndex() == 0 &&
                 back.CurrentEntryIsParticipatingInDuel() && !back.CurrentEntryCurrentDuelIsFinished())
        << "the first entry's duel does not run again";
    // In the case where nothing was done, the chest was not claimed on the moved clock, so a claim
    // now would be the first and may pay.
    if (GetParam().Does != MovedStart::Then::Nothing) EXPECT_FALSE(Claim(back, 0).Success) << "nor pays again";
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    EXPECT_EQ(std::ranges::count_if(
                  ended, [](const Json& record) { return record["event_id"] == "pickaxe_duel_2026-03-02_stage_1"; }),
              1)
        << "the end that stood is reported once";
    TakeErrors();
}

// Three days on is Thursday, past the Monday window, so a new entry can be joined there. Three
// hours on is Monday 12:00, with the duel over and its window still open.
INSTANTIATE_TEST_SUITE_P(
    FlashEventTest, FlashEventMovedStartTest,
    testing::Values(MovedStart{"ANewEntryJoinedThreeDaysOn", TimeSpan::FromDays(3), MovedStart::Then::JoinsANewEntry},
                    MovedStart{"EndedInsideItsWindow", TimeSpan::FromHours(3), MovedStart::Then::Nothing}),
    [](const testing::TestParamInfo<MovedStart>& info) { return std::string(info.param.Name); });

/// A start a year ahead ends the entry and pays its chest; the player then joins that clock's own window.
struct JoinedAhead {
    const char* Name;
    /// The entry joined there pays a chest of its own.
    bool ChestPaidThere;
    /// The game is started there again, as after a kill, before the clock is put right.
    bool RestartedThere = false;
    /// The game is started there again a week on, in a later window of that clock, before the clock is put right.
    bool LaterWindowThere = false;
};

class FlashEventJoinedAheadTest : public FlashEventTest, public testing::WithParamInterface<JoinedAhead> {};

// Two entries compete here: the one from the right clock and the one joined a year ahead. Back on
// the right clock the later one gives way and the earlier one returns, unless the later one has
// paid a chest; then it stays, so that this chest cannot be earned again when its window really
// comes.
TEST_P(FlashEventJoinedAheadTest, BackOnTheRightClockTheEntryJoinedAheadGoesUnlessPaidAndTheRightWindowsEntryComesBack) {
    WithoutOpponents();
    TrackedEvents events;
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(0);
    const DateTime duelEnd = flash.CurrentEntryCurrentDuelEndTime();
    Close();

    // 364 days on is Monday 1 March 2027 at 09:00, the same point in the week, so a window is open
    // there to join.
    Clock::Set(Monday.AddDays(364));
    FlashEventManager& ahead = Launch();
    ASSERT_TRUE(ahead.CurrentEntryIsFinished());
    ASSERT_TRUE(Claim(ahead, 0).Success);
    ahead.Leave();
    Join(ahead);
    ASSERT_TRUE(ahead.IsParticipating());
    ASSERT_EQ(ahead.CurrentEntryStartTimeUtc().Year(), 2027);
    // Plays the joined entry's first duel to its end on the wrong clock and claims it. This is the
    // payment that decides which of the two entries is kept.
    if (GetParam().ChestPaidThere) {
        ahead.OnLevelWon(0);
        Clock::Advance(TimeSpan::FromMinutes(61));
        RunFrames(2);
        ASSERT_TRUE(Claim(ahead, 0).Success);
    }
    Close();
    if (GetParam().RestartedThere) {
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        OpenSave();
        // Five minutes later the duel joined there still runs, so the restart has to find it and
        // must not settle which clock is right.
        Clock::Advance(TimeSpan::FromMinutes(5));
        ASSERT_TRUE(Launch().IsParticipating());
        Close();
    }
    if (GetParam().LaterWindowThere) {
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        OpenSave();
        // A week further on, Monday 8 March 2027, the window of the entry joined ahead is over
        // even on that clock.
        Clock::Set(Monday.AddDays(364 + 7));
        Launch();
        Close();
    }
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    // Skipped for the later window, and with it the Take() that would empty the list: an end
    // already sent there stays in and is included in the count of one below.
    if (!GetParam().LaterWindowThere)
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "that clock may be put right";

    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();
    Clock::Set(Monday.AddMinutes(30));
    FlashEventManager& back = Launch();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    // Takes the records at each call, whatever their id. A second question about the same batch
    // would find nothing, so each path below asks once between launches.
    const auto endsOf = [&events](const char* id) {
        return std::ranges::count_if(events.Take("live_ops_event_ended"),
                                     [id](const Json& record) { return record["event_id"] == id; });
    };
    if (GetParam().ChestPaidThere) {
        // The real clock comes to that entry next year: it stays, with its chest paid.
        EXPECT_EQ(back.CurrentEntryStartTimeUtc().Year(), 2027);
        EXPECT_FALSE(Claim(back, 0).Success);
        EXPECT_EQ(endsOf("pickaxe_duel_2026-03-02_stage_1"), 0) << "held while its window is open";
        Close();
        // Friday, past the Monday window of 2026. The end that was held back is no longer in doubt
        // and goes out now, although the entry itself has made way for the other.
        Clock::Set(Monday.AddDays(4));
        Launch();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_EQ(endsOf("pickaxe_duel_2026-03-02_stage_1"), 1) << "its end stands past its window, once";
        TakeErrors();
        return;
    }
    EXPECT_EQ(endsOf("pickaxe_duel_2027-03-01_stage_1"), 1) << "the entry let go sent its start, and sends its end";
    ASSERT_TRUE(back.CurrentEntryIsParticipatingInDuel()) << "the right window's entry is back";
    EXPECT_EQ(back.CurrentEntryStartTimeUtc().Year(), 2026);
    EXPECT_FALSE(back.CurrentEntryIsFinished());
    // The entry returns with the claim made a year ahead, not as it was before the trip: time is
    // put back, payments are not.
    EXPECT_THAT(back.CurrentEntryStageRewardsClaimedIndices(), ElementsAre(0));
    Clock::Set(duelEnd.AddMinutes(1));
    RunFrames(2);
    ASSERT_EQ(back.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::Won);
    // The duel is won once more on the right clock, and this win alone must not make the chest
    // payable. The index claimed a year ahead has to be looked at as well.
    EXPECT_FALSE(Claim(back, 0).Success) << "the chest paid a year ahead is not paid again";
    back.LeaveDuel();
    ASSERT_TRUE(back.CanPlayerJoinDuel()) << "and its later duels run";
    TakeErrors();
}

// The flags are, in order, a chest paid there, a restart there and a later window there. The two
// that are left out are false by default.
INSTANTIATE_TEST_SUITE_P(FlashEventTest, FlashEventJoinedAheadTest,
                         testing::Values(JoinedAhead{"NothingPaidThere", false}, JoinedAhead{"AChestPaidThere", true},
                                         JoinedAhead{"NothingPaidThereAndRestartedThere", false, true},
                                         JoinedAhead{"NothingPaidThereAndALaterWindowThere", false, false, true}),
                         [](const testing::TestParamInfo<JoinedAhead>& info) { return std::string(info.param.Name); });

/// As above, with nothing paid there, but the clock is put right past the kept entry's window: the entry joined ahead
/// goes with its one end, the kept entry's end stands with its own, and the window of the day is offered.
TEST_F(FlashEventTest, AnEntryJoinedAheadIsLetGoOnTheRightClockPastTheKeptEntrysWindow) {
    // Here neither entry can go on, since the right clock is past the first window and long before
    // the second. Both have to be closed, with one end each, and leave the player free to join.
    WithoutOpponents();
    TrackedEvents events;
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(0);
    Close();

    Clock::Set(Monday.AddDays(364));
    FlashEventManager& ahead = Launch();
    ASSERT_TRUE(ahead.CurrentEntryIsFinished());
    ASSERT_TRUE(Claim(ahead, 0).Success);
    ahead.Leave();
    Join(ahead);
    ASSERT_EQ(ahead.CurrentEntryStartTimeUtc().Year(), 2027);
    Close();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());

    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();
    // Thursday 5 March at 09:00: the Monday window is over, so the kept entry has nothing to
    // return to.
    Clock::Set(Monday.AddDays(3));
    FlashEventManager& back = Launch();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    std::vector<Json> ended = events.Take("live_ops_event_ended");
    // Counts in the list that it refers to, without taking anew. Several ids can be asked about
    // one batch, and after the list is assigned again below, the same lambda counts in the new
    // batch.
    const auto endsOf = [&ended](const char* id) {
        return std::ranges::count_if(ended, [id](const Json& record) { return record["event_id"] == id; });
    };
    EXPECT_EQ(endsOf("pickaxe_duel_2027-03-01_stage_1"), 1) << "the entry joined ahead ends once";
    EXPECT_EQ(endsOf("pickaxe_duel_2026-03-02_stage_1"), 1) << "the kept entry's own end stands";
    // The total guards against ends with other ids, which the two counts would not show.
    EXPECT_EQ(ended.size(), 2u);
    // Nothing of the trip may remain in the save: neither the entry kept from before the join nor
    // the one marked as ended ahead. A remnant could come back at a later start.
    EXPECT_FALSE(Saved().BeforeJoin);
    EXPECT_FALSE(Saved().EntryEndedAhead);
    EXPECT_FALSE(back.IsParticipating());
    EXPECT_TRUE(back.IsEventAvailableWithoutConsideringConnectivity()) << "the day's window is offered";
    Join(back);
    EXPECT_EQ(back.CurrentEntryStartTimeUtc().Year(), 2026);
    EXPECT_FALSE(Claim(back, 0).Success) << "the kept entry's chest is not paid again";

    Close();
    Clock::Set(Monday.AddDays(4));
    Launch();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    ended = events.Take("live_ops_event_ended");
    EXPECT_EQ(endsOf("pickaxe_duel_2027-03-01_stage_1") + endsOf("pickaxe_duel_2026-03-02_stage_1"), 0) << "once";
    TakeErrors();
}

/// How a start a year ahead takes the won duel's chest.
struct ClaimAhead {
    const char* Name;
    // True claims with TryClaimAllAvailableRewards, false claims stage by stage.
    bool All;
};

class FlashEventClaimAheadTest : public FlashEventTest, public testing::WithParamInterface<ClaimAhead> {};

// A payment cannot be undone, but the end it followed can. The entry therefore has to run on with
// its first chest marked as paid, and that mark has to hold against both ways of claiming.
TEST_P(FlashEventClaimAheadTest, AChestPaidAYearAheadStaysPaidAndTheRightClockRunsTheEntrysLaterDuels) {
    WithoutOpponents();
    TrackedEvents events;
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(0);
    const DateTime duelEnd = flash.CurrentEntryCurrentDuelEndTime();
    // The baseline for the page: the running duel's row speaks of this duel, the later rows name
    // their stage.
    EXPECT_THAT(StageRowTexts(flash),
                ElementsAre("Win this duel for the chest", "Win stage 2 for its chest", "Win stage 3 for its chest"));
    Close();

    // A year ahead the duel is won against the rival's whole hour, the window is over, and its chest is paid there.
    Clock::Set(Monday.AddDays(365));
    FlashEventManager& ahead = Launch();
    ASSERT_TRUE(ahead.CurrentEntryIsFinished());
    // Both ways give the same kind of result, so the checks below serve for either.
    FlashEventManager::ClaimRewardsResult paid;
    if (GetParam().All)
        ahead.TryClaimAllAvailableRewards([&paid](const auto& answer) { paid = answer; });
    else
        paid = Claim(ahead, 0);
    ASSERT_TRUE(paid.Success);
    ASSERT_FALSE(paid.Rewards.empty());
    Close();
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "the claim lets no end stand";

    // Back inside the window, from the files: the entry runs again, with that chest paid.
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    OpenSave();
    Clock::Set(Monday.AddMinutes(30));
    FlashEventManager& back = Launch();
    ASSERT_TRUE(back.CurrentEntryIsParticipatingInDuel());
    EXPECT_FALSE(back.CurrentEntryIsFinished());
    EXPECT_THAT(back.CurrentEntryStageRewardsClaimedIndices(), ElementsAre(0));
    EXPECT_THAT(StageRowTexts(back), ElementsAre("", "Win stage 2 for its chest", "Win stage 3 for its chest"))
        << "the running duel's row promises no chest that is paid already";
    Clock::Set(duelEnd.AddMinutes(1));
    RunFrames(2);
    ASSERT_EQ(back.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::Won);
    EXPECT_EQ(back.CurrentEntryAvailableRewardsCount(), 0) << "the first chest was paid a year ahead";
    EXPECT_FALSE(Claim(back, 0).Success) << "and is not paid again";
    // The answer may come back without a payment, so the test looks at its rewards. The flag
    // starts as false, which makes a callback that did not come fail as well.
    bool summed = false;
    back.TryClaimAllAvailableRewards([&summed](const auto& answer) { summed = answer.Rewards.empty(); });
    EXPECT_TRUE(summed) << "claiming everything pays nothing either";

    // A level joins the next duel, whose chest pays once.
    back.LeaveDuel();
    ASSERT_TRUE(back.CanPlayerJoinDuel());
    back.JoinDuel();
    ASSERT_EQ(back.CurrentEntryCurrentDuelStageIndex(), 1);
    back.OnLevelWon(0);
    Clock::Advance(TimeSpan::FromMinutes(61));
    RunFrames(2);
    ASSERT_EQ(back.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::Won);
    // One chest waits, that of stage index 1. The first stage is won too, but was paid a year
    // ahead and is not counted.
    EXPECT_EQ(back.CurrentEntryAvailableRewardsCount(), 1);
    EXPECT_TRUE(Claim(back, 1).Success);
    EXPECT_FALSE(Claim(back, 1).Success);
    EXPECT_FALSE(Claim(back, 0).Success);
    EXPECT_THAT(back.CurrentEntryStageRewardsClaimedIndices(), ElementsAre(0, 1));
    back.LeaveDuel();
    // Lets the second stage's end go out while its window is open, so the launch after the window
    // can show whether it is sent again.
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));

    // Each stage ends once, at its real end, and nothing of the year ahead goes out after the window either.
    Clock::Set(Monday.AddDays(4));
    Launch();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    // Counts the ends by id over the whole stay on the right clock. The map is sorted by id, which
    // gives ElementsAre its order, and an end with any other id would appear as an extra element.
    std::map<std::string, int> ends;
    for (const Json& record : events.Take("live_ops_event_ended")) ++ends[record["event_id"].AsString()];
    EXPECT_THAT(ends,
                ElementsAre(Pair("pickaxe_duel_2026-03-02_stage_1", 1), Pair("pickaxe_duel_2026-03-02_stage_2", 1)));
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(FlashEventTest, FlashEventClaimAheadTest,
                         testing::Values(ClaimAhead{"ItsStage", false}, ClaimAhead{"AllThatIsAvailable", true}),
                         [](const testing::TestParamInfo<ClaimAhead>& info) { return std::string(info.param.Name); });

class FlashEventClaimKilledTest : public FlashEventTest, public testing::WithParamInterface<ClaimAhead> {};

// A claim changes two states, the player's and the event's, which are written separately. A game
// killed between the writes must come back either paid and claimed or neither; one without the
// other would pay twice or lose the chest.
TEST_P(FlashEventClaimKilledTest, AKillDuringTheSaveOfAStagesChestKeepsWhatItPaysAndTheClaimTogether) {
    WithoutOpponents();
    DateTime lives;
    // Takes three steps: prepare a won duel, claim its chest, and check what is there after the
    // cut, whose number it passes on. The result is the number of writes.
    const int writes = CutEachWrite(
        [&] {
            // Set again in the preparation itself and not left to the fixture's constructor,
            // because the step moves the clock by 61 minutes and has to begin at the same moment
            // each time.
            Clock::Set(Monday);
            Player().SetLevel(50);
            FlashEventManager& flash = Launch();
            Join(flash);
            flash.OnLevelWon(0);
            Clock::Advance(TimeSpan::FromMinutes(61));
            RunFrames(2);
            ASSERT_EQ(flash.CurrentEntryAvailableRewardsCount(), 1);
            // Remembered after the win and before the claim, so that a later value can come only
            // from the chest.
            lives = Player().UnlimitedLivesTimer;
        },
        [&] {
            bool paid = false;
            if (GetParam().All)
                Manager()->TryClaimAllAvailableRewards([&paid](const auto& answer) { paid = answer.Success; });
            else
                paid = Claim(*Manager(), 0).Success;
            ASSERT_TRUE(paid);
            // Gives the save time to be written; the writes are what is being cut.
            RunSeconds(1);
        },
        [&](int cut) {
            // The stage's chest pays timed lives and boosters.
            const bool paid = Player().UnlimitedLivesTimer > lives;
            ASSERT_TRUE(Saved().LocalState->CurrentEntryState) << "cut " << cut;
            EXPECT_EQ(std::ranges::count(Saved().LocalState->CurrentEntryState->StageRewardsClaimedIndices, 0),
                      paid ? 1 : 0)
                << "cut " << cut;
        });
    // With fewer writes there would be no gap between the states to cut in, and the check above
    // would prove little.
    EXPECT_GE(writes, 3) << "the journal, the player and the duels";
}

INSTANTIATE_TEST_SUITE_P(FlashEventTest, FlashEventClaimKilledTest,
                         testing::Values(ClaimAhead{"ItsStage", false}, ClaimAhead{"AllThatIsAvailable", true}),
                         [](const testing::TestParamInfo<ClaimAhead>& info) { return std::string(info.param.Name); });

/// Another device of the player, a new install, takes what this one sent of a claimed chest: it pays it no more.
TEST_F(FlashEventTest, AChestClaimedHereIsNotPaidAgainOnAnotherDeviceThatDownloadsTheClaim) {
    // Both the claim and its effect have to travel together: a device that got the entry without
    // the mark would pay the chest again.
    WithoutOpponents();
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(0);
    Clock::Advance(TimeSpan::FromMinutes(61));
    RunFrames(2);
    const DateTime before = Player().UnlimitedLivesTimer;
    ASSERT_TRUE(Claim(flash, 0).Success);
    Close();
    // Sends the claimed state up, after Close() so that no manager changes it any more.
    ASSERT_TRUE(Await(sync->SynchronizeStatesAsync(StateConflictResolutionPolicy::Ignore, false, true)).IsSuccess);

    // The save is closed before its folder goes and opened again on an empty one. That leaves the
    // services' copy as the only source of the claim, as on a new device.
    PfdSaveGame::Close();
    Files::DeleteFolder(SaveFolder());
    OpenSave();
    LogIn();
    ASSERT_TRUE(Await(sync->SynchronizeStatesAsync(StateConflictResolutionPolicy::Ignore, false, true)).IsSuccess);
    FlashEventManager& there = Launch();
    // Shows that the lives really came down. Without this, a refused claim could also mean that
    // the player got nothing.
    ASSERT_GT(Player().UnlimitedLivesTimer, before) << "the chest's lives came down with the claim";
    EXPECT_THAT(there.CurrentEntryStageRewardsClaimedIndices(), ElementsAre(0));
    EXPECT_FALSE(Claim(there, 0).Success);
    bool summed = false;
    there.TryClaimAllAvailableRewards([&summed](const auto& answer) { summed = answer.Rewards.empty(); });
    EXPECT_TRUE(summed) << "claiming everything pays nothing either";
    TakeErrors();
    TakeWarnings();
}

// The event's file cut after a stage's chest of this window was paid and went up: the state that stands in until the
// services' copy comes holds no entry, and a join there would play the window again and pay the chest twice. The
// event waits; the copy brings the entry with its chest claimed, and nothing pays it again.
TEST_F(FlashEventTest, AnEventLostFromItsFileTakesNoJoinUntilTheServicesCopyBringsItsEntry) {
    // Loses the event's file but not the player's, so the chest's effect is still there while the
    // record of its claim is gone.
    WithoutOpponents();
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(0);
    Clock::Advance(TimeSpan::FromMinutes(61));
    RunFrames(2);
    ASSERT_TRUE(Claim(flash, 0).Success);
    Close();
    ASSERT_TRUE(Await(sync->SynchronizeStatesAsync(StateConflictResolutionPolicy::Flag, false, true)).IsSuccess);
    // Written out so that the other files are complete; the one that is damaged next is then the
    // only loss.
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    PfdSaveGame::Close();
    // Ends in the middle of a member's name, so the file is there but cannot be parsed.
    Files::Write(SaveFolder() / "FlashEventState.save", R"({"LocalSta)");
    OpenSave();
    ASSERT_TRUE(Player().AwaitsServicesCopySince("Flash"));

    FlashEventManager& waiting = Launch();
    EXPECT_FALSE(waiting.IsParticipating());
    EXPECT_FALSE(waiting.CanPlayerJoin());
    // The refusal is tested twice: by the question, and by an actual join whose callback must not
    // run. A caller that does not ask first is thereby covered as well.
    bool joined = false;
    waiting.Join([&joined] { joined = true; });
    EXPECT_FALSE(joined);
    Close();

    LogIn();
    // Brings the services' copy and ends the wait. The next launch finds the entry in it, with
    // stage 0 claimed, and the claim is refused.
    ASSERT_TRUE(Await(sync->SynchronizeStatesAsync(StateConflictResolutionPolicy::Flag, false, true)).IsSuccess);
    EXPECT_FALSE(Player().AwaitingServicesCopy);
    FlashEventManager& back = Launch();
    EXPECT_TRUE(back.IsParticipating());
    EXPECT_THAT(back.CurrentEntryStageRewardsClaimedIndices(), ElementsAre(0));
    EXPECT_FALSE(Claim(back, 0).Success);
    TakeErrors();
    TakeWarnings();
}

/// A clock at which the entry joined on the Monday is over.
struct OverAt {
    const char* Name;
    // A moment in time, where the other parameter types hold offsets from Monday.
    DateTime When;
};

class FlashEventOverTest : public FlashEventTest, public testing::WithParamInterface<OverAt> {};

// With the entry over, no row may invite the player to a duel, whether the clock is a year off or
// just past the window. The duel was won and its chest not claimed, and the first row has no text
// in that case either.
TEST_P(FlashEventOverTest, ThePageOfAnEventThatIsOverInvitesNoDuelForAStagesChest) {
    WithoutOpponents();
    FlashEventManager& flash = Launch();
    Join(flash);
    flash.OnLevelWon(0);
    Close();

    Clock::Set(GetParam().When);
    FlashEventManager& over = Launch();
    ASSERT_TRUE(over.CurrentEntryIsFinished());
    EXPECT_THAT(StageRowTexts(over), ElementsAre("", "", "")) << "no duel is left to win a chest in";
    TakeErrors();
}

// A year ahead the entry might still come back, on the Friday after it cannot. The page makes no
// difference between them, since it goes by the clock of the day.
INSTANTIATE_TEST_SUITE_P(FlashEventTest, FlashEventOverTest,
                         testing::Values(OverAt{"AYearAhead", Monday.AddDays(365)},
                                         OverAt{"PastItsWindow", Monday.AddDays(4)}),
                         [](const testing::TestParamInfo<OverAt>& info) { return std::string(info.param.Name); });

// Uses a ladder of four stages, one more than the shipped values give at this level. A check
// against a fixed three would report the event as finished one stage early.
TEST_F(FlashEventTest, AllClaimedIsCountedOnTheEntrysOwnLadder) {
    WithoutOpponents();
    const std::string stage = R"({"BotDifficulty": 1, "Rewards": [{"Type": "Coin", "Quantity": 10}]})";
    WithLadder("[" + stage + "," + stage + "," + stage + "," + stage + "]");
    FlashEventManager& flash = Launch();
    Join(flash);
    // Each round wins a duel 10 to 0, claims its stage and joins the next, so after three rounds
    // the player stands in the duel of stage index 3 with that chest unclaimed.
    for (int duel = 0; duel < 3; ++duel) {
        flash.OnLevelWon(0);
        Clock::Advance(TimeSpan::FromMinutes(60));
        RunFrames(2);
        ASSERT_TRUE(Claim(flash, duel).Success) << "stage " << duel + 1;
        flash.LeaveDuel();
        flash.JoinDuel();
    }
    TakeErrors();
    EXPECT_FALSE(flash.HasClaimedAllRewards()) << "three of four stages";
    EXPECT_EQ(flash.CurrentEntryCurrentDuelStageIndex(), 3);
}

// Follows the tracked records through an entry: one start for the join, one progress record for
// the level, and one end for a stage however many times it is played.
TEST_F(FlashEventTest, ReportsEachJoinEachLevelAndTheFirstEndOfEachStage) {
    WithoutOpponents();
    TrackedEvents events;
    FlashEventManager& flash = Launch();
    Join(flash);
    const std::vector<Json> started = events.Take("live_ops_event_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["event_id"].AsString(), "pickaxe_duel_2026-03-02_stage_1");
    // The gap is measured from an earlier entry, and there is none, so the field is null and not
    // 0.
    EXPECT_TRUE(started[0]["hours_gap"].IsNull()) << "a first entry";

    flash.OnLevelWon(1);
    const std::vector<Json> progress = events.Take("live_ops_event_progress");
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0]["points_earned"].AsInt(), 5);
    EXPECT_EQ(progress[0]["level_status"].AsString(), "completed");
    EXPECT_EQ(progress[0]["duel_status"].AsString(), "InProgress");

    // The first round ends stage 1, won 5 to 0, and joins stage 2. The lost level scores nothing,
    // so the next two rounds each end stage 2 as a defeat at 0 to 0. That is three ended duels and
    // two stages, hence two records. Three times 61 minutes stay well inside the window.
    for (int duel = 0; duel < 3; ++duel) {
        Clock::Advance(TimeSpan::FromMinutes(61));
        RunFrames(2);
        flash.LeaveDuel();
        flash.JoinDuel();
        flash.OnLevelLost();
    }
    TakeErrors();
    EXPECT_EQ(events.Take("live_ops_event_ended").size(), 2u) << "stage 1 won, then stage 2 lost twice: once a stage";
}

// Reward names come from the remote values and may be newer than the game. An unknown one is
// dropped with an error, while the rest of its stage, the ladder and the event go on.
TEST_F(FlashEventTest, ARewardThatTheGameDoesNotKnowCostsOnlyThatReward) {
    WithoutOpponents();
    WithLadder(R"([
        {"BotDifficulty": 1, "Rewards": [{"Type": "NotAReward", "Quantity": 1}, {"Type": "Coin", "Quantity": 10}]},
        {"BotDifficulty": 2, "Rewards": [{"Type": "NotAReward", "Quantity": 1}]}])");
    FlashEventManager& flash = Launch();
    EXPECT_TRUE(flash.EventEnabled());
    Join(flash);
    EXPECT_THAT(TakeErrors(), testing::Contains(R"(Unidentified reward of type "NotAReward".)"));
    ASSERT_EQ(flash.CurrentEntryStagesCount(), 2);
    // The known reward beside the unknown one is kept. The second stage has nothing else, so its
    // list is empty, but the stage itself still counts in the ladder.
    EXPECT_THAT(flash.GetRewardsForStage(0), ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 10}));
    EXPECT_THAT(flash.GetRewardsForStage(1), IsEmpty());

    // The entry keeps the names as they came, so that a later game that knows the reward pays it.
    Close();
    FlashEventManager& restarted = Launch();
    TakeErrors();
    ASSERT_EQ(restarted.CurrentEntryStagesCount(), 2);
    // The saved entry holds the name and quantity as text, not the parsed rewards. Saving what was
    // parsed would lose the unknown reward for good.
    EXPECT_THAT(Saved().LocalState->CurrentEntryState->Data->Stages[1].Rewards,
                ElementsAre(ServerRewardSettings{"NotAReward", 1}));

    // An entry that an earlier build saved wrote whole rewards.
    const auto earlier = FromJson<FlashEventEntryData>(Json::Parse(R"({"Stages": [{"BotDifficulty": 1, "Rewards": [
        {"Type": "Coin", "Quantity": 10, "ContainerStyle": "None", "ContainedRewards": []}]}]})"));
    // GetParsed turns the saved names into reward types. The two additional members that the older
    // form wrote must not keep the reward from being read.
    const std::vector<FlashEventStageData> ladder = FlashEventEntry::GetParsed(earlier.Stages);
    ASSERT_EQ(ladder.size(), 1u);
    EXPECT_THAT(ladder[0].Rewards, ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 10}));
}

class FlashEventUnreadableStageTest : public FlashEventTest, public testing::WithParamInterface<ClaimAhead> {};

// A stage whose rewards this build cannot read pays nothing and stays owed, by one claim at a time as by a claim of
// all: it is not marked claimed, and the entry, once left, keeps it among the stages not paid.
TEST_P(FlashEventUnreadableStageTest, AStageWhoseRewardsCannotBeReadIsLeftOwedOnEitherRoad) {
    // Stage 1 of the ladder is the unreadable one and stage 2 the readable one, so the claim has
    // to pass over an earlier stage that stays open.
    WithoutOpponents();
    WithLadder(R"([{"BotDifficulty": 1, "Rewards": [{"Type": "NotAReward", "Quantity": 1}]},
        {"BotDifficulty": 2, "Rewards": [{"Type": "Coin", "Quantity": 20}]},
        {"BotDifficulty": 3, "Rewards": [{"Type": "Coin", "Quantity": 30}]}])");
    FlashEventManager& flash = Launch();
    Join(flash);
    // Wins the first two stages and joins the third, whose duel is still running at the time of
    // the claims.
    for (int duel = 0; duel < 2; ++duel) {
        flash.OnLevelWon(0);
        Clock::Advance(TimeSpan::FromMinutes(61));
        RunFrames(2);
        flash.LeaveDuel();
        flash.JoinDuel();
    }
    TakeErrors();
    // Two stages are won, indices 0 and 1, but only one counts as available, since the first has
    // nothing that can be paid.
    ASSERT_EQ(flash.CurrentEntryHighestWonStageIndex(), 1);
    EXPECT_EQ(flash.CurrentEntryAvailableRewardsCount(), 1);
    const int coins = Player().Coins();
    FlashEventManager::ClaimRewardsResult paid;
    // Claiming everything skips the first stage without failing. Claiming it by itself fails with
    // an error, and only then is the second one claimed, so both ways arrive at the same state.
    if (GetParam().All) {
        flash.TryClaimAllAvailableRewards([&paid](const auto& answer) { paid = answer; });
    } else {
        EXPECT_FALSE(Claim(flash, 0).Success);
        EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("none of its rewards can be read")));
        paid = Claim(flash, 1);
    }
    ASSERT_TRUE(paid.Success);
    EXPECT_THAT(paid.Rewards, ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 20}));
    EXPECT_EQ(Player().Coins(), coins + 20);
    // The index of the skipped stage is missing here. If it were entered, the stage would count as
    // paid and a game that knows the reward could not pay it later.
    EXPECT_THAT(flash.CurrentEntryStageRewardsClaimedIndices(), ElementsAre(1));
    EXPECT_EQ(flash.CurrentEntryAvailableRewardsCount(), 0);
    EXPECT_FALSE(flash.HasClaimedAllRewards());

    // Leaving is not held up by the stage, and what is kept of the entry counts it unpaid.
    bool left = false;
    flash.Leave([&left] { left = true; });
    ASSERT_TRUE(left);
    EXPECT_FALSE(flash.IsParticipating());
    // One chest claimed and a highest won index of 1, which is two stages won: the difference of
    // one is the stage still owed.
    EXPECT_EQ(flash.PreviousEntry().StageRewardsClaimedCount, 1);
    EXPECT_EQ(flash.PreviousEntry().HighestWonStageIndex, 1);
    TakeErrors();
}

INSTANTIATE_TEST_SUITE_P(FlashEventTest, FlashEventUnreadableStageTest,
                         testing::Values(ClaimAhead{"OneByOne", false}, ClaimAhead{"AllAtOnce", true}),
                         [](const testing::TestParamInfo<ClaimAhead>& info) { return std::string(info.param.Name); });

// Builds just enough of the screens for one to be open under the solo event's id, then asks the
// manager to show its invitation and expects it to hold back.
TEST_F(FlashEventTest, TheInvitationIsNotAskedForWhileTheSoloEventScreenIsOpen) {
    // Replaces the screen directory with one entry, so the id leads to an empty popup and the solo
    // event itself is not needed.
    MountFiles({{"config/screen_directory.json",
                 R"({"entries": [{"ID": "soloEventScreen",
                                  "AddressableObject": {"use": "kit/popup", "SoloEventScreenStandIn": {}}}]})"}});
    UIProxy::Initialize(Spawn(R"({"use": "screens/common/screen_manager"})")->Get<UIScreenManager>());
    Node::Create("session")->Add<EventAtStartOfSession>()->CurrentGamesOfSession = 1;
    FlashEventManager& flash = Launch();
    Await(flash.CheckZezeVozUvavAsync(), 10);
    // Makes sure there is an invitation to hold back. With no screen due, the check further down
    // would open nothing for another reason.
    ASSERT_EQ(flash.ScreenToOpen(), FlashEventScreensToOpen::Onboarding);
    ASSERT_TRUE(Await(UIProxy::OpenScreenByIdAsync("soloEventScreen")));
    // Opening the screen may have logged warnings of its own; they go first, because the last
    // check expects exactly one.
    TakeWarnings();

    Await(flash.CheckScreensToOpen(), 10);
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::HasSubstr("because Start Game or Solo Event screen is open")));
}

// The document stops in the middle of a member. The event has to stay off with an error in the
// log, and not start with the half that could be read.
TEST_F(FlashEventTest, ABrokenDocumentKeepsTheEventOff) {
    FlashEventTunables::Remote::Config().SetValue("{\"Enabled\": true, \"LevelAppearance\": ");
    FlashEventManager& flash = Launch();
    EXPECT_FALSE(flash.EventEnabled());
    EXPECT_FALSE(flash.IsEventAvailableWithoutConsideringConnectivity());
    EXPECT_FALSE(flash.IsInitialized());
    EXPECT_FALSE(TakeErrors().empty());
}

// Covers two ways of having no ladder: the member is absent, or a bracket fits the level but has
// no stages. Both have to lead to the built-in three stages, and not to an entry without any.
TEST_F(FlashEventTest, ADocumentWithoutALadderGivesTheBuiltInOne) {
    // Left without its closing brace, so the loop can add a member, or nothing, before it closes
    // the document.
    const std::string head =
        R"({"Enabled": true, "LevelAppearance": 1, "WeekAppearance": ")" + DVR::WeekFlags(54, 1) +
        R"(", "StartDateAndDuration": "1_0_48", "BattleDuration": 60, "CollectablesPerTry": "10_5")";
    for (const std::string& ladders :
         {std::string(), std::string(R"(, "BattleStagesDifficultyAndRewards": {"LevelBracketConfigs": [
             {"LevelMin": 0, "LevelMax": 1000, "Stages": []}]})")}) {
        FlashEventTunables::Remote::Config().SetValue(head + ladders + "}");
        FlashEventManager& flash = Launch();
        Join(flash);
        TakeErrors();
        ASSERT_EQ(flash.CurrentEntryStagesCount(), 3) << ladders;
        // A single reward of unlimited lives. The shipped values give three for this stage, so
        // this also shows that the ladder is the built-in one.
        EXPECT_THAT(flash.GetRewardsForStage(0),
                    ElementsAre(RewardSettings{.Type = RewardType::UnlimitedLives, .Quantity = 15}));
        // "10_5" has values for the tries 0 and 1, so index 2 is past the list and scores 0.
        EXPECT_EQ(flash.GetPointsToGrant(2), 0) << "a try past the list scores nothing";
        flash.Leave();
        // The entry just left would close the window to a second join, so the next round starts
        // with a fresh local state.
        Saved().LocalState = std::make_shared<FlashEventLocalState>();
    }
}

// A duel of zero or negative length would be over the moment it is joined, and lost at zero
// points. The manager has to raise such a length to one minute.
TEST_F(FlashEventTest, ADuelOfNoTimeOrLessInTheRemoteValuesLastsAMinute) {
    WithoutOpponents();
    // The last value is the smallest 32-bit integer, which also catches a conversion or a negation
    // that overflows.
    for (const char* duration : {"0", "-1", "-2147483648"}) {
        FlashEventTunables::Remote::Config().SetValue(R"({"Enabled": true, "LevelAppearance": 1, "WeekAppearance": ")" +
                                                      DVR::WeekFlags(54, 1) + R"(", "StartDateAndDuration": "1_0_48",
            "CollectablesPerTry": "10_5", "BattleDuration": )" +
                                                      duration + "}");
        FlashEventManager& flash = Launch();
        Join(flash);
        // The clock has not moved since the join, so a duel that ends in these frames had no time
        // at all.
        RunFrames(2);
        EXPECT_EQ(flash.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::None)
            << duration << ": not lost before it could be played";
        // One second more than the minute, after which the duel has to end like any other.
        Clock::Advance(TimeSpan::FromSeconds(61));
        RunFrames(2);
        flash.OnLevelLost();
        EXPECT_NE(flash.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::None) << duration;
        TakeErrors();
        flash.Leave();
        Saved().LocalState = std::make_shared<FlashEventLocalState>();
    }
}

// The panel moves the ends of the duel and the entry, not the clock. The tests read both ends to
// see that they shift together and that the rival's score follows.
TEST_F(FlashEventTest, TheDevelopersPanelRunsTheDuelAndTheEntryOutOnTheirClocks) {
    FlashEventManager& flash = Launch();
    Join(flash);
    TakeErrors();
    const Ref<UIFlashEventDebugTools> tools = Node::Create("tools")->Add<UIFlashEventDebugTools>();
    const int opponentAtStart = flash.GetBotScore();

    // The duel would end at 10:00 and now ends at 09:01, which is 59 minutes earlier. The entry's
    // end moves by the same 59 minutes, from Wednesday 00:00 to Tuesday 23:01.
    tools->Debug_AddTimeUntilOneMinuteBeforeDuelTimesOut();
    EXPECT_LT(std::abs((flash.CurrentEntryCurrentDuelEndTime() - Monday.AddMinutes(1)).TotalSeconds()), 1);
    EXPECT_EQ(flash.CurrentEntryEndTimeUtc(), DateTime::Utc(2026, 3, 4).AddMinutes(-59));
    EXPECT_GE(flash.GetBotScore(), opponentAtStart) << "the opponent has played the hour";
    // The frames give the manager a chance to end the duel too early; with a minute left it must
    // not.
    RunFrames(2);
    EXPECT_EQ(flash.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::None) << "a minute is left";
    EXPECT_THAT(TakeErrors(), IsEmpty());

    tools->Debug_TimeOutEvent();
    // Without a level around it, the end is noticed at the next launch.
    FlashEventManager& again = Launch();
    TakeErrors();
    EXPECT_EQ(again.CurrentEntryCurrentDuelEndState(), FlashEventDuelEndStates::Lost) << "no point was scored";
    EXPECT_EQ(again.CurrentEntryEndState(), FlashEventEndStates::TimedOut);
    const DateTime ended = again.CurrentEntryEndTimeUtc();
    // Asks for another hour on an entry that has timed out. Its end must not move, or the entry
    // would be finished and still running at once.
    tools->Debug_Add1Hour();
    EXPECT_EQ(again.CurrentEntryEndTimeUtc(), ended) << "an entry that is over stays as it ended";
    TakeWarnings();
}

// The reminder tells of something that ends for the player, so it depends on a running duel and
// not just on an entry.
TEST_F(FlashEventTest, TheEndReminderIsForAnEntryWhoseDuelStillRuns) {
    WithoutOpponents();
    const auto reminders = [] {
        std::vector<Notification> notifications;
        // Asks the registered feature itself, by the callback it offers for notifications, and
        // keeps the times of the one kind that is meant here. The lambda reads the clock at each
        // call, so it can be used again after a launch.
        const FeatureRegistration* feature = FeatureRegistry::Global().Find("FlashEvent");
        feature->EventNotifications.at("FlashEvent")(Clock::UtcNow(), notifications);
        std::vector<DateTime> ends;
        for (const Notification& notification : notifications)
            if (notification.Id == PfdNotificationIDs::ZezevozUvavEnded) ends.push_back(notification.ScheduledTime);
        return ends;
    };
    const DateTime windowEnd = DateTime::Utc(2026, 3, 4);

    FlashEventManager& flash = Launch();
    EXPECT_THAT(reminders(), IsEmpty()) << "not joined";
    Join(flash);
    TakeErrors();
    // Scheduled for the end of the window, Wednesday 00:00, and not for the end of the duel at
    // 10:00.
    EXPECT_THAT(reminders(), ElementsAre(windowEnd)) << "a duel under way";

    // Its duel over, the entry waits for the next one: nothing ends for the player at the window's end.
    flash.OnLevelWon(1);
    Close();
    Clock::Advance(TimeSpan::FromHours(2));
    FlashEventManager& restarted = Launch();
    TakeErrors();
    // The entry is still open here, since the window lasts until Wednesday. The missing reminder
    // is therefore due to the finished duel.
    ASSERT_TRUE(restarted.CurrentEntryCurrentDuelIsFinished());
    EXPECT_THAT(reminders(), IsEmpty()) << "the duel is over";
}

// A join with a price goes through the banner, which stays on screen for a while after the tap.
// The price must be taken with the tap and not a second time when the banner goes.
TEST_F(FlashEventTest, APaidJoinFromTheBannerTakesItsPriceOnceWhileTheBannerIsStillThere) {
    std::string config = FlashEventTunables::Remote::Config().Value();
    // Edits the shipped document as text: finds the member, then the first run of digits after it,
    // and puts 300 in its place. The other values stay as they are, and the check for npos stops
    // the test if the member is gone.
    const size_t key = config.find("\"PricingCoins\"");
    ASSERT_NE(key, std::string::npos);
    const size_t value = config.find_first_of("0123456789", key);
    config.replace(value, config.find_first_not_of("0123456789", value) - value, "300");
    FlashEventTunables::Remote::Config().SetValue(config);
    FlashEventManager& flash = Launch();
    // Confirms that the changed text was read as a price before any coins are counted.
    ASSERT_EQ(flash.PricingCoins(), 300);
    Player().SetCoins(1000);

    const Ref<UIZezevozUvavBanner> banner =
        Spawn(R"({"use": "screens/flashevent/banner"})")->Get<UIZezevozUvavBanner>();
    banner->OnJoinWithPriceButtonClicked();
    // Nothing runs between the tap and this check, so the join may not wait for a frame or an
    // animation.
    EXPECT_TRUE(flash.IsParticipating()) << "the join answers within the tap";
    EXPECT_EQ(Player().Coins(), 700);
    // Removes the banner and gives whatever its tap began another second. A second payment would
    // leave 400 coins, a refund 1000.
    banner->GetNode()->Destroy();
    RunSeconds(1);
    EXPECT_EQ(Player().Coins(), 700) << "and is paid once";
}

} // namespace
} // namespace pitfold
