#include <fstream>
#include <regex>

#include "core/time/Clock.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/UiParticles.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/ui/home/collect/UIChestRewardSlot.h"
#include "game/util/JsonConverters.h"
#include "game/util/ObjectPool.h"
#include "game/util/SingletonMB.h"
#include "game/util/StringExtensions.h"
#include "game/util/TextUtils.h"
#include "game/util/TimeSpanUtils.h"
#include "game/util/WeeklyStatistic.h"
#include "game/util/async/AsyncHelpers.h"
#include "game/util/async/BaseCommand.h"
#include "game/util/async/Timer.h"
#include "game/util/async/UserInteractionManager.h"
#include "game/util/schedule/ClockSetBack.h"
#include "game/util/schedule/DayManager.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "platform/device/Preferences.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using UtilTest = EngineTest;
using EventStartDateAndDurationHelper::GetStartDatesAndDurations;

struct Lighthouse : SingletonMB<Lighthouse> {
    void OnCreate() override { InitializeSingleton(false); }
};

// The manager reaches this through the provider interface; the tests read the flag directly to see
// whether input is locked.
struct Screen : Component, IUserInteractionProvider {
    void SetInteractionEnabled(bool enabled) override { Interactive = enabled; }
    bool CanUserInteract() const override { return Interactive; }
    // Far longer than the test runs, so the task made from it can only end in time by being cut
    // short.
    Routine Animate() { co_await WaitSeconds(100); }

    bool Interactive = true;
};

// Writes its own history into a shared string: a dot for a clean-up, its letter once it has run.
// The letter also picks the outcome: 'b' returns false, which stops the chain, '!' throws, and
// others let it go on. The string is held by reference and must outlive the step.
struct Step : BaseCommand {
    Step(std::string& trace, char name) : Trace(trace), Name(name) {}
    void CleanUp() override { Trace += '.'; }
    Task<bool> ExecuteCommand(std::any) override {
        // Suspends before doing anything, so a caller gets control back while the chain is still
        // under way and can see the input locked.
        co_await NextFrame();
        Trace += Name;
        if (Name == '!') throw std::runtime_error("step failed");
        co_return Name != 'b';
    }

    std::string& Trace;
    char Name;
};

TEST_F(UtilTest, ASecondSingletonIsDestroyedAndAReplacementIsAccepted) {
    EXPECT_FALSE(Lighthouse::Instance());
    const Ref<Lighthouse> first = Node::Create("first")->Add<Lighthouse>();
    const Ref<Lighthouse> second = Node::Create("second")->Add<Lighthouse>();
    RunFrames();
    EXPECT_EQ(Lighthouse::Instance(), first);
    // A reference turns false once its object is gone, so this shows that the newcomer was
    // destroyed and the first kept its place.
    EXPECT_FALSE(second);

    // Takes effect without a frame passing, so the place is free for the next lighthouse straight
    // away.
    first->GetNode()->DestroyNow();
    EXPECT_FALSE(Lighthouse::HasInstance());
    EXPECT_EQ(Node::Create("third")->Add<Lighthouse>(), Lighthouse::Instance());
}

