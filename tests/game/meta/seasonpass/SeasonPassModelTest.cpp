/*
 * Checks the rules of a season pass from its JSON texts to the news it sends out. Schedule and
 * rule texts go through ConfigProcessor to a config, ModelProvider turns the config into a model,
 * and LogicService moves that model on as points come in. The tests then read states from the
 * model, outcomes from the return value and events from a listener. The clock and the event hub
 * are shared static state, so the fixture sets the clock before a test body runs, and no listener
 * may stay in the hub after its life ends. A model fresh from CreateModel is initialized before
 * points are added.
 */
#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "game/config/Rewards.h"
#include "game/meta/seasonpass/LogicService.h"
#include "game/meta/seasonpass/SeasonPassEvents.h"
#include "game/meta/seasonpass/config/SeasonPassConfig.h"
#include "game/meta/seasonpass/model/ModelProvider.h"
#include "game/meta/seasonpass/ui/SeasonPassViewModel.h"
#include "game/meta/seasonpass/ui/UISeasonPassScreenWidgets.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using enum RewardState;
using enum SeasonPassPathType;
using testing::ElementsAre;

/// Hears the hub, for the tests that count what it says.
struct RecordingListener final : SeasonPassEventListener {
    // Registration is tied to the object's lifetime, so a test that an ASSERT leaves early still
    // takes its listener out of the hub.
    RecordingListener() { SeasonPassEvents::Register(this); }
    ~RecordingListener() override { SeasonPassEvents::Unregister(this); }
    // Keeps one entry per event, so the size of `progress` is the number of events heard.
    void OnProgressAdded(const std::vector<Outcome>& outcomes) override { progress.push_back(outcomes.size()); }
    // This overload hears the merged rewards of a bulk claim, the next one the claim of a single
    // milestone's reward.
    void OnRewardClaimed(const RewardSettings& reward) override { merged.push_back(reward); }
    void OnRewardClaimed(const std::shared_ptr<SeasonPassMilestone>& milestone, SeasonPassPathType) override {
        claimed.push_back(milestone->Number);
    }

    std::vector<size_t> progress;
    std::vector<RewardSettings> merged;
    std::vector<uint32_t> claimed;
};

std::string Schedule(std::string_view windows) {
    // Doubled braces are fmt's escape for literal ones. The windows are pasted into the array as
    // they come, so a caller with two of them puts the comma between them itself.
    return fmt::format(R"({{"Schedules": [{}]}})", windows);
}

std::string Window(std::string_view start, std::string_view end, std::string_view rule = "r") {
    // The bounds carry a month and a day but no year: "03-01" is expected to become 1 March 2026
    // when today is in 2026.
    return fmt::format(R"({{"Start": "{}", "End": "{}", "SkinId": "skin", "RuleConfigId": "{}"}})", start, end, rule);
}

/// A rule of `points.size()` milestones, each paying a coin on both paths, and a bank.
std::string Rules(const std::vector<int>& points, int capacity = 5000, int fill = 10, int perFill = 100) {
    // Numbers start at 0. Rules({0, 1}) gives milestone 0 with 10 free coins and milestone 1 with
    // 11, and each has one Bonus_Magnet on the premium path.
    Json milestones = Json::Array();
    for (size_t i = 0; i < points.size(); ++i)
        milestones.Add(Json::Object({{"Number", int(i)},
                                     {"PointsRequired", points[i]},
                                     {"RewardFree", Json::Object({{"Type", "Coin"}, {"Quantity", 10 + int(i)}})},
                                     {"RewardPremium", Json::Object({{"Type", "Bonus_Magnet"}, {"Quantity", 1}})}}));
    // The bank pays `perFill` coins for `fill` points, so by default 10 points are worth 100
    // coins, up to 5000.
    const Json bank = Json::Object({{"Capacity", capacity},
                                    {"PointsRequiredForFill", fill},
                                    {"RewardPerFill", Json::Object({{"Type", "Coin"}, {"Quantity", perFill}})}});
    // Member order matters: the test of unknown rewards finds the milestones by position, as the
    // second member of the first rule.
    return Json::Object(
               {{"Rules", Json::Array({Json::Object({{"Id", "r"}, {"Milestones", milestones}, {"BonusBank", bank}})})}})
        .Dump();
}

