#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/save/states/PlayFabTeamState.h"
#include "game/save/states/PlayerState.h"
#include "support/BackendTest.h"

namespace pitfold {
namespace {

class PlayfabTeamModuleTest : public BackendTest {
protected:
    PlayfabTeamModuleTest() { PfdSaveGame::Get<PlayerState>().SetLevel(30); }

    static PlayfabTeamModule& Teams() { return *Manager().TeamModule; }
    static PlayFabTeamState& Saved() { return PfdSaveGame::Get<PlayFabTeamState>(); }
};

TEST_F(PlayfabTeamModuleTest, FoundsATeamAndLoadsItsMembersInBatchesOfProfiles) {
    // What a state sync would have told the services.
    bool told = false;
    PlayfabManager::CallServer("UpdateDisplayName", Json::Object({{"newName", "Tess"}}),
                               [&](const ExecuteFunctionResult&) { told = true; }, {});
    ASSERT_TRUE(RunUntil([&] { return told; }, 10));
    int joined = 0;
    Teams().PlayerJoinedTeam.Subscribe(Forever, [&] { ++joined; });
    Teams().CreateTeam("Ducks", "Quack", "b_00004", false, 0);
    ASSERT_TRUE(RunUntil([] { return Teams().TeamId.has_value(); }, 10));
    const std::string team = *Teams().TeamId;
    EXPECT_EQ(Saved().TeamID, team);
    EXPECT_EQ(Saved().TeamName, "Ducks");
    EXPECT_EQ(Teams().TeamRole, GroupRole::Admin);
    EXPECT_EQ(joined, 1);

    // 31 members come in a batch of 25 and one of 6, and the list ends once, after both.
    services.Operate().AddTeamMembers(team, 30);
    int completed = 0;
    Teams().LoadTeamMemberList(team, [&] { ++completed; });
    ASSERT_TRUE(RunUntil([&] { return completed > 0; }, 10));
    RunSeconds(1);
    EXPECT_EQ(completed, 1);
    const std::vector<std::string>& members = Teams().TeamMemberInfos[team];
    ASSERT_EQ(members.size(), 31u);
    ASSERT_TRUE(Manager().CacheModule->GetProfileData(PlayerId()));
    EXPECT_TRUE(Manager().CacheModule->GetProfileData(PlayerId())->IsGroupAdmin);
    ASSERT_TRUE(Manager().CacheModule->GetProfileData(members.back()));
    EXPECT_FALSE(Manager().CacheModule->GetProfileData(members.back())->IsGroupAdmin);
    EXPECT_FALSE(Manager().CacheModule->GetDisplayName(members.back()).empty());

    // A new run finds the same team, and the preload ends even when its member list is long.
    Teams().CleanTeamCache();
    int preloaded = 0;
    Teams().Preload([&] { ++preloaded; });
    ASSERT_TRUE(RunUntil([&] { return preloaded == 2; }, 10));
    EXPECT_EQ(Teams().GetPreloadedPlayerTeam()->memberCount, 31);
}

TEST_F(PlayfabTeamModuleTest, BanksCrossingDownloadsOnceAndKeepsTheOldestFifteen) {
    Saved().PendingTeamHelp.assign(13, "early");
    Answer("EntryPoint", 200, R"(["a", "b", "c", "d"])", "ClaimPendingLives");
    int done = 0;
    Teams().DownloadLifeGift([&] { ++done; });
    Teams().DownloadLifeGift([&] { ++done; });
    ASSERT_TRUE(RunUntil([&] { return done == 2; }, 10));
    RunSeconds(0.5);

    EXPECT_EQ(Saved().TotalClaimedLives, 4) << "the second answer holds the same gifts";
    ASSERT_EQ(Saved().PendingTeamHelp.size(), 15u);
    EXPECT_EQ(Saved().PendingTeamHelp[13], "a");
    EXPECT_EQ(Saved().PendingTeamHelp[14], "b");
}

} // namespace
} // namespace pitfold
