/*
 * Feeds hand-made analytics records to EventRecordsCheck and compares the faults it reports with
 * the expected ones. Small builders make single records, which are grouped into steps, so that a
 * test can drop, swap or change a record by its position. The larger tests build a run that must
 * pass, spoil a fresh copy of it for each case and hold the faults found to a list, in number,
 * order and wording. The smaller ones call the check on their own short runs. Times are on one
 * calendar day, and the order of the records decides between those of the same second.
 */
#include <gmock/gmock.h>

#include <span>

#include "journeys/EventRecordsCheck.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Builds a record in the shape that `Take` reads. `utc` is given as a time of day alone, such as
// 09:03:00, and is put on one fixed day, so a run cannot go past midnight.
Json Record(std::string name, std::string utc, Json data) {
    return Json::Object({{"name", std::move(name)}, {"utc", "2027-05-01T" + utc + "Z"}, {"data", std::move(data)}});
}

// Wraps an event's own fields in a live event record: "started" is sent as
// `live_ops_event_started`. The default event is the race of the healthy run, so tests of other
// events must pass their own name.
Json Live(std::string name, std::string utc, std::string id, Json more = Json::Object(),
          std::string event = "Zivoduzod Adiz") {
    Json data = Json::Object({{"event_name", std::move(event)}, {"event_id", std::move(id)}});
    data.Merge(more);
    return Record("live_ops_event_" + name, std::move(utc), std::move(data));
}

/// The record, saying when the game has its instance end.
Json Ending(Json record, std::string utc) {
    // `ends` sits beside `utc` on the record itself, not within `data`. Only the start record of
    // the race carries it here: progress records without it leave the window as it was, so a count
    // at 09:30:30 is still held to the 09:30:00 of the start.
    record.Set("ends", "2027-05-01T" + utc + "Z");
    return record;
}

// `earned` is what the last level brought and `score` the sum with it, so the two must agree from
// record to record: 1 with a score of 1, then 100 with a score of 101.
Json Progress(std::string utc, std::string id, int earned, int score) {
    return Live("progress", std::move(utc), std::move(id),
                Json::Object({{"points_earned", earned}, {"players_score", score}, {"level_status", "completed"}}));
}

// `source` is the item type by which the check knows which event paid, so a test of another event
// must pass that event's own type. The item decides the kind in a fault's text: `lives_unlimited`
// counts as lives for a time, `enlarge` as boosters and `chrono_unlimited` as boosters for a time.
Json Paid(std::string utc, std::string item, int amount, std::string source = "SubmarineRace") {
    return Record("resource_flow", std::move(utc),
                  Json::Object({{"flow_type", "Source"},
                                {"item_type", std::move(source)},
                                {"item_id", std::move(item)},
                                {"flow_amount", double(amount)}}));
}

/// A level played from `started` to `ended`, won unless said otherwise, with the records sent while it was played.
std::vector<Json> Level(int number, std::string name, std::string started, std::string ended,
                        std::vector<Json> during = {}) {
    // The records of `during` go between the level's start and its end record, so the first of
    // them is at index 1 of the step, where the spoilers look for it.
    std::vector<Json> records = {Record("level_started", started, Json::Object({{"level_id", number}}))};
    records.insert(records.end(), during.begin(), during.end());
    // The end record comes last even when a progress record bears the same second, as the count
    // must fall while the level is in play.
    records.push_back(Record("level_end_design", ended,
                             Json::Object({{"level_id", number}, {"status", "completed"}, {"level_name", name}})));
    return records;
}