TEST_F(UtilTest, AChainStopsWhereAStepSaysSoAndInputComesBackHoweverItEnds) {
    const Ref<Screen> screen = Node::Create("screen")->Add<Screen>();
    UserInteractionManager::RegisterProvider("key", screen);
    std::string trace;
    const auto first = std::make_shared<Step>(trace, 'a');
    // SetNext returns the step it was given, so the calls build a, then b, then c. Were it to
    // return the first step, c would replace b.
    first->SetNext(std::make_shared<Step>(trace, 'b'))->SetNext(std::make_shared<Step>(trace, 'c'));

    const Task<> run = CommandExtensions::ExecuteWithInteractionDisabled(first, "key");
    EXPECT_FALSE(screen->Interactive);
    Await(run);
    // A clean-up comes before each step that runs. The false from b ends the chain, so c leaves
    // neither a dot nor a letter.
    EXPECT_EQ(trace, ".a.b");

    // Replaces b as the follower of a, so the chain is now a and then the step that throws.
    first->SetNext(std::make_shared<Step>(trace, '!'));
    Await(CommandExtensions::ExecuteWithInteractionDisabled(first, "key"));
    // With a key the failure is logged and the await ends normally; with all interactions
    // disabled, as below, it reaches the caller. Input has to come back in both cases.
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_THROW(Await(CommandExtensions::ExecuteWithAllInteractionsDisabled(first)), std::runtime_error);
    EXPECT_TRUE(screen->Interactive);

    const Task<> animation = CoroutineTaskHelper::ToTaskWithInteractionDisabled(screen->Animate(), screen, "key");
    EXPECT_FALSE(screen->Interactive);
    // Switching the screen off stops its routine with most of the 100 seconds left. The task must
    // still finish, or the input would stay locked.
    screen->SetActive(false);
    Await(animation, 1);
    EXPECT_TRUE(screen->Interactive);
}

TEST_F(UtilTest, TimersFinishOnceAndCatchUpWhenTheGameComesBack) {
    const auto toTarget = Timer::StartNew(Clock::UtcNow().AddDays(7));
    const auto forSeconds = Timer::StartNew(2.0f);
    // One timer adds 10 and the other 1, so the sum tells which finished and how often: 11 means
    // each of them once.
    int finished = 0;
    toTarget->OnTimerFinished.Subscribe(Forever, [&] { finished += 10; });
    forSeconds->OnTimerFinished.Subscribe(Forever, [&] { ++finished; });
    RunSeconds(1);
    EXPECT_NEAR(toTarget->GetRemainingTime(), 7 * 86400 - 1, 0.1);

    FrameLoop::SetFocused(false);
    // Moves the clock by eight days without running frames. The timer with a target date is then
    // past its end and fires once, while the two-second timer counts running time, has about a
    // second left and fires only after more frames.
    Clock::Advance(TimeSpan::FromDays(8));
    FrameLoop::SetFocused(true);
    RunFrames(2);
    EXPECT_EQ(finished, 10);
    RunSeconds(5);
    EXPECT_EQ(finished, 11);
    EXPECT_TRUE(Timer::StartNew(Clock::UtcNow().AddSeconds(-1))->IsTimeOut());
}

TEST_F(UtilTest, APoolReusesItsCopiesAndLeavesNoEffectBehind) {
    const auto pool = Spawn(R"({"use": "kit/canvas", "ObjectPool": {"initPoolSize": 1, "objectToPool": {
        "use": "kit/rect", "PooledObject": {"uiFxOnDisable": {"use": "kit/rect",
        "UiParticles": {"sprites": ["sprites/star"], "burst": 3}}}}}})")
                          ->Get<ObjectPool>();
    RunFrames();
    const int nodes = Node::LiveCount();
    const Ref<PooledObject> taken = pool->GetPooledObject();
    taken->Release();
    // The extra node is the effect left by the release. It has to remove itself, which the count
    // after three seconds confirms.
    EXPECT_EQ(Node::LiveCount(), nodes + 1);
    RunSeconds(3);
    EXPECT_EQ(Node::LiveCount(), nodes);
    // The order of these two checks matters: the first takes the only copy out again, so the
    // second finds the pool empty and must get a new one.
    EXPECT_EQ(pool->GetPooledObject(), taken);
    EXPECT_NE(pool->GetPooledObject(), taken);
}