class SeasonPassModelTest : public SavedGameTest {
protected:
    // Noon on 10 March lies inside the window that Config() uses, so a season is running unless a
    // test moves the clock.
    SeasonPassModelTest() { Clock::Set(DateTime::Utc(2026, 3, 10, 12)); }

    static std::optional<SeasonPassConfigObject> Config(const std::vector<int>& points, int capacity = 5000,
                                                        int fill = 10) {
        // Today is read at the moment of the call, so a test that moves the clock past March has
        // to build its config first.
        return ConfigProcessor::GetConfig({.ScheduleJson = Schedule(Window("03-01", "03-31")),
                                           .RulesJson = Rules(points, capacity, fill),
                                           .Today = Clock::UtcNow()});
    }

    // Lists one path's reward states in milestone order. The reward object is dereferenced
    // unchecked, so each milestone needs one on that path.
    static std::vector<RewardState> States(const SeasonPassModel& model, SeasonPassPathType path) {
        std::vector<RewardState> states;
        for (const auto& milestone : model.Milestones())
            states.push_back(milestone->GetRewardForPath(path)->CurrentState);
        return states;
    }
};

TEST_F(SeasonPassModelTest, PicksTodaysWindowOfTheScheduleWithBothEndsIncluded) {
    const std::string rules = Rules({0, 1});
    // A `start` of nullopt means that no season is expected. 15 March lies in both overlapping
    // windows and gets the one from 1 March. 29 February 2028 falls in the gap between 02-28 and
    // 03-01. A 02-29 bound rules its window out in 2026, though 5 March would lie before its end,
    // and so does a start later in the year than the end.
    const struct {
        const char* what;
        std::string schedule;
        DateTime today;
        std::optional<DateTime> start;
    } cases[] = {
        {"the first second", Schedule(Window("03-01", "03-31")), DateTime::Utc(2026, 3, 1), DateTime::Utc(2026, 3, 1)},
        {"the last second", Schedule(Window("03-01", "03-31")), DateTime::Utc(2026, 3, 31, 23, 59, 59),
         DateTime::Utc(2026, 3, 1)},
        {"a second later", Schedule(Window("03-01", "03-31")), DateTime::Utc(2026, 4, 1), std::nullopt},
        {"the earlier of two windows", Schedule(Window("03-01", "03-20") + "," + Window("03-10", "03-31")),
         DateTime::Utc(2026, 3, 15), DateTime::Utc(2026, 3, 1)},
        {"a leap day past a February of 28 days", Schedule(Window("02-01", "02-28") + "," + Window("03-01", "03-31")),
         DateTime::Utc(2028, 2, 29, 10), std::nullopt},
        {"a bound of 29 February in a common year", Schedule(Window("02-29", "03-31")), DateTime::Utc(2026, 3, 5),
         std::nullopt},
        {"a window over the new year", Schedule(Window("12-15", "01-15")), DateTime::Utc(2026, 1, 5), std::nullopt},
        {"a rule that nobody has", Schedule(Window("03-01", "03-31", "other")), DateTime::Utc(2026, 3, 5),
         std::nullopt},
        {"a schedule that does not parse", "{\"Schedules\": [", DateTime::Utc(2026, 3, 5), std::nullopt},
        {"an empty schedule", "", DateTime::Utc(2026, 3, 5), std::nullopt},
    };
    for (const auto& [what, schedule, today, start] : cases) {
        const auto config = ConfigProcessor::GetConfig({.ScheduleJson = schedule, .RulesJson = rules, .Today = today});
        // Config and expected start must be both there or both absent; this is what allows
        // `*start` to be read below.
        ASSERT_EQ(config.has_value(), start.has_value()) << what;
        if (!config) continue;
        EXPECT_EQ(config->StartDate, *start) << what;
        // 86399 is 24 * 3600 - 1, so the season ends at 23:59:59 and its last day counts in full.
        EXPECT_EQ(config->EndDate.TimeOfDay(), TimeSpan::FromSeconds(86399)) << what;
    }
    // The schedule is good this time, so it is the unreadable rules alone that leave no config.
    EXPECT_FALSE(ConfigProcessor::GetConfig({.ScheduleJson = Schedule(Window("03-01", "03-31")),
                                             .RulesJson = "{\"Rules\": [",
                                             .Today = DateTime::Utc(2026, 3, 5)}));
    // The errors caused by the broken texts are expected; they are taken here without checking
    // their wording.
    TakeErrors();
}