/// A race joined on the end screen of level 19 until 09:30, which counts levels 20 and 21, not the break after them
/// and not level 23, won once its time was up, pays 500 coins on its way, ends owing coins and lives for a time
/// besides those 500 that it lists as handed over, pays both, and starts again, when the run ends.
std::vector<std::vector<Json>> Healthy() {
    // One reward is already claimed and two are not, yet the three must be matched by payments:
    // 600 coins and 30 lives for a time in sum.
    const Json owed = Json::Array({Json::Object({{"coins_granted", 500}, {"claimed", true}}),
                                   Json::Object({{"coins_granted", 100}, {"claimed", false}}),
                                   Json::Object({{"time_limited_hearts_granted", 30}, {"claimed", false}})});
    // The spoilers name these steps by index, so a step added or moved here shifts their targets.
    // Level 19 ends in the same second as the race starts, but its record comes first, so it is
    // before the window. Level 23 starts within the window and ends 30 seconds after it closes, so
    // it needs no count. Level 24 starts after the close, which is what makes the end record of
    // `race_1` compulsory.
    return {
        Level(19, "fruits_01_a", "09:00:00", "09:01:00"),
        {Ending(Live("started", "09:01:00", "race_1"), "09:30:00")},
        Level(20, "fruits_02_a", "09:02:00", "09:03:00", {Progress("09:03:00", "race_1", 1, 1)}),
        Level(21, "fruits_03_a", "09:04:00", "09:05:00", {Progress("09:05:00", "race_1", 100, 101)}),
        Level(22, "fruits_05_a", "09:06:00", "09:07:00", {Paid("09:06:30", "coins", 500)}),
        Level(23, "fruits_04_a", "09:29:30", "09:30:30"),
        {Live("ended", "10:00:00", "race_1", Json::Object({{"players_score", 101}, {"rewards_granted", owed}}))},
        {Paid("10:00:00", "coins", 100), Paid("10:00:01", "lives_unlimited", 30)},
        Level(24, "fruits_06_a", "10:01:00", "10:02:00"),
        {Live("started", "11:00:00", "race_2")},
    };
}

std::vector<std::string> Check(const std::vector<std::vector<Json>>& steps) {
    // Level 22, named `fruits_05_a`, is a break by the beginning of its name, so its win needs no
    // progress record. The last argument also makes a missing end record a fault.
    EventRecordsCheck check({"fruits_05"}, MonthEvents(), true);
    // The steps are only a grouping for the spoilers: the check gets one flat sequence, with every
    // record on day 0.
    for (const auto& step : steps)
        for (const Json& record : step)
            check.Take(record, 0);
    // The last day is given as 1 while the records came on day 0, because instances that ended on
    // the last day are spared what they owe. With 0 here, an unpaid reward at the end of a run
    // would go unreported.
    check.Finish(1);
    return check.Faults();
}

/// A way to spoil a healthy run's records, and the beginnings of the faults that the check must find in it, in order.
struct Case {
    // Names the case in the trace of a failed expectation.
    const char* Fault;
    // Changes the steps in place. An insertion or removal shifts the indices after it, so a
    // spoiler that makes several changes must allow for that.
    std::function<void(std::vector<std::vector<Json>>&)> Spoil;
    // Parts of the fault texts, one for each fault expected. An empty list demands that nothing is
    // found.
    std::vector<std::string> Expected;
};

// Takes the healthy run as a function rather than a value, so that each case starts from an
// unspoiled copy.
void ExpectFaults(const std::function<std::vector<std::vector<Json>>()>& healthy, std::span<const Case> cases) {
    for (const Case& fault : cases) {
        SCOPED_TRACE(fault.Fault);
        std::vector<std::vector<Json>> steps = healthy();
        fault.Spoil(steps);
        const std::vector<std::string> found = Check(steps);
        // Must come before the loop, which indexes both lists by the same number. A mismatch
        // leaves the function, so the cases after it do not run; the printed faults show what was
        // found instead.
        ASSERT_EQ(found.size(), fault.Expected.size()) << testing::PrintToString(found);
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_THAT(found[i], HasSubstr(fault.Expected[i]));
    }
}

// The base of the cases in the next test: since the unspoiled run gives no fault, what they find
// comes from their own change.
TEST(EventRecordsCheck, PassesARaceThatCountsEachWinInItsWindowAndPaysWhatItsEndOwes) {
    EXPECT_THAT(Check(Healthy()), IsEmpty());
}