TEST_F(UtilTest, TextsAreConverted) {
    using namespace StringExtensions;
    using namespace TimeSpanUtils;
    // Snake case splits only where a capital follows a small letter or a digit, so the run of
    // capitals in IAPPlacement stays whole. Pascal case splits at underscores alone, hence
    // Teambattle. Countdowns do not roll hours over into days: 1 day and 2 hours read 26. Reward
    // hours are cut, not rounded, so 90 minutes read 1h. A schedule written back loses its
    // minutes, 8:15 becoming 8, and its day 0 becomes 7, both meaning Sunday.
    const std::pair<std::string, std::string> cases[] = {
        {ToSnakeCase("Level2Pack"), "level2_pack"},
        {ToSnakeCase("IAPPlacementBanner", true), "IAPPLACEMENT_BANNER"},
        {ToPascalCase("TEAM_BATTLE"), "TeamBattle"},
        {ToPascalCase("teamBattle"), "Teambattle"},
        {ToCamelCase("StrikeRush"), "strikeRush"},
        {ToCountdownTimerString(TimeSpan(0, 59, 59)), "59:59"},
        {ToCountdownTimerString(TimeSpan(1, 2, 3, 4)), "26:03:04"},
        {ToReadableTimerString(TimeSpan(1, 0, 0)), "1h 0m"},
        {UIChestRewardSlot::QuantityText({RewardType::UnlimitedLives, {}, 30}), "30mn"},
        {UIChestRewardSlot::QuantityText({RewardType::UnlimitedLives, {}, 59}), "59mn"},
        {ToRewardMinutesString(60, 60), "60mn"},
        {ToRewardMinutesString(90, 60), "1h"},
        {UIChestRewardSlot::QuantityText({RewardType::UnlimitedLives, {}, 120}), "2h"},
        {UIChestRewardSlot::QuantityText({RewardType::Coin, {}, 100}), "+100"},
        {RewardQuantityTextHelper::GetRewardQuantityText({RewardType::UnlimitedLives, 15}), "15 min"},
        {RewardQuantityTextHelper::GetRewardQuantityText({RewardType::UnlimitedBonusChrono, 60}), "1h"},
        {RewardQuantityTextHelper::GetTooltipRewardQuantityText({RewardType::UnlimitedLives, 30}), "30 min"},
        {RewardQuantityTextHelper::GetRewardQuantityText({RewardType::Bonus_Magnet, 2}), "x2"},
        {MetaEventUtils::Format(TimeSpan(26, 0, 0)), "1d 2h"},
        {TextUtils::CleanString("  Bob😀 "), "Bob"},
        {ToJson(FromJson<PackedSchedule>("0_8:15_1:30|1_8_168")).AsString(), "7_8_1|1_8_168"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);

    // One empty piece voids the whole array, with a single error logged, rather than leaving 1 and
    // 2.
    EXPECT_TRUE(FromJson<PackedIntArray>("1__2").Value.empty());
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(FromJson<SafeEnum<DayOfWeek>>("friday").Value, DayOfWeek::Friday);
    // A null, a number and an unknown name each fall back to Sunday with one warning, which makes
    // the three counted below.
    for (const Json& bad : {Json(), Json(42), Json("someday")})
        EXPECT_EQ(FromJson<SafeEnum<DayOfWeek>>(bad).Value, DayOfWeek::Sunday);
    EXPECT_EQ(TakeWarnings().size(), 3u);
}

TEST_F(UtilTest, ACountdownWithNoEndReadsNothingAndOnePastItsEndReadsZero) {
    const DateTime now = DateTime::Utc(2026, 3, 6, 9);
    // An end that is not set gives an empty text, while one that is reached or past gives zeros,
    // so the two cases stay distinct.
    const std::pair<DateTime, std::string> cases[] = {
        {DateTime(), ""},
        {now + TimeSpan(26, 0, 0), "1d 2h"},
        {now + TimeSpan(0, 5, 3), "00:05:03"},
        {now, "00:00:00"},
        {now - TimeSpan(2, 0, 0), "00:00:00"},
    };
    for (const auto& [end, shown] : cases)
        EXPECT_EQ(MetaEventUtils::FormatTimeLeft(end, now), shown) << end.ToString();
}

TEST_F(UtilTest, EveryCountdownToAnEndKnowsThatTheEndMayBeUnknown) {
    // A span made from an end that is not set yet reads as the time since year 1: such a label goes through
    // FormatTimeLeft, which is given the end itself.
    const std::regex spanFromAnEnd(R"(MetaEventUtils::Format\([^;]* - [^;]*\))");
    std::vector<std::string> found;
    // Scans the game's own sources, so the source folder must be present where the test runs.
    // FormatTimeLeft is not matched, because the pattern wants the bracket straight after Format.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PITFOLD_SOURCE_DIR "/src")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream file(entry.path());
        int number = 0;
        for (std::string line; std::getline(file, line);)
            if (++number; std::regex_search(line, spanFromAnEnd))
                found.push_back(fmt::format("{}:{}", entry.path().filename().string(), number));
    }
    EXPECT_THAT(found, testing::IsEmpty());
}