TEST_F(SeasonPassModelTest, ARewardOfAKindThatTheGameDoesNotKnowIsLeftOutAndTheSeasonStands) {
    Json rules = Json::Parse(Rules({0, 1, 2}));
    // Steps down by position: first member "Rules", its first item, then that rule's second member
    // "Milestones".
    Json& milestones = rules.EditMembers()[0].Value.EditItems()[0].EditMembers()[1].Value;
    milestones.EditItems()[1].Set("RewardFree", Json::Object({{"type", "NotAReward"}, {"Quantity", 5}}));
    // The unknown kind stands between two known ones, so leaving it out must neither drop the
    // magnets after it nor leave a hole in the list.
    milestones.EditItems()[2].Set("RewardPremium", Json::Parse(R"({"Type": "RewardContainer", "ContainedRewards": [
        {"Type": "Coin", "Quantity": 200}, {"Type": "NotAReward", "Quantity": 1}, {"Type": "Bonus_Magnet", "Quantity": 2}
    ]})"));
    // Taken before the config is read, so that the later check looks at the errors of that
    // reading.
    TakeErrors();
    const auto config = ConfigProcessor::GetConfig(
        {.ScheduleJson = Schedule(Window("03-01", "03-31")), .RulesJson = rules.Dump(), .Today = Clock::UtcNow()});
    ASSERT_TRUE(config) << "one unknown reward does not take the season away";
    ASSERT_EQ(config->Milestones.size(), 3u);
    EXPECT_FALSE(config->Milestones[1].RewardFree) << "that milestone has no free reward";
    // The two paths are read independently: losing the free reward leaves the premium reward of
    // the same milestone in place.
    EXPECT_EQ((*config->Milestones[1].RewardPremium)->Type, RewardType::Bonus_Magnet);
    EXPECT_THAT((*config->Milestones[2].RewardPremium)->ContainedRewards,
                ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 200},
                            RewardSettings{.Type = RewardType::Bonus_Magnet, .Quantity = 2}));
    // One matching message is enough here, and it may come from either of the two NotAReward
    // entries.
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr(R"(Unidentified reward of type "NotAReward".)")));

    const auto model = ModelProvider::CreateModel(config);
    TakeErrors();
    ASSERT_TRUE(model);
    // The path still has a reward object, with an empty Reward inside. Code that walks the states
    // can therefore treat this milestone like the others.
    EXPECT_FALSE(model->Milestones()[1]->GetRewardForPath(Free)->Reward) << "granting it hands out nothing";
}

TEST_F(SeasonPassModelTest, ShipsAMonthlySeasonOf31MilestonesWithAnEmptyFirstPremiumReward) {
    const auto config = ConfigProvider::GetConfigObject();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->StartDate, DateTime::Utc(2026, 3, 1));
    ASSERT_EQ(config->Milestones.size(), 31u);
    // The sum pins the length of the shipped ladder, so a change to any milestone's points that
    // alters the total has to be repeated here.
    int total = 0;
    for (const MilestoneConfig& milestone : config->Milestones)
        total += milestone.PointsRequired;
    EXPECT_EQ(total, 556);
    EXPECT_EQ((*config->Milestones[0].RewardFree)->Type, RewardType::Bonus_Lightning);
    // An empty reward is present and has the type None, unlike a reward that was left out, which
    // has no value at all.
    EXPECT_EQ((*config->Milestones[0].RewardPremium)->Type, RewardType::None);
    EXPECT_EQ((*config->Milestones[1].RewardFree)->Type, RewardType::Bonus_Enlarge);
    EXPECT_EQ(config->BonusBank.PointsRequiredForFill, 10);
    // `config` is still alive during the comparison, so equal addresses would mean that two
    // callers share one milestone array.
    EXPECT_NE(ConfigProvider::GetConfigObject()->Milestones.data(), config->Milestones.data())
        << "a new object each time";
}

