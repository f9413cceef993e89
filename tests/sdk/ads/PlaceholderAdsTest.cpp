/*
 * Drives the placeholder ad providers and the load prompts through the pages they put into the
 * scene, pressing a button by calling its click handler. The provider tests write four events into
 * one shared log and compare it whole, so an extra, missing or misplaced event fails them. Frames
 * run between an action and the check of its page, since pages and prompts come and go with the
 * frames.
 */
#include <gmock/gmock.h>

#include "engine/scene/Node.h"
#include "engine/ui/text/TextLabel.h"
#include "sdk/ads/placeholder/DummyAds.h"
#include "sdk/ads/placeholder/LoadAdPrompt.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PlaceholderAdsTest : public EngineTest {
protected:
    /// Every event of the provider, in order, as "event placement".
    template <class Provider>
    void Record(Provider& provider) {
        const auto add = [this](const char* name) {
            return [this, name](const AdInfoRef& info) {
                // Loading names only a unit, so its info has no placement and is logged as "loaded
                // -".
                events.push_back(std::string(name) + " " + info->PlacementName().value_or("-"));
            };
        };
        provider.AdLoaded.Subscribe(&owner, add("loaded"));
        provider.AdShown.Subscribe(&owner, add("shown"));
        provider.AdShowFailed.Subscribe(&owner, add("failed"));
        provider.AdHidden.Subscribe(&owner, add("hidden"));
    }

    template <class Page>
    static Ref<Page> ThePage() {
        const std::vector<Ref<Page>> pages = Node::FindAll<Page>();
        // With no page in the scene the reference is empty, so a test asserts on it before calling
        // a handler.
        return pages.empty() ? Ref<Page>() : pages.front();
    }

    // The handlers capture the fixture; each provider is a local of a test body and so ends before
    // this owner and the log.
    Object owner;
    std::vector<std::string> events;
};

TEST_F(PlaceholderAdsTest, AnInterstitialLoadsOnceAndItsFailButtonEndsTheShowAfterItWasShown) {
    DummyInterstitialAdProvider provider;
    Record(provider);
    EXPECT_TRUE(Await(provider.LoadAdAsync("unit")));
    // The second load also answers true, yet the log below still holds a single "loaded".
    EXPECT_TRUE(Await(provider.LoadAdAsync("unit"))) << "a loaded ad is kept";
    EXPECT_THAT(events, ElementsAre("loaded -"));

    provider.ShowAd("unit", "on_win");
    RunFrames(2);
    const Ref<DummyInterstitialAd> page = ThePage<DummyInterstitialAd>();
    ASSERT_TRUE(page);
    page->OnFailToShowClicked();
    RunFrames(2);
    // This reference turns false although the test still holds it: it follows the page and does
    // not keep it alive.
    EXPECT_FALSE(page) << "the page has gone";
    // The first show used up the ad and nothing was loaded since, so this one fails without a
    // "shown" before it, and under its own placement.
    provider.ShowAd("unit", "on_exit");
    EXPECT_THAT(events, ElementsAre("loaded -", "shown on_win", "failed on_win", "failed on_exit"));
}

TEST_F(PlaceholderAdsTest, ARewardedAdGrantsWhatTheTesterTypedAndThenCloses) {
    DummyRewardedAdProvider provider;
    Record(provider);
    std::vector<std::string> rewards;
    provider.AdRewardEarned.Subscribe(&owner, [&](const AdInfoRef&, const AdRewardRef& reward) {
        rewards.push_back(fmt::format("{} {} {}", reward->Name(), reward->Amount(), *reward->AdPlacementName()));
    });
    Await(provider.LoadAdAsync("unit"));
    provider.ShowAd("unit", "shop");
    RunFrames(2);
    const Ref<DummyRewardedAd> page = ThePage<DummyRewardedAd>();
    ASSERT_TRUE(page);
    page->OnGrantRewardClicked();
    RunFrames(2);
    EXPECT_THAT(events, ElementsAre("loaded -", "shown shop", "hidden shop"));
    // Nothing was typed, so the name is empty and the amount 0; the leading space is what the
    // format leaves after the empty name.
    EXPECT_THAT(rewards, ElementsAre(" 0 shop")) << "empty fields still give a reward";
    EXPECT_FALSE(page);
}

TEST_F(PlaceholderAdsTest, PromptsAnswerByTheirButtonsAndTheContainerGoesWithTheLast) {
    const Task<bool> skipped = LoadAdPromptContainer::Show("a", "Interstitial", 30);
    const Task<bool> cancelled = LoadAdPromptContainer::Show("b", "Rewarded", 30);
    RunFrames(2);
    const std::vector<Ref<AdLoadPrompt>> prompts = Node::FindAll<AdLoadPrompt>();
    ASSERT_EQ(prompts.size(), 2u);
    // Prompts are told apart by their unit label, so the order in which they are found does not
    // matter.
    for (const Ref<AdLoadPrompt>& prompt : prompts) {
        const std::string unit = prompt->GetNode()->Find("ad-unit-id-label")->Get<TextLabel>()->GetText();
        if (unit == "a") prompt->OnSkipClicked();
        if (unit == "b") prompt->OnCancelClicked();
        // For "b" this is a skip after a cancel; if it counted, the false expected below would
        // become true.
        prompt->OnSkipClicked();
    }
    RunFrames(2);
    EXPECT_TRUE(skipped.Result());
    EXPECT_FALSE(cancelled.Result()) << "a later press changes nothing";
    EXPECT_THAT(Node::FindAll<LoadAdPromptContainer>(), IsEmpty());

    const Task<bool> instant = LoadAdPromptContainer::Show("c", "Banner", 0);
    RunFrames(2);
    EXPECT_TRUE(instant.IsDone() && instant.Result()) << "a load time of zero succeeds on the first tick";
}

} // namespace
} // namespace pitfold