TEST_F(UtilTest, AWeeklyCountStartsAgainOnMondayMorning) {
    // The week turns on Monday at 08:00 UTC, and 2024-01-01 is a Monday. A count written at 07:59
    // lasts one minute, one written at 08:01 almost a full week. The last second before the turn
    // still reads 1, the turn itself 0.
    for (const auto& [written, reset] : {std::pair{"2024-01-01T07:59:00Z", "2024-01-01T08:00:00Z"},
                                         {"2024-01-01T08:01:00Z", "2024-01-08T08:00:00Z"},
                                         {"2024-01-07T23:00:00Z", "2024-01-08T08:00:00Z"}}) {
        WeeklyStatistic helps;
        helps.IncrementValue(DateTime::Parse(written));
        EXPECT_EQ(helps.GetValue(DateTime::Parse(reset).AddSeconds(-1)), 1) << written;
        EXPECT_EQ(helps.GetValue(DateTime::Parse(reset)), 0) << written;
    }
}

TEST_F(UtilTest, TheOpenWindowIsFoundAcrossTheEndOfTheWeek) {
    // Each window is day_hour_duration in hours, with Monday as 1. 4_12_72 opens on Thursday at
    // 12:00 and closes on Sunday at 12:00; the start belongs to it, the end does not. The result
    // is the position in the list, or -1. On Sunday 2023-12-31 at 09:59:59 the Thursday window at
    // index 2 is still open, and one second later the Sunday one at index 0 takes over. A window
    // may outlast the week, as 192 hours do, and empty pieces between bars are skipped.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"4_12_72", "2024-01-04T11:59:59Z", -1},
        {"4_12_72", "2024-01-04T12:00:00Z", 0},
        {"4_12_72", "2024-01-07T11:59:59Z", 0},
        {"4_12_72", "2024-01-07T12:00:00Z", -1},
        {"7_10_48|2_10_48|4_10_72", "2023-12-31T09:59:59Z", 2},
        {"7_10_48|2_10_48|4_10_72", "2023-12-31T10:00:00Z", 0},
        {"7_10_48|2_10_48|4_10_72", "2024-01-02T10:00:00Z", 1},
        {"1_10_192", "2025-05-04T09:59:59Z", 0},
        {"|3_5_0|", "2025-05-04T00:00:00Z", 0},
        {"1_8:30_1:45", "2024-01-01T10:15:00Z", -1},
    };
    for (const auto& [schedule, time, index] : cases)
        EXPECT_EQ(EventStartDateAndDurationHelper::GetActiveEventIndex(GetStartDatesAndDurations(schedule),
                                                                       DateTime::Parse(time)),
                  index)
            << schedule << " at " << time;

    // Malformed text is rejected as a whole: a missing part, a day above 7, a leading zero,
    // seconds, hour 24, minute 75, letters, or a duration out of range.
    for (const char* bad :
         {" ", "1_8", "8_8_1", "01_8_1", "1_8:30:00_1", "1_24_1", "1_8:75_1", "1_x_1", "1_8_99999999"})
        EXPECT_THROW(GetStartDatesAndDurations(bad), std::invalid_argument) << bad;
}

