/*
 * Drives the local ad network through its callbacks and notes what it says as short strings, so
 * that both outcome and order can be compared. A helper in the fixture subscribes, loads one
 * interstitial and lets engine time run. One test goes through the behaviours the settings can ask
 * for; the other follows an ad from a refused show through loading, display and closing. Both read
 * the static settings.
 */
#include <gmock/gmock.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Node.h"
#include "platform/ads/HouseAdCard.h"
#include "platform/ads/LocalAdNetwork.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class LocalAdNetworkTest : public EngineTest {
protected:
    // The settings are static and would carry over into the next test. The destructor resets them
    // even when a failed assertion has left the test body early.
    ~LocalAdNetworkTest() override { LocalAdNetwork::Settings = {}; }

    /// What the network said about loads of "unit" in `seconds`.
    std::vector<std::string> LoadFor(double seconds) {
        std::vector<std::string> said;
        // Declared after `said` and so destroyed before it: the handlers write into `said` by
        // reference and must not outlive this call.
        const Object listening;
        AdNetworkCallbacks& callbacks = network->Callbacks(AdFormat::Interstitial);
        callbacks.Loaded.Subscribe(&listening, [&] { said.push_back("loaded"); });
        callbacks.LoadFailed.Subscribe(&listening, [&] { said.push_back("failed"); });
        network->Load(AdFormat::Interstitial, "unit");
        RunSeconds(seconds);
        return said;
    }

    Object owner;
    std::shared_ptr<LocalAdNetwork> network = std::make_shared<LocalAdNetwork>();
};

TEST_F(LocalAdNetworkTest, EachLoadEndsOnceOrNeverAsTheSettingsSay) {
    struct Case {
        AdNetworkBehaviour behaviour;
        double seconds;
        std::vector<std::string> said;
    };
    for (const auto& [behaviour, seconds, said] :
         {Case{AdNetworkBehaviour::Answer, 2, {"loaded"}}, Case{AdNetworkBehaviour::Fail, 2, {"failed"}},
          Case{AdNetworkBehaviour::Slow, 2, {}}, Case{AdNetworkBehaviour::Slow, 60, {"loaded"}},
          Case{AdNetworkBehaviour::Silent, 120, {}}}) {
        LocalAdNetwork::Settings.Behaviour = behaviour;
        // A load may still be pending when a case ends, as with Slow after 2 seconds. A new
        // network keeps its late answer out of the next case.
        network = std::make_shared<LocalAdNetwork>();
        EXPECT_EQ(LoadFor(seconds), said) << EnumName(behaviour) << " after " << seconds;
    }
}

TEST_F(LocalAdNetworkTest, AShownCardIsDisplayedThenHiddenWhenClosedAndAnAdNotLoadedFailsToDisplay) {
    std::vector<std::string> said;
    AdNetworkCallbacks& callbacks = network->Callbacks(AdFormat::Interstitial);
    callbacks.Displayed.Subscribe(&owner, [&](const std::string&, const AdNetworkAdInfo& info) {
        said.push_back("displayed " + info.Placement);
    });
    callbacks.Hidden.Subscribe(&owner, [&] { said.push_back("hidden"); });
    callbacks.DisplayFailed.Subscribe(&owner, [&] { said.push_back("display failed"); });

    // Nothing has been loaded yet, so this show must end in DisplayFailed.
    network->Show(AdFormat::Interstitial, "unit", "on_win", "{}");
    RunFrames(2);
    EXPECT_THAT(said, ElementsAre("display failed"));
    LoadFor(2);
    ASSERT_TRUE(network->IsReady(AdFormat::Interstitial, "unit"));
    const Ref<AudioSource> tune =
        Spawn(R"({"AudioSource": {"clip": {"step": 0.25, "voices": [{"notes": "C4 E4"}]}, "loop": true}})")->Get<AudioSource>();
    tune->Play();
    network->Show(AdFormat::Interstitial, "unit", "on_win", "{}");
    // Showing uses the ad up: another show would need another load.
    EXPECT_FALSE(network->IsReady(AdFormat::Interstitial, "unit"));
    RunFrames(2);
    EXPECT_FALSE(tune->IsPlaying()) << "the card has the sound";
    const std::vector<Ref<HouseAdCard>> cards = Node::FindAll<HouseAdCard>();
    ASSERT_EQ(cards.size(), 1u);
    cards[0]->OnCloseButtonClicked();
    RunFrames(2);
    EXPECT_THAT(said, ElementsAre("display failed", "displayed on_win")) << "no close before the countdown";
    // One second past the countdown, so the same click that was ignored above now closes the card.
    RunSeconds(LocalAdNetwork::Settings.CloseAfterSeconds + 1);
    cards[0]->OnCloseButtonClicked();
    RunFrames(2);
    EXPECT_THAT(said, ElementsAre("display failed", "displayed on_win", "hidden"));
    EXPECT_THAT(Node::FindAll<HouseAdCard>(), IsEmpty());
}

} // namespace
} // namespace pitfold
