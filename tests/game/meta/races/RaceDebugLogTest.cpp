/*
 * Runs the same checks on the debug overlays of two races, taking each race from a table row that
 * hides the overlay's type behind function pointers. The fixture sets a development build and a
 * fixed clock before each test, and afterwards destroys the overlays that exist and puts the build
 * back. Lines reach an overlay either by a direct call or through the engine's log, and the tests
 * compare its whole text.
 */
#include <gmock/gmock.h>

#include "core/Environment.h"
#include "core/time/Clock.h"
#include "game/meta/races/classicrace/UIClassicRaceDebugTools.h"
#include "game/meta/races/solorace/UIRaceSoloDebugTools.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

/// One race's overlay, reached without naming its type.
struct RaceLog {
    const char* Name;
    const char* Tag;
    const char* OtherTag;
    const char* TemplateKey;
    Ref<EventDebugLog> (*GetOrCreate)();
    Ref<EventDebugLog> (*Instance)();
};

template <class T>
RaceLog Of(const char* name, const char* tag, const char* otherTag) {
    // The lambdas capture nothing, which is what lets them convert to the plain function pointers
    // of RaceLog.
    return {name, tag, otherTag, T::TemplateKey, [] { return Ref<EventDebugLog>(T::GetOrCreate()); },
            [] { return Ref<EventDebugLog>(T::Instance()); }};
}

const RaceLog RaceLogs[] = {
    Of<UIClassicRaceDebug>("ClassicRace", "[Classic Race] ", "[Race Solo] "),
    Of<UIRaceSoloDebug>("RaceSolo", "[Race Solo] ", "[Classic Race] "),
};

class RaceDebugLogTest : public EngineTest, public testing::WithParamInterface<RaceLog> {
protected:
    RaceDebugLogTest() {
        Environment::Current().Build = BuildEnvironment::Development;
        // The expected "[23:59:58]" stamps come from this time.
        Clock::Set(DateTime::Utc(2026, 3, 6, 23, 59, 58));
    }
    ~RaceDebugLogTest() override {
        // Looks at each race, not only the one under test, so that no overlay stays for the next
        // test. The build is put back only after the frame that follows the Destroy calls.
        for (const RaceLog& race : RaceLogs)
            if (const Ref<EventDebugLog> log = race.Instance()) log->GetNode()->Destroy();
        RunFrames();
        Environment::Current().Build = _build;
    }

private:
    // Initialised before the constructor's body runs, so it holds the build from before the switch
    // to Development.
    BuildEnvironment _build = Environment::Current().Build;
};

TEST_P(RaceDebugLogTest, TakesOnlyItsRacesLinesWithoutTheTagColouredBySeverity) {
    const RaceLog& race = GetParam();
    const Ref<EventDebugLog> log = race.GetOrCreate();
    ASSERT_TRUE(log);
    struct Case {
        LogSeverity Severity;
        std::string Line;
        std::string Expected;
    };
    const std::string tag = race.Tag;
    const Case cases[] = {
        {LogSeverity::Info, tag + "Joined.", "\n[23:59:58] Joined."},
        {LogSeverity::Warning, tag + "Late.", "\n<color=#FFFF00>[23:59:58] Late.</color>"},
        {LogSeverity::Error, tag + "Broken.", "\n<color=#FF0000>[23:59:58] Broken.</color>"},
        {LogSeverity::Error, std::string(race.OtherTag) + "The other race.", ""},
        {LogSeverity::Info, "Untagged.", ""},
        {LogSeverity::Info, "Mid-line " + tag + "is not a tag.", ""},
        // The tag with its space: a line that only starts like it belongs to no race.
        {LogSeverity::Info, tag.substr(0, tag.size() - 1) + "Squashed.", ""},
    };
    for (const Case& c : cases) {
        // Leaves at most this case's line in the text, so an empty expectation means that the line
        // was refused.
        log->Clear();
        log->OnLogMessageReceived(c.Severity, c.Line);
        EXPECT_EQ(log->Text(), c.Expected) << c.Line;
    }
}

TEST_P(RaceDebugLogTest, HearsTheEnginesLogAndTogglesFromItsOwnOpening) {
    const RaceLog& race = GetParam();
    const Ref<EventDebugLog> log = race.GetOrCreate();
    ASSERT_TRUE(log);
    EXPECT_EQ(race.GetOrCreate(), log) << "one overlay, kept";
    // Goes through the engine's log rather than straight to the overlay, so this also covers the
    // overlay's listening to it.
    Log::Warning("{}Heard.", race.Tag);
    Log::Warning("{}Not ours.", race.OtherTag);
    TakeWarnings();
    RunFrames();
    EXPECT_EQ(log->Text(), "\n<color=#FFFF00>[23:59:58] Heard.</color>");
    for (const RaceLog& other : RaceLogs)
        if (std::string_view(other.Name) != race.Name) EXPECT_FALSE(other.Instance()) << other.Name;

    // Only the flip is checked, so the test holds whether an overlay starts shown or hidden.
    const bool shown = log->IsShown();
    log->ToggleVisibility();
    EXPECT_NE(log->IsShown(), shown);
}

TEST_P(RaceDebugLogTest, OtherBuildsKeepNone) {
    const RaceLog& race = GetParam();
    Environment::Current().Build = BuildEnvironment::Production;
    EXPECT_FALSE(race.GetOrCreate());
    // A copy that a scene holds removes itself.
    Prefab<>(std::string(race.TemplateKey)).Instantiate();
    RunFrames();
    EXPECT_FALSE(race.Instance());
}

// GoogleTest needs these names to be unique and made of letters, digits or underscores, so a row's
// Name cannot hold a space as its tag does.
INSTANTIATE_TEST_SUITE_P(Races, RaceDebugLogTest, testing::ValuesIn(RaceLogs),
                         [](const testing::TestParamInfo<RaceLog>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace pitfold