TEST_F(UtilTest, AnEventKnowsItsDates) {
    using namespace MetaEventUtils;
    const EventSchedule windows = GetStartDatesAndDurations("4_12_72");
    const DateTime friday = DateTime::Utc(2024, 1, 5, 15, 0, 30);
    EXPECT_EQ(GetEventStartTime("e", friday, windows), DateTime::Utc(2024, 1, 4, 12));
    EXPECT_EQ(GetEventEndTime("e", friday, windows), DateTime::Utc(2024, 1, 7, 12));
    // Asked 30 seconds after an opening, it gives the one a week later, not the one just begun.
    EXPECT_EQ(GetNextEventStartTime(DateTime::Utc(2024, 1, 4, 12, 0, 30), windows), DateTime::Utc(2024, 1, 11, 12));
    EXPECT_EQ(GetPreviousEventEndTime(friday, windows), DateTime::Utc(2023, 12, 31, 12));

    // This Thursday lies in ISO week 53, inside the window. The list is indexed by week number, so
    // it needs 54 entries to reach week 53; a shorter one means not available rather than a
    // failure.
    const DateTime inWeek53 = DateTime::Utc(2026, 12, 31, 13);
    EXPECT_TRUE(IsEventAvailable(inWeek53, std::vector(54, 1), windows));
    EXPECT_FALSE(IsEventAvailable(inWeek53, std::vector(53, 1), windows));
}

TEST_F(UtilTest, DaysAreCountedEvenIfTheFirstLaunchWasStoredDamaged) {
    // Stored before the component exists, so that it meets the damaged text when it starts. It
    // then counts today as day 1; six days on and one simulated end of day make day 8, which is
    // day 1 of week 2.
    Preferences::SetString("DayManager_FirstLaunch_Time", "soon");
    const Ref<DayManager> days = Node::Create("days")->Add<DayManager>();
    EXPECT_EQ(days->TotalDays(), 1);
    Clock::Advance(TimeSpan::FromDays(6));
    days->SimulateEndOfDay();
    EXPECT_EQ(days->CurrentWeek(), 2);
    EXPECT_EQ(days->CurrentDay(), 1);
}

TEST(ClockSetBack, AStampFollowsAClockSetBackAndStandsAgainOnceTheClockIsRight) {
    // A popup shown on a Monday at ten, each start's clock, and the stamp that each start reads.
    const DateTime shown = DateTime::Utc(2025, 6, 16, 10);
    struct Case {
        const char* What;
        std::vector<std::pair<DateTime, DateTime>> Starts;
    };
    // In the first case the clock reads Sunday 10:00, so the stamp drops to that; at Monday 10:20
    // it returns to Monday 10:00. Five hours spent on the earlier clock still allow the return,
    // but a full day there makes the lowered stamp final, as the last two cases show.
    const Case cases[] = {
        {"back a day, then right", {{shown.AddDays(-1), shown.AddDays(-1)}, {shown.AddMinutes(20), shown}}},
        {"back a week, and on there, then right",
         {{shown.AddDays(-7), shown.AddDays(-7)},
          {shown.AddDays(-7).AddHours(5), shown.AddDays(-7)},
          {shown.AddMinutes(20), shown}}},
        {"a clock that ran a year ahead, put right",
         {{shown.AddDays(-365), shown.AddDays(-365)},
          {shown.AddDays(-364), shown.AddDays(-365)},
          {shown.AddMinutes(20), shown.AddDays(-365)}}},
        {"back two days, and on there for a day, then right",
         {{shown.AddDays(-2), shown.AddDays(-2)},
          {shown.AddDays(-1), shown.AddDays(-2)},
          {shown.AddMinutes(20), shown.AddDays(-2)}}},
    };
    for (const Case& test : cases) {
        DateTime stamp = shown;
        // Carried from start to start together with the stamp, so the starts of a case must run in
        // order.
        std::optional<StampAheadOfTheClock> ahead;
        for (const auto& [now, reads] : test.Starts) {
            ClockSetBack::Follow(stamp, ahead, now);
            EXPECT_EQ(stamp, reads) << test.What << ", at " << now;
        }
        // Nothing may stay remembered at the end, whether the old stamp was restored or given up.
        EXPECT_FALSE(ahead) << test.What;
    }
}

} // namespace
} // namespace pitfold
