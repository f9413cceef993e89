/*
 * Checks that subscriptions and timed calls tied to WhileEnabled() live exactly as long as a
 * component is enabled. Listener sets them up anew in OnEnable and records what reaches it, the
 * global scoreChanged event is raised from outside, and Take empties the record between steps.
 */
#include "engine/scene/Component.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

Event<int> scoreChanged;

/// Listens, ticks and waits only while it is enabled, and never says when to stop.
class Listener : public Component {
public:
    std::vector<std::string> Heard;

private:
    void OnEnable() override {
        scoreChanged.Subscribe(WhileEnabled(), this, &Listener::OnScore);
        CallRepeating(WhileEnabled(), 1, 1, [this] { Heard.push_back("tick"); });
        CallAfter(WhileEnabled(), 0.5, [this] { Heard.push_back("half a second"); });
    }
    void OnScore(int score) { Heard.push_back(fmt::format("score {}", score)); }
};

class WhileEnabledTest : public EngineTest {
protected:
    WhileEnabledTest() : _node(Node::Create("listener")), listener(_node->Add<Listener>()) {}
    std::vector<std::string> Take() { return std::exchange(listener->Heard, {}); }

    // Must stay declared before `listener`, which the constructor makes from it.
    Ref<Node> _node;
    Ref<Listener> listener;
};

TEST_F(WhileEnabledTest, WhatBelongsToTheSpanEndsAtDisableAndComesBackAtEnable) {
    // Already includes the listener's own subscription, so one less is expected whenever it is
    // off.
    const int subscriptions = EventBase::LiveCount();
    // Long enough for the half second and the first tick at 1, too short for the second tick at 2.
    RunSeconds(1.1);
    scoreChanged.Raise(1);
    EXPECT_THAT(Take(), ElementsAre("half a second", "tick", "score 1"));

    const std::pair<const char*, std::function<void(bool)>> switches[] = {
        {"the component", [this](bool on) { listener->SetEnabled(on); }},
        {"its node", [this](bool on) { _node->SetActive(on); }},
    };
    for (const auto& [what, switchTo] : switches) {
        switchTo(false);
        EXPECT_EQ(EventBase::LiveCount(), subscriptions - 1) << what;
        RunSeconds(3);
        scoreChanged.Raise(2);
        EXPECT_THAT(Take(), IsEmpty()) << what;

        switchTo(true);
        // Switching on what is already on must not run the set-up again, or each entry would come
        // twice.
        switchTo(true);
        RunSeconds(1.1);
        scoreChanged.Raise(3);
        EXPECT_THAT(Take(), ElementsAre("half a second", "tick", "score 3")) << what << ": once each, not twice";
    }

    _node->Destroy();
    RunFrames();
    scoreChanged.Raise(4);
    EXPECT_EQ(EventBase::LiveCount(), subscriptions - 1);
}

TEST_F(WhileEnabledTest, OutsideTheSpanItOwnsNothing) {
    listener->SetEnabled(false);
    int calls = 0;
    scoreChanged.Subscribe(listener->WhileEnabled(), [&] { ++calls; });
    // Even a delay of 0 does not run, since the span is closed when the call is made.
    CallAfter(listener->WhileEnabled(), 0, [&] { ++calls; });
    RunFrames(2);
    scoreChanged.Raise(1);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace pitfold