TEST_F(SeasonPassModelTest, WinsCompleteMilestonesInTurnAndGrantTheirFreeRewards) {
    auto model = ModelProvider::CreateModel(Config({0, 1, 2, 3}));
    model->Initialize();
    LogicService logic(model);
    RecordingListener listener;
    // Milestone 0 asks for 0 points, so a call that adds none is enough to complete it.
    logic.Progress(0, false);
    EXPECT_EQ(model->CurrentMilestone()->Number, 1u) << "the milestone of no points completes at once";
    EXPECT_THAT(States(*model, Free), ElementsAre(Granted, Default, Default, Default));
    // Without premium the whole path stays Locked, even for the completed milestone 0.
    EXPECT_THAT(States(*model, Premium), ElementsAre(Locked, Locked, Locked, Locked));
    EXPECT_TRUE(listener.progress.empty());

    logic.Progress(1, true);
    EXPECT_EQ(model->CurrentMilestone()->Number, 2u);
    // Milestone 2 needs 2 points. The first leaves Points at 1 while TotalPoints is 2, as the
    // total keeps the point already spent on milestone 1. The next one reaches 2, moves on to
    // milestone 3 and sets Points back to 0.
    logic.Progress(1, true);
    EXPECT_EQ(model->CurrentMilestone()->Number, 2u);
    EXPECT_EQ(model->Points(), 1);
    EXPECT_EQ(model->TotalPoints(), 2);
    logic.Progress(1, true);
    EXPECT_EQ(model->CurrentMilestone()->Number, 3u);
    EXPECT_EQ(model->Points(), 0);
    EXPECT_THAT(States(*model, Free), ElementsAre(Granted, Granted, Granted, Default));
    // The three calls with true were heard, and the first call, with 0 points and false, was not.
    EXPECT_EQ(listener.progress.size(), 3u);

    model->ClaimPathReward(model->Milestones()[1], Free);
    // The second claim finds the reward already Claimed and must send no event, or a listener
    // would pay it out twice.
    model->ClaimPathReward(model->Milestones()[1], Free);
    EXPECT_THAT(listener.claimed, ElementsAre(1u)) << "a claimed reward is not claimed again";
}

TEST_F(SeasonPassModelTest, ExpiresTheDayAfterItsEndWhileRepairsStillRun) {
    auto model = ModelProvider::CreateModel(Config({0, 1, 1}));
    model->Initialize();
    LogicService logic(model);
    logic.Progress(0, false);
    // The last minute of the end date still counts, so this point completes milestone 1.
    Clock::Set(DateTime::Utc(2026, 3, 31, 23, 59));
    logic.Progress(1, false);
    EXPECT_EQ(model->CurrentMilestone()->Number, 2u);
    Clock::Set(DateTime::Utc(2026, 4, 1));
    EXPECT_TRUE(model->IsExpired());
    // Milestone 2 needs a single point. If any of these five were accepted after the end, the
    // current milestone or Points would show it.
    logic.Progress(5, false);
    EXPECT_EQ(model->CurrentMilestone()->Number, 2u);
    EXPECT_EQ(model->Points(), 0);
}

