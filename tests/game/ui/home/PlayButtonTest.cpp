#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "engine/ui/UiParticles.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/start/UIPlayHomeButton.h"
#include "game/ui/screens/UIManager.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

TEST(PlayButtonTest, SparklesOverTheButtonForAsLongAsCollectedItemsCountTwice) {
    const TempFolder folder;
    Driver driver(HostOptions{.DataFolder = folder.Path()});
    for (const char* command : {"skip 3", "until home", "wait 2"})
        ASSERT_TRUE(driver.Execute(command)["ok"].AsBool()) << command;
    const Ref<Node> play = UIManager::Instance()->Home->PlayButton()->GetNode();
    const Ref<Node> icon = play->Find("x2Icon");
    const Ref<Node> sparkles = play->Find("x2Fx");
    ASSERT_TRUE(icon && sparkles);
    EXPECT_FALSE(icon->IsActiveSelf());
    EXPECT_FALSE(sparkles->IsActiveSelf());

    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    player.SpecialItemX2Timer = IPlayfabManager::GetSecuredDateTime() + TimeSpan::FromMinutes(10);
    driver.Execute("wait 1.5");
    EXPECT_TRUE(icon->IsActive());
    ASSERT_TRUE(sparkles->IsActive());
    EXPECT_TRUE(sparkles->Get<UiParticles>()->IsPlaying());

    // Run out: both go at the next second.
    player.SpecialItemX2Timer = IPlayfabManager::GetSecuredDateTime() - TimeSpan::FromSeconds(1);
    driver.Execute("wait 1.5");
    EXPECT_FALSE(icon->IsActiveSelf());
    EXPECT_FALSE(sparkles->IsActiveSelf());
}

} // namespace
} // namespace pitfold
