#include "game/meta/races/MetaEventManagersInitializer.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

class MetaEventManagersInitializerTest : public EngineTest {
protected:
    MetaEventManagersInitializerTest() {
        for (const char* slot : MetaEventManagersInitializer::Slots)
            _previous.emplace_back(slot, MetaEventManagersInitializer::SetSlot(slot, {}));
    }
    ~MetaEventManagersInitializerTest() override {
        for (auto& [slot, previous] : _previous) MetaEventManagersInitializer::SetSlot(slot, std::move(previous));
    }

    /// The manager of `slot` appears at the given call, and every call is counted.
    void Fill(const char* slot, int foundAtCall) {
        MetaEventManagersInitializer::SetSlot(slot, [this, slot, foundAtCall] { return ++Calls[slot] >= foundAtCall; });
    }

    int RunScene() {
        const Ref<Node> node = Spawn(R"({"MetaEventManagersInitializer": {}})");
        RunFrames(10);
        return node->Get<MetaEventManagersInitializer>()->FramesWaited();
    }

    std::map<std::string, int> Calls;

private:
    std::vector<std::pair<const char*, MetaEventManagersInitializer::TryInitialize>> _previous;
};

TEST_F(MetaEventManagersInitializerTest, AsksEachManagerOnceAndLooksForLateOnesEveryFrame) {
    Fill("ClassicRace", 1);
    Fill("SoloEvent", 1);
    Fill("RaceSolo", 4);
    Fill("FlashEvent", 2);

    // A manager found on the first frame is not asked again; one that appears late is asked until it is found.
    EXPECT_EQ(RunScene(), 3);
    EXPECT_EQ(Calls, (std::map<std::string, int>{{"ClassicRace", 1}, {"SoloEvent", 1}, {"RaceSolo", 4}, {"FlashEvent", 2}}));
}

TEST_F(MetaEventManagersInitializerTest, PassesOverSlotsThatNoFeatureFills) {
    Fill("RaceSolo", 1);
    EXPECT_EQ(RunScene(), 0);
    EXPECT_EQ(Calls, (std::map<std::string, int>{{"RaceSolo", 1}}));
}

} // namespace
} // namespace pitfold