TEST_F(SeasonPassModelTest, FillsTheBankInWholeFillsAfterTheLastMilestoneAndNeverForAFillOfNoPoints) {
    const struct {
        // With 150/10/30 there are 3 fills worth 300 coins: the value stops at the capacity of 150
        // but the count still says 3. With 5000/10/25 there are 2 fills worth 200, and 5 points
        // are too few for a third. A fill size of 0 or below gives none, so it must never be used
        // as a divisor.
        int capacity, fill, points;
        int value, fills;
    } cases[] = {{150, 10, 30, 150, 3}, {5000, 10, 25, 200, 2}, {5000, 0, 25, 0, 0}, {5000, -3, 25, 0, 0}};
    for (const auto& [capacity, fill, points, value, fills] : cases) {
        auto model = ModelProvider::CreateModel(Config({0, 1}, capacity, fill));
        model->Initialize();
        LogicService logic(model);
        // One point completes both milestones, 0 for nothing and 1 for the point, so none is left
        // over to disturb the bank's numbers.
        logic.Progress(1, false);
        ASSERT_TRUE(model->IsPassComplete);
        const std::vector<Outcome> outcomes = logic.Progress(points, false);
        EXPECT_EQ(model->Bank.Value, value) << capacity << "/" << fill;
        // Searches by outcome kind; a missing BonusBankFilled outcome is read as 0 fills.
        const auto filled = std::ranges::find(outcomes, PassOutcomeType::BonusBankFilled, &Outcome::OutcomeType);
        EXPECT_EQ(filled == outcomes.end() ? 0 : filled->BonusBankFillCount, fills) << capacity << "/" << fill;
    }
}

TEST_F(SeasonPassModelTest, ActivatingPremiumOpensTheRewardsOfCompletedMilestonesAndEmptiesTheFirst) {
    auto model = ModelProvider::CreateModel(Config({0, 1, 1, 5}));
    model->Initialize();
    LogicService logic(model);
    RecordingListener listener;
    // Two points complete milestones 0, 1 and 2. Milestone 3 needs 5, so its premium reward
    // becomes Default rather than Granted.
    logic.Progress(2, false);
    logic.OnPremiumPassPurchased();
    EXPECT_THAT(States(*model, Premium), ElementsAre(Claimed, Granted, Granted, Default));
    // The first premium reward is claimed on the spot, although it is a magnet in this config, and
    // listeners hear of it as milestone 0.
    EXPECT_THAT(listener.claimed, ElementsAre(0u));

    // Premium is switched off directly in the model; the next call, even with 0 points, brings the
    // states in line and locks the Claimed reward too.
    model->Paths().at(Premium)->IsActive = false;
    logic.Progress(0, false);
    EXPECT_THAT(States(*model, Premium), ElementsAre(Locked, Locked, Locked, Locked))
        << "a pass without premium locks them all";
}

TEST_F(SeasonPassModelTest, KeepsClaimedFreeRewardsWhenAShortenedLadderPutsTheCurrentMilestoneBack) {
    auto saved = ModelProvider::CreateModel(Config({0, 1, 1, 1}));
    saved->Initialize();
    // Two points complete milestones 0 to 2, and all three free rewards are claimed before the
    // ladder shrinks.
    LogicService(saved).Progress(2, false);
    for (const auto& milestone : saved->GetCompletedMilestones())
        saved->ClaimPathReward(milestone, Free);
    ASSERT_EQ(saved->CurrentMilestone()->Number, 3u);

    // Milestone 3 is gone from the ladder: the first milestone becomes current again.
    auto rebuilt = ModelProvider::CreateModelFromState(Config({0, 1, 1}), *saved, false);
    EXPECT_EQ(rebuilt->CurrentMilestone()->Number, 0u);
    RecordingListener listener;
    LogicService logic(rebuilt);
    // Milestone 0 needs no points and can complete again. Its reward must stay Claimed, because
    // falling back to Granted would let the player collect it twice.
    logic.Progress(0, true);
    logic.Progress(0, true);
    EXPECT_THAT(States(*rebuilt, Free), ElementsAre(Claimed, Claimed, Claimed));
}