// One change may bring several faults. Without the progress of level 21 the score stays at 1, so
// the end record's 101 is wrong too; a late count of 1 lifts the score to 102, which the end's 101
// then misses.
TEST(EventRecordsCheck, CatchesEachKindOfMiscountedWindowOrUnpaidEnd) {
    // By index, steps 2 and 3 are the counted levels, 4 the break during which 500 coins are paid,
    // 5 the level that outlasts the window, 6 the end record, 7 the two payments after it and 9
    // the start of the next race.
    const Case cases[] = {
        {"a won level with no progress record",
         [](auto& steps) { steps[3].erase(steps[3].begin() + 1); },
         {"counted nothing of level 21", "ended saying 101 of a score of 1"}},
        {"the last won level before the end with no record, and no later progress to reveal it",
         [](auto& steps) {
             steps[3].erase(steps[3].begin() + 1);
             // The end record is made to agree with the score of 1 that level 20 left, so only the
             // won level itself can give the gap away.
             steps[6][0].Set("data", [&] {
                 Json data = steps[6][0]["data"];
                 data.Set("players_score", 1);
                 return data;
             }());
         },
         {"counted nothing of level 21"}},
        {"a progress record under another id",
         [](auto& steps) {
             // The count goes to an id that was never opened, so it is a fault of its own and also
             // leaves level 21 uncounted and `race_1` at 1.
             Json data = steps[3][1]["data"];
             data.Set("event_id", "race_9");
             steps[3][1].Set("data", data);
         },
         {"progress to race_9, which never started", "counted nothing of level 21",
          "ended saying 101 of a score of 1"}},
        {"an instance that counted nothing at all",
         [](auto& steps) {
             // With both counts gone the score is still 0 at the end, which claims 101.
             steps[2].erase(steps[2].begin() + 1);
             steps[3].erase(steps[3].begin() + 1);
         },
         {"counted nothing of level 20", "counted nothing of level 21", "ended saying 101 of a score of 0"}},
        {"progress after the end",
         [](auto& steps) { steps[8].insert(steps[8].begin() + 1, Progress("10:01:30", "race_1", 1, 102)); },
         {"progress to race_1, which ended"}},
        {"a count after the time was up",
         [](auto& steps) { steps[5].insert(steps[5].begin() + 1, Progress("09:30:30", "race_1", 1, 102)); },
         {"counted 1 at 2027-05-01T09:30:30Z, after its window closed at 2027-05-01T09:30:00Z",
          "ended saying 101 of a score of 102"}},
        {"one payment of two dropped", [](auto& steps) { steps[7].pop_back(); }, {"owing 30 lives for a time"}},
        {"a payment of the wrong amount",
         [](auto& steps) { steps[7][0] = Paid("10:00:00", "coins", 50); },
         {"owing 100 coins"}},
        {"a payment only after the race started again",
         [](auto& steps) { std::swap(steps[7], steps[9]); },
         {"owing 100 coins", "owing 30 lives for a time"}},
        {"a second end record", [](auto& steps) { steps.insert(steps.begin() + 7, steps[6]); }, {"ended again"}},
        {"no end record, with a level played after the window closed",
         [](auto& steps) { steps.erase(steps.begin() + 6); },
         {"race_1 paid 600 coins, 30 lives for a time from its start with no end record to list it",
          "race_1 closed at 2027-05-01T09:30:00Z with no end record"}},
        {"a reward paid after the end that the end record does not list",
         [](auto& steps) { steps[7].push_back(Paid("10:00:02", "enlarge", 3)); },
         {"race_1 paid 3 boosters from its start beyond what its end record listed"}},
        {"a reward paid before the end that the end record does not list",
         [](auto& steps) { steps[2].insert(steps[2].end() - 1, Paid("09:02:30", "enlarge", 3)); },
         {"race_1 paid 3 boosters from its start beyond what its end record listed"}},
        {"a reward listed as handed over that was never paid",
         [](auto& steps) { steps[4].erase(steps[4].begin() + 1); },
         {"race_1 ended saying it handed over 500 coins"}},
        {"a second start record for the open instance",
         [](auto& steps) { steps[3].insert(steps[3].begin() + 1, Live("started", "09:04:30", "race_1")); },
         {"race_1 started again at 2027-05-01T09:04:30Z, open since 2027-05-01T09:01:00Z"}},
        {"a payment before the event started",
         [](auto& steps) { steps[0].push_back(Paid("09:00:30", "coins", 20)); },
         {"Zivoduzod Adiz paid 20 coins as SubmarineRace before any instance of it started"}},
        {"a reward listed without its amount",
         [](auto& steps) {
             // The one reward names a product but no amount, so nothing is listed that a payment
             // could match: the 500 and 100 coins and the 30 lives all become payments beyond the
             // list.
             Json data = steps[6][0]["data"];
             data.Set("rewards_granted", Json::Array({Json::Object({{"product_id", "Coin"}, {"claimed", true}})}));
             steps[6][0].Set("data", data);
         },
         {"ended listing a reward without its amount", "paid 600 coins, 30 lives for a time from its start beyond"}},
        {"a reward paid twice",
         [](auto& steps) { steps[7].push_back(steps[7][1]); },
         {"race_1 paid 30 lives for a time from its start beyond what its end record listed"}},
    };
    ExpectFaults(Healthy, cases);
}

