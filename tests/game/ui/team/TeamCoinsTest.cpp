#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/text/TextLabel.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/team/UITeam.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

/// The game at home, at the level of teams, with the chat face of the teams page up.
class TeamCoinsTest : public testing::Test {
protected:
    TeamCoinsTest() {
        _driver.emplace(HostOptions{.DataFolder = _folder.Path()});
        for (const char* command : {"skip 20", "until home", "wait 5"})
            EXPECT_TRUE(_driver->Execute(command)["ok"].AsBool()) << command;
        for (Ref<Node> node = Emitter()->GetNode(); node; node = node->Parent())
            node->SetActive(true);
        _driver->Execute("wait 0.5");
        Emitter()->ParticleArrived.Subscribe(&_watch, [this] { ++arrivals; });
    }

    static Ref<UITeam> Page() { return UIManager::Instance()->Teams; }
    static Ref<UiParticles> Emitter() { return Page()->CoinRewardParticle(); }
    void Wait(double seconds) { _driver->Execute(fmt::format("wait {}", seconds)); }
    /// What the page's coin counter shows.
    static std::string Counter() {
        return Emitter()->GetNode()->Parent()->Find("coinBank/pill/label")->Get<TextLabel>()->GetText();
    }
    /// A gift of a life, as the team module pays it and the gift button asks for the coins to fly.
    static void Give(Vec2 from) {
        PfdSaveGame::Get<PlayerState>().AddCoins(5);
        Page()->ShowCoinsParticle(from);
    }

    int arrivals = 0;

private:
    TempFolder _folder;
    std::optional<Driver> _driver;
    Object _watch;
};

TEST_F(TeamCoinsTest, AGiftsCoinsFlyFromItsButtonAndLandInTheCounterOnce) {
    const int coins = PfdSaveGame::Get<PlayerState>().Coins();
    const Vec2 button = Vec2(Emitter()->GetNode()->Position()) + Vec2(-120, -400);
    Give(button);
    EXPECT_TRUE(Emitter()->IsPlaying());
    EXPECT_LT(glm::distance(Vec2(Emitter()->GetNode()->Position()), button), 0.5f) << "from the gift's button";
    EXPECT_EQ(Counter(), std::to_string(coins)) << "the coins count once they land";

    Wait(3);
    EXPECT_EQ(arrivals, 5) << "one coin a burst";
    EXPECT_FALSE(Emitter()->IsPlaying());
    EXPECT_EQ(UIHome::PendingCoins, 0);
    EXPECT_EQ(Counter(), std::to_string(coins + 5));
}

TEST_F(TeamCoinsTest, ASecondGiftDuringTheFlightCountsBothAndLeavesNothingPending) {
    const int coins = PfdSaveGame::Get<PlayerState>().Coins();
    const Vec2 button = Vec2(Emitter()->GetNode()->Position());
    Give(button);
    Wait(0.3);
    Give(button + Vec2(0, 200));
    Wait(3);
    EXPECT_EQ(UIHome::PendingCoins, 0);
    EXPECT_EQ(Counter(), std::to_string(coins + 10));

    // Coins still in the air when the page goes away are counted all the same.
    Give(button);
    Page()->GetNode()->SetActive(false);
    Wait(1);
    EXPECT_EQ(UIHome::PendingCoins, 0);
}

} // namespace
} // namespace pitfold
