/*
 * Checks the debug overlays of the solo and the flash event: which lines of the log each one
 * takes, how it stamps and colours them, how much of a long log its label shows, and that a
 * production build gets none. The fixture sets a development build and a fixed clock before each
 * test, so the expected text can hold the literal time 09:05:07. A line logged elsewhere is looked
 * for in the overlay only after frames have run.
 */
#include <gmock/gmock.h>

#include <thread>

#include "core/Environment.h"
#include "core/time/Clock.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/events/flashevent/UIFlashEventDebugTools.h"
#include "game/meta/events/soloevent/UISoloEventDebugTools.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

class EventDebugLogTest : public EngineTest {
protected:
    EventDebugLogTest() {
        Environment::Current().Build = BuildEnvironment::Development;
        Clock::Set(DateTime::Utc(2026, 3, 2, 9, 5, 7));
    }
    ~EventDebugLogTest() override {
        // A test may have made either overlay, both or neither, so a null one is skipped.
        for (const Ref<EventDebugLog> log : {Ref<EventDebugLog>(UISoloEventDebug::Instance()),
                                             Ref<EventDebugLog>(UIFlashEventDebug::Instance())})
            if (log) log->GetNode()->Destroy();
        RunFrames();
        Environment::Current().Build = _build;
    }

private:
    // Members are initialised before the constructor's body runs, so this holds the build from
    // before the fixture changed it.
    BuildEnvironment _build = Environment::Current().Build;
};

TEST_F(EventDebugLogTest, TakesOnlyItsEventsLinesWithTheirTimeAndColourFromAnyThread) {
    const Ref<UISoloEventDebug> log = UISoloEventDebug::GetOrCreate();
    ASSERT_TRUE(log);
    EXPECT_EQ(UISoloEventDebug::GetOrCreate(), log) << "one overlay, kept";
    Log::Info("[Solo Event] Joined.");
    Log::Warning("[Solo Event] Late.");
    Log::Error("[Flash Event] Not ours.");
    Log::Info("Nor this.");
    // The join makes sure that the worker's line is logged before the frames below run.
    std::thread([] { Log::Error("[Solo Event] From a worker."); }).join();
    TakeErrors();
    TakeWarnings();
    RunFrames();
    // The overlay puts the time in place of the event's tag and starts each entry with a line
    // break. Info stays plain, a warning turns yellow and an error red.
    EXPECT_EQ(log->Text(), "\n[09:05:07] Joined.\n<color=#FFFF00>[09:05:07] Late.</color>"
                           "\n<color=#FF0000>[09:05:07] From a worker.</color>");
    EXPECT_FALSE(UIFlashEventDebug::Instance()) << "the other event's overlay is made only when asked for";

    const bool shown = log->IsShown();
    log->ToggleVisibility();
    EXPECT_NE(log->IsShown(), shown);
    log->Clear();
    EXPECT_EQ(log->Text(), "");
}

TEST_F(EventDebugLogTest, ShowsTheEndOfALongLog) {
    const Ref<UIFlashEventDebug> log = UIFlashEventDebug::GetOrCreate();
    ASSERT_TRUE(log);
    for (int line = 1; line <= 40; ++line)
        log->Log(fmt::format("line {}", line));
    const std::string shown = log->GetNode()->Find("visuals/label")->Get<TextLabel>()->GetText();
    EXPECT_TRUE(shown.starts_with("[09:05:07] line 13\n")) << shown.substr(0, 40);
    EXPECT_TRUE(shown.ends_with("line 40"));
    EXPECT_THAT(log->Text(), testing::StartsWith("\n[09:05:07] line 1\n")) << "the log itself keeps every line";
}

TEST_F(EventDebugLogTest, OtherBuildsKeepNone) {
    Environment::Current().Build = BuildEnvironment::Production;
    EXPECT_FALSE(UISoloEventDebug::GetOrCreate());
    EXPECT_FALSE(UIFlashEventDebug::GetOrCreate());
    // A copy that the scene holds removes itself.
    Prefab<>(std::string(UISoloEventDebug::TemplateKey)).Instantiate();
    RunFrames();
    EXPECT_FALSE(UISoloEventDebug::Instance());
}

} // namespace
} // namespace pitfold