TEST(EventRecordsCheck, NamesTheInstanceTheLevelAndTheTimeOfTheMissingCount) {
    std::vector<std::vector<Json>> steps = Healthy();
    steps[3].erase(steps[3].begin() + 1);
    // The whole text is given, not a part of it, so its wording must match exactly. `Contains`
    // lets the second fault, the end's score of 101, pass beside it.
    EXPECT_THAT(
        Check(steps),
        testing::Contains("Zivoduzod Adiz race_1 (open from 2027-05-01T09:01:00Z to 2027-05-01T09:30:00Z) counted "
                          "nothing of level 21 (fruits_03_a), won at 2027-05-01T09:05:00Z in its window"));
}

TEST(EventRecordsCheck, OpensAnEventThatCountsBeforeItsStartAtItsFirstProgress) {
    const auto rush = [](std::string utc, int earned, int score) {
        return Live("progress", std::move(utc), "rush_1",
                    Json::Object({{"points_earned", earned}, {"players_score", score}}), "Strike Rush");
    };
    // Its start record, once the invitation shows, is its first.
    const std::vector<std::vector<Json>> steps = {
        Level(20, "fruits_02_a", "09:02:00", "09:03:00", {rush("09:03:00", 1, 1)}),
        {Live("started", "09:03:30", "rush_1", Json::Object(), "Strike Rush")},
        Level(21, "fruits_03_a", "09:04:00", "09:05:00", {rush("09:05:00", 1, 2)}),
        Level(22, "fruits_04_a", "09:06:00", "09:07:00"),
    };
    // The window is counted from the progress at 09:03:00, not from the start record 30 seconds
    // later, and that start record is no second start. No record says when the instance ends, so
    // the text gives no closing time, and level 22 is the only fault.
    EXPECT_THAT(Check(steps), ElementsAre(HasSubstr("Strike Rush rush_1 (open from 2027-05-01T09:03:00Z) counted "
                                                    "nothing of level 22")));
}

TEST(EventRecordsCheck, HoldsABoardThatScoresAPlaceToAWholeCountThatNeverFallsAndAPlaceFromOne) {
    // The team battle reports at home the player's whole count so far and place in the team, which may go down.
    const auto battle = [](std::string utc, int total, int place) {
        // Here `points_earned` is the whole count so far, so 3 and then 5 means that 2 were added,
        // and `players_score` is a place that may move either way.
        return Live("progress", std::move(utc), "battle_1",
                    Json::Object({{"points_earned", total}, {"players_score", place}}), "Team battle");
    };
    // The end gives place 3 after a last report of place 2, which is no fault: a place is not
    // summed, and it need only be 1 or more.
    const auto healthy = [&] {
        return std::vector<std::vector<Json>>{
            {Ending(Live("started", "09:00:00", "battle_1", Json::Object(), "Team battle"), "12:00:00")},
            {battle("09:10:00", 0, 1)},
            {battle("09:20:00", 3, 1)},
            {battle("09:30:00", 5, 2)},
            {Live("ended", "12:05:00", "battle_1", Json::Object({{"players_score", 3}}), "Team battle")},
        };
    };
    // In the case of the late count, the total goes from 5 to 7 after the close at 12:00:00 and
    // before the end record, so the fault names the 2 that were added, not the 7.
    const Case cases[] = {
        {"none", [](auto&) {}, {}},
        {"a count that falls", [&](auto& steps) { steps[3] = {battle("09:30:00", 2, 2)}; }, {"counted 2 after 3"}},
        {"no place", [&](auto& steps) { steps[3] = {battle("09:30:00", 5, 0)}; }, {"placed the player 0th"}},
        {"a count after the end",
         [&](auto& steps) { steps.insert(steps.begin() + 4, {battle("12:01:00", 7, 2)}); },
         {"counted 2 at 2027-05-01T12:01:00Z, after its window closed"}},
        {"an end with no place",
         [&](auto& steps) {
             steps[4] = {Live("ended", "12:05:00", "battle_1", Json::Object({{"players_score", 0}}), "Team battle")};
         },
         {"ended with no place for the player, who was placed 2"}},
    };
    ExpectFaults(healthy, cases);
}