TEST_F(SeasonPassModelTest, RebuildsFromABackendModelOnlyWhenItHoldsEveryConfiguredNumber) {
    SeasonPassBackendModel backend;
    backend.CurrentMilestoneNumber = 2;
    backend.EnrollmentDate = DateTime::Utc(2026, 3, 2).ToUnixSeconds();
    backend.IsEnrolled = true;
    // The numbers 0 to 3 get identical reward states, so the milestone states expected below must
    // follow from CurrentMilestoneNumber: Completed under 2, Active at 2, Inactive above.
    for (uint32_t number = 0; number < 4; ++number)
        backend.MilestoneRewardStates[number] = {Claimed, Locked};
    auto model = ModelProvider::CreateModelFromBackendModel(Config({0, 1, 1, 1}), backend, false);
    ASSERT_TRUE(model);
    std::vector<MilestoneState> milestones;
    for (const auto& milestone : model->Milestones())
        milestones.push_back(milestone->CurrentState);
    EXPECT_THAT(milestones, ElementsAre(MilestoneState::Completed, MilestoneState::Completed, MilestoneState::Active,
                                        MilestoneState::Inactive));
    // A ladder of five also needs number 4, which the backend lacks, so the result is null instead
    // of a partly filled model.
    EXPECT_FALSE(ModelProvider::CreateModelFromBackendModel(Config({0, 1, 1, 1, 1}), backend, false));
}

TEST_F(SeasonPassModelTest, TheNextMilestoneIsTheFirstInactiveOneAndTheLastHasNone) {
    auto model = ModelProvider::CreateModel(Config({1, 1, 1, 1}));
    model->Initialize();
    // These are shared pointers to the model's own milestones, so SetState here changes what
    // GetNextMilestone sees.
    const auto& milestones = model->Milestones();
    milestones[2]->SetState(MilestoneState::Completed);
    EXPECT_EQ(model->GetNextMilestone(milestones[0]), milestones[1])
        << "the first Inactive one, not the one after by number";
    milestones[1]->SetState(MilestoneState::Completed);
    // Milestones 1 and 2 are both Completed now, so the answer skips to 3, where counting up by
    // one would give 2.
    EXPECT_EQ(model->GetNextMilestone(milestones[1]), milestones[3]);
    milestones[3]->SetState(MilestoneState::Completed);
    // Leaves an Inactive milestone behind the last one, which a plain search from the start would
    // return.
    milestones[1]->SetState(MilestoneState::Inactive);
    EXPECT_EQ(model->GetNextMilestone(milestones[3]), nullptr)
        << "the last milestone has no next, whatever is left behind";
    EXPECT_EQ(model->GetNextMilestone(nullptr), nullptr);
}

TEST_F(SeasonPassModelTest, ABulkClaimReportsItsRewardsMergedByType) {
    SeasonPassModel model;
    // Builds a completed milestone with one Granted free reward and no premium entry, so the bulk
    // claim must cope with a path that is missing.
    const auto milestone = [](uint32_t number, RewardSettings reward) {
        auto built = std::make_shared<SeasonPassMilestone>(
            number, 1, SeasonPassMilestone::Rewards{{Free, std::make_shared<BasePassReward>(reward, Granted)}});
        built->SetState(MilestoneState::Completed);
        return built;
    };
    model.Milestones() = {milestone(0, {.Type = RewardType::Coin, .Quantity = 100}),
                          milestone(1, {.Type = RewardType::Bonus_Magnet, .Quantity = 1}),
                          milestone(2, {.Type = RewardType::RewardContainer,
                                        .Quantity = 1,
                                        .ContainedRewards = {{.Type = RewardType::Coin, .Quantity = 100}}})};
    RecordingListener listener;
    model.ClaimAllUnclaimedRewards();
    // The 100 coins of milestone 0 and the 100 inside the container add up to one entry of 200.
    // Coins were met first and so stay ahead of the magnet.
    ASSERT_EQ(listener.merged.size(), 2u);
    EXPECT_EQ(listener.merged[0], (RewardSettings{.Type = RewardType::Coin, .Quantity = 200}));
    EXPECT_EQ(listener.merged[1].Type, RewardType::Bonus_Magnet);
    EXPECT_TRUE(model.GetAllUnclaimedRewards().empty());
}

