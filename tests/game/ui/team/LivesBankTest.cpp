#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "engine/ui/UiParticles.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/team/UITeamPendingLives.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

bool IsUnder(Ref<Node> node, const Ref<Node>& ancestor) {
    for (; node; node = node->Parent())
        if (node == ancestor) return true;
    return false;
}

/// The game with its home screen, in this process, and two lives that a team mate gave in the bank.
class LivesBankTest : public testing::Test {
protected:
    LivesBankTest() {
        _driver.emplace(HostOptions{.DataFolder = _folder.Path()});
        for (const char* command : {"skip 3", "until home", "wait 5"})
            EXPECT_TRUE(Execute(command)["ok"].AsBool()) << command;
        PfdSaveGame::Get<PlayFabTeamState>().PendingTeamHelp = {"mate", "mate"};
        PfdSaveGame::Get<PlayerState>().SetLives(1);
        Bank()->Open();
        Execute("wait 1");
    }

    Json Execute(const std::string& command) { return _driver->Execute(command); }
    static Ref<UITeamPendingLives> Bank() { return UIManager::Instance()->TeamPendingLives; }

    /// The hearts that the bank plays now.
    static std::vector<Ref<UiParticles>> PlayingHearts() {
        std::vector<Ref<UiParticles>> playing;
        for (const Ref<UiParticles>& effect : Bank()->GetAllInChildren<UiParticles>())
            if (effect->IsPlaying()) playing.push_back(effect);
        return playing;
    }

private:
    TempFolder _folder;
    std::optional<Driver> _driver;
};

TEST_F(LivesBankTest, ATakenLifeSendsUpHeartsFromItsRowThatComeBackForTheNext) {
    const std::vector<Ref<UITeamPendingLivesEntry>> entries = Bank()->GetAllInChildren<UITeamPendingLivesEntry>();
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_TRUE(entries[0]->ParticleSpawnPosition());
    const Vec3 from = entries[0]->ParticleSpawnPosition()->Position();
    EXPECT_THAT(PlayingHearts(), testing::IsEmpty());

    // As its row's button does.
    entries[0]->_AcceptLife();
    const std::vector<Ref<UiParticles>> hearts = PlayingHearts();
    ASSERT_EQ(hearts.size(), 1u);
    EXPECT_LT(glm::distance(hearts[0]->GetNode()->Position(), from), 0.5f) << "where the row's heart was";
    EXPECT_FALSE(IsUnder(hearts[0]->GetNode(), entries[0]->GetNode())) << "it outlives the row that shrinks away";
    EXPECT_EQ(PfdSaveGame::Get<PlayerState>().Lives(), 2);

    Execute("wait 2");
    EXPECT_THAT(PlayingHearts(), testing::IsEmpty()) << "the hearts have risen and gone";
    EXPECT_FALSE(hearts[0]->IsActive()) << "back in the pool";
    ASSERT_TRUE(Execute("tap gift")["ok"].AsBool());
    EXPECT_THAT(PlayingHearts(), testing::ElementsAre(hearts[0])) << "the same effect, played again";
}

} // namespace
} // namespace pitfold