TEST(EventRecordsCheck, LetsARunThatEndsAtALossTellTheStageItFellAt) {
    const auto run = [](std::string utc, int earned, int score) {
        return Live("progress", std::move(utc), "run_1",
                    Json::Object({{"points_earned", earned}, {"players_score", score}}), "RovidodiRov");
    };
    // The stage goes into both the last progress and the end record, so the two agree and a wrong
    // stage gives one fault, not two.
    const auto played = [&](int fellAt) {
        return Check({
            {Live("started", "09:00:00", "run_1", Json::Object(), "RovidodiRov")},
            Level(20, "fruits_02_a", "09:02:00", "09:03:00", {run("09:03:00", 1, 1)}),
            {run("09:05:00", 0, fellAt),
             Live("ended", "09:05:00", "run_1", Json::Object({{"players_score", fellAt}}), "RovidodiRov")},
        });
    };
    // One level was won, so the run falls at stage 2, one past it, though the loss earned 0. A 3
    // fits neither the score of 1 nor the stage after it.
    EXPECT_THAT(played(2), IsEmpty());
    EXPECT_THAT(played(3), ElementsAre(HasSubstr("had 1 and earned 0, and says 3")));
}

TEST(EventRecordsCheck, LetsADuelStageListTheStagesWonBeforeItAndADuelLostStartAgainOnceItsTimeIsUp) {
    const auto duel = [](std::string name, std::string utc, Json more = Json::Object()) {
        return Live(std::move(name), std::move(utc), "duel_1", std::move(more), "Zezevoz uvav");
    };
    const auto won = [](int coins) { return Json::Object({{"coins_granted", coins}, {"claimed", true}}); };
    const auto ended = [&](std::string utc, int score, Json rewards) {
        return duel("ended", std::move(utc), Json::Object({{"players_score", score}, {"rewards_granted", rewards}}));
    };
    // The first stage's try runs out with nothing won and is played again under the same id; the second stage lists
    // the first's 50 coins, which the first paid, and pays its own 50.
    const auto healthy = [&] {
        // No level is played here, so the rule that a closed instance needs an end record before
        // the last level does not come into play, and the first try may run out at 09:10:00
        // without one. The start at 09:20:00 may reuse its id because that time is up.
        return std::vector<std::vector<Json>>{
            {Ending(duel("started", "09:00:00"), "09:10:00")},
            {Ending(duel("started", "09:20:00"), "09:30:00")},
            {Paid("09:25:00", "coins", 50, "ZezevozUvav"), ended("09:25:00", 0, Json::Array({won(50)}))},
            {Ending(duel("started", "09:40:00"), "09:50:00")},
            {Paid("09:45:00", "coins", 50, "ZezevozUvav"), ended("09:45:00", 0, Json::Array({won(50), won(50)}))},
        };
    };
    // A payment stands for one listed reward only. Without the last stage's own 50 coins, the
    // earlier 50 cover one of the two listed and the other is a fault. A listed 70 matches no
    // payment, while the stage's own 50 still does. The start at 09:22:00 is wrong because that
    // try runs until 09:30:00.
    const Case cases[] = {
        {"none", [](auto&) {}, {}},
        {"a stage's own reward never paid",
         [](auto& steps) { steps[4].erase(steps[4].begin()); },
         {"duel_1 ended saying it handed over 50 coins"}},
        {"an earlier stage listed that no stage paid",
         [&](auto& steps) { steps[4][1] = ended("09:45:00", 0, Json::Array({won(70), won(50)})); },
         {"duel_1 ended saying it handed over 70 coins"}},
        {"a second start while the try runs",
         [&](auto& steps) { steps[1].push_back(duel("started", "09:22:00")); },
         {"duel_1 started again at 2027-05-01T09:22:00Z"}},
    };
    ExpectFaults(healthy, cases);
}