TEST_F(SeasonPassModelTest, AListenerThatLeavesDuringAFireIsNotCalledAfterwards) {
    struct Leaving final : SeasonPassEventListener {
        void OnTimeOut() override {
            ++calls;
            // Whichever listener is called first removes both, so the total is 1 whatever order
            // the hub calls them in.
            if (other) SeasonPassEvents::Unregister(other);
            SeasonPassEvents::Unregister(this);
        }
        SeasonPassEventListener* other = nullptr;
        int calls = 0;
    };
    Leaving first, second;
    first.other = &second;
    second.other = &first;
    SeasonPassEvents::Register(&first);
    // Registering twice must not count twice: one Unregister has to be enough to silence `first`.
    SeasonPassEvents::Register(&first);
    SeasonPassEvents::Register(&second);
    SeasonPassEvents::FirePassTimeOut();
    EXPECT_EQ(first.calls + second.calls, 1);
    SeasonPassEvents::FirePassTimeOut();
    EXPECT_EQ(first.calls + second.calls, 1);
}

TEST_F(SeasonPassModelTest, AListenerDestroyedWhileRegisteredHearsNoLaterNews) {
    struct Counting final : SeasonPassEventListener {
        // Counts through a pointer, because the number has to be readable after the listener is
        // gone.
        void OnEnrollmentCompleted(bool) override { ++*calls; }
        int* calls = nullptr;
    };
    int calls = 0;
    auto gone = std::make_unique<Counting>();
    gone->calls = &calls;
    SeasonPassEvents::Register(gone.get());
    const SeasonPassEventListener* const address = gone.get();
    // Nobody calls Unregister here, so the registration has to end with the object; otherwise the
    // fire below would call into freed memory.
    gone.reset();
    EXPECT_FALSE(SeasonPassEvents::IsRegistered(address));
    SeasonPassEvents::FireEnrollmentCompleted(true);
    EXPECT_EQ(calls, 0);
}

TEST_F(SeasonPassModelTest, PendingOutcomesKeepOneOfEachKind) {
    auto model = ModelProvider::CreateModel(Config({0, 1, 1, 1, 1}));
    model->Initialize();
    LogicService logic(model);
    // Completes milestone 0 without handing its outcomes to the view model, so number 0 must not
    // appear among the pending ones.
    logic.Progress(0, false);
    SeasonPassViewModel viewModel(model, nullptr);
    viewModel.AddOutcomes(logic.Progress(1, false));
    viewModel.AddOutcomes(logic.Progress(1, false));
    viewModel.AddOutcomes(logic.Progress(0, false));
    std::vector<PassOutcomeType> kinds;
    for (const Outcome& outcome : viewModel.PendingOutcomes())
        kinds.push_back(outcome.OutcomeType);
    // Outcomes of a kind already waiting are merged into it: 1 + 1 points become 2, and the
    // completed milestones 1 and 2 share one list. The call with 0 points adds no further entry.
    EXPECT_THAT(kinds, ElementsAre(PassOutcomeType::PointsAdded, PassOutcomeType::MilestonesCompleted));
    EXPECT_EQ(viewModel.PendingOutcomes()[0].Points, 2);
    std::vector<uint32_t> numbers;
    for (const auto& milestone : *viewModel.PendingOutcomes()[1].Milestones)
        numbers.push_back(milestone->Number);
    EXPECT_THAT(numbers, ElementsAre(1u, 2u));
}

TEST_F(SeasonPassModelTest, ABarWithNothingToReachIsFull) {
    // Nothing to reach counts as full instead of dividing by zero, and 9 of 6 is held at 1 rather
    // than 1.5.
    EXPECT_EQ(FillOf(0, 0), 1);
    EXPECT_EQ(FillOf(3, 6), 0.5f);
    EXPECT_EQ(FillOf(9, 6), 1);
}

} // namespace
} // namespace pitfold
