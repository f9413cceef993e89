/*
 * Checks the update prompt from its saved state up to the popup on screen. The first two suites
 * need no fixture: one pins the text of the state, the other the comparison of two version
 * strings. The fixture spawns the popup, writes the configuration and turns each tracked analytics
 * event into a line of text, so that a test can compare a whole run at once. Building a new
 * controller plays the part of a game start, while the counters live on in the save.
 */
#include "engine/ui/UiInspector.h"
#include "game/config/tunables/DVR.h"
#include "game/updateprompt/UIUpdatePromptPopup.h"
#include "game/updateprompt/UpdatePromptController.h"
#include "game/updateprompt/UpdatePromptState.h"
#include "platform/device/Browser.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;

TEST(UpdatePromptStateText, ReadsOneLabelledFieldALineUnderItsPrefix) {
    UpdatePromptState state;
    state.PromptAcceptance = 1;
    state.SoftPromptCount = 2;
    state.HardPromptCount = 3;
    state.PromptSkip = 4;
    state.PromptLatestVersion = "3.1.0";
    state.PromptLastType = "Hard";
    EXPECT_EQ(state.ContentsToString("  "), "  PromptAcceptance: 1\n  SoftPromptCount: 2\n  HardPromptCount: 3\n"
                                            "  PromptSkip: 4\n  PromptLatestVersion: 3.1.0\n  PromptLastType: Hard");
    EXPECT_EQ(UpdatePromptState().ContentsToString(),
              "PromptAcceptance: 0\nSoftPromptCount: 0\nHardPromptCount: 0\nPromptSkip: 0\nPromptLatestVersion: \n"
              "PromptLastType: ");
}

TEST(UpdatePromptVersions, CompareAsNumbersAndNeverThrow) {
    // Parts compare as numbers, so 3.10.0 is above 3.9.5 because 10 > 9, where text order would
    // say the opposite. A fourth part counts, as in 3.0.0.1. Text that does not read as a version
    // gives false on either side, and so does a part too large for 32 bits. 9.0 gives false too,
    // although 9 > 3.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"3.10.0", "3.9.5", true}, {"3.0.0", "3.0.0", false},
        {"2.9.9", "3.0.0", false}, {"9.0", "3.0.0", false},
        {"", "3.0.0", false},      {"3.0.0.1", "3.0.0", true},
        {"3.0.0", "3.0", false},   {"4.0.0-beta", "3.0.0", false},
        {"3.1.0", "3.x.0", false}, {"99999999999.0.0", "3.0.0", false},
    };
    for (const auto& [configured, installed, isAbove] : cases)
        EXPECT_EQ(UpdatePromptController::IsConfigVersionAboveCurrentVersion(configured, installed), isAbove)
            << configured << " against " << installed;
}

class UpdatePromptTest : public SavedGameTest {
protected:
    UpdatePromptTest() {
        Spawn(R"({"use": "kit/canvas", "children": [{"use": "screens/startup/update_prompt"}]})");
        AnalyticsEventTracker::EventTracked.Subscribe(Forever, [this](const AnalyticsEvent& event) {
            const Json data = event.GetData();
            Events.push_back(fmt::format("{} {} count {} skip {} accept {}", data["prompt_type"].ToText(),
                                         data["prompt_status"].ToText(), data["prompt_count"].ToText(),
                                         data["prompt_skip"].ToText(), data["prompt_acceptance"].ToText()));
        });
    }

    // The recommended version stays at 99.0.0, so the required one decides the kind of prompt:
    // 1.0.0 leaves it soft, 99.0.0 makes it hard.
    static void Configure(bool enabled, const char* required, int intensity) {
        const Json config = Json::Object({{"enabled", enabled},
                                          {"requiredVersion", required},
                                          {"recommendedVersion", "99.0.0"},
                                          {"intensity", intensity}});
        DVR::Document("UPDATE_PROMPT_CONFIG").SetValue(config.Dump());
    }

    /// One character for each of the next six starts: "x" where the prompt shows.
    static std::string NextStarts() {
        std::string shown;
        while (shown.size() < 6) {
            // The raised session count makes this a new start; the controller is new as well, so
            // only saved state carries over.
            Player().SetSessionsCount(Player().SessionsCount() + 1);
            UpdatePromptController controller;
            shown += controller.ShouldShowUpdatePrompt() ? 'x' : '.';
            if (shown.back() == 'x') controller.SetLastSessionToCurrentSession();
            // Holds on both branches: a prompt that showed has just been recorded for this
            // session, and a start that was not due stays so.
            EXPECT_FALSE(controller.ShouldShowUpdatePrompt());
        }
        return shown;
    }

    std::vector<std::string> Events;
};

TEST_F(UpdatePromptTest, ShowsAtEveryStartIfRequiredAndAtIntervalsIfRecommended) {
    Configure(true, "1.0.0", 3);
    // With an intensity of 3 the prompts come three starts apart, here at the second and the
    // fifth.
    EXPECT_EQ(NextStarts(), ".x..x.");
    Configure(true, "99.0.0", 3);
    EXPECT_EQ(NextStarts(), "xxxxxx");
    Configure(false, "99.0.0", 3);
    EXPECT_EQ(NextStarts(), "......");
}

TEST_F(UpdatePromptTest, ReportsASkipAtOnceAndAnAcceptanceAfterTheUpdate) {
    const Ref<UIUpdatePromptPopup> popup = UIUpdatePromptPopup::Instance();
    Configure(true, "1.0.0", 1);
    std::optional<UpdatePromptController> controller(std::in_place);
    const Task<bool> soft = popup->OpenAsync(false);
    // The soft prompt is still open, so a second request is refused at once with false.
    EXPECT_FALSE(popup->OpenAsync(true).Result());
    RunSeconds(1);
    EXPECT_TRUE(UiInspector::FindButton("closeButton"));
    popup->OnCloseButtonClick();
    EXPECT_TRUE(Await(soft));
    RunSeconds(1);

    Configure(true, "99.0.0", 1);
    controller.emplace();
    const Task<bool> hard = popup->OpenAsync(true);
    popup->OnUpdateButtonClick();
    popup->OnUpdateButtonClick();
    RunSeconds(1);
    EXPECT_FALSE(UiInspector::FindButton("closeButton"));
    EXPECT_FALSE(hard.IsDone());
    EXPECT_THAT(Browser::LastUrl(), testing::StartsWith("https://"));

    OpenSave();
    // An older version in the save makes the player look updated since accepting. Two controllers
    // follow, because the acceptance must be reported once, not at each later start.
    PfdSaveGame::Get<UpdatePromptState>().PromptLatestVersion = "0.9.0";
    controller.emplace();
    controller.emplace();
    RunFrames(2);
    // Soft and hard prompts are counted apart, so the hard one opens with count 1 again, while the
    // skip carries over from the soft one. The match is exact, so a second report from the double
    // tap on update would fail here.
    EXPECT_THAT(Events, ElementsAre("Soft open count 1 skip 0 accept 0", "Soft close count 1 skip 1 accept 0",
                                    "Hard open count 1 skip 1 accept 0", "Hard close count 1 skip 1 accept 1"));
}

} // namespace
} // namespace pitfold