TEST(EventRecordsCheck, LetsADuelStagePlayedAgainAfterItsEndWasReportedPayWithNoEndOfItsOwn) {
    const auto duel = [](std::string name, std::string utc, std::string id, Json more = Json::Object()) {
        return Live(std::move(name), std::move(utc), std::move(id), std::move(more), "Zezevoz uvav");
    };
    const auto start = [&](std::string utc, std::string id, int stage, std::string ends) {
        // The stage number tells where a new entry begins: at stage 1 the rewards paid by earlier
        // stages stop counting for later lists.
        return Ending(duel("started", std::move(utc), std::move(id), Json::Object({{"stage", stage}})),
                      std::move(ends));
    };
    const auto ended = [&](std::string utc, std::string id, Json rewards) {
        return duel("ended", std::move(utc), std::move(id),
                    Json::Object({{"players_score", 0}, {"rewards_granted", std::move(rewards)}}));
    };
    // One reward of two kinds, which takes two payment records to cover: 15 of boosters for a time
    // and 15 of lives for a time.
    const Json firstChest =
        Json::Object({{"time_limited_boosters_granted", 15}, {"time_limited_hearts_granted", 15}, {"claimed", true}});
    const auto chestPaid = [](std::string utc) {
        return std::vector<Json>{Paid(utc, "lives_unlimited", 15, "ZezevozUvav"),
                                 Paid(utc, "chrono_unlimited", 15, "ZezevozUvav")};
    };
    // The first stage is lost, which its end reports, and played again and won under the same id: that try pays its
    // chest and sends no end record. The second stage, lost, lists the first's chest as handed over. The next entry
    // wins its first stage and pays its own chest.
    const auto healthy = [&] {
        // The chest at 11:10:00 comes after the second try's window closed at 11:06:00, but before
        // the next stage starts at 11:11:00, so it still belongs to that try. Moved past that
        // start, it would count for `a_stage_2`.
        return std::vector<std::vector<Json>>{
            {start("09:00:00", "a_stage_1", 1, "10:00:00")},
            {ended("10:05:00", "a_stage_1", Json::Array())},
            {start("10:06:00", "a_stage_1", 1, "11:06:00")},
            chestPaid("11:10:00"),
            {start("11:11:00", "a_stage_2", 2, "12:11:00")},
            {ended("12:15:00", "a_stage_2", Json::Array({firstChest}))},
            {start("13:00:00", "b_stage_1", 1, "14:00:00")},
            chestPaid("13:30:00"),
            {ended("13:31:00", "b_stage_1", Json::Array({firstChest}))},
            {start("15:00:00", "c_stage_1", 1, "16:00:00")},
        };
    };
    // The try may pay unlisted only because an end was reported before it under the same id. With
    // that end record removed, its chest becomes an unlisted payment and cannot stand in for the
    // one that `a_stage_2` lists, hence two faults. In the last case `b_stage_1` begins a new
    // entry, so the same amounts paid in the earlier entry do not help it.
    const Case cases[] = {
        {"none", [](auto&) {}, {}},
        {"the entry over before a later stage lists the try's chest",
         [](auto& steps) { steps.erase(steps.begin() + 4, steps.begin() + 6); },
         {}},
        {"a try of a stage that never reported its end",
         [](auto& steps) { steps.erase(steps.begin() + 1); },
         {"a_stage_1 paid 15 boosters for a time, 15 lives for a time from its start with no end record to list it",
          "a_stage_2 ended saying it handed over 15 boosters for a time, 15 lives for a time"}},
        {"a later entry's chest unpaid, which the earlier entry's may not stand in for",
         [](auto& steps) { steps.erase(steps.begin() + 7); },
         {"b_stage_1 ended saying it handed over 15 boosters for a time, 15 lives for a time"}},
    };
    ExpectFaults(healthy, cases);
}

} // namespace
} // namespace pitfold
