/*
 * Runs the hosted team and chat modules against the services of the BackendTest fixture: founding
 * a team, loading members, banking life gifts, and sending chat messages. Calls answer later, so a
 * test starts one, waits with RunUntil for its effect, and often runs a little longer to catch an
 * unwanted second effect. The chat tests found a team first and wait for the chat to connect.
 * Outages come from services.Intercept, and kills from CutEachWrite or from opening the save
 * again.
 */
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/PlayfabCacheModule.h"
#include "game/backend/hosted/PlayfabChatModule.h"
#include "game/backend/hosted/states/PlayFabChatState.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/meta/seasonpass/SeasonPassEvents.h"
#include "game/save/states/PlayerState.h"
#include "support/BackendTest.h"

namespace pitfold {
namespace {

class PlayfabTeamModuleTest : public BackendTest {
protected:
    PlayfabTeamModuleTest() { PfdSaveGame::Get<PlayerState>().SetLevel(30); }

    static PlayfabTeamModule& Teams() { return *Manager().TeamModule; }

    // Waits for the id because the team is founded asynchronously. On a timeout the expectation
    // fails but the test goes on with an empty id.
    std::string FoundTeam(const char* name) {
        Teams().CreateTeam(name, "", "b_00004", false, 0);
        EXPECT_TRUE(RunUntil([] { return Teams().TeamId.has_value(); }, 10));
        return Teams().TeamId.value_or("");
    }

    /// What another game, one that writes whatever it likes, would put on the chat.
    static int PublishAsAnotherGame(const std::string& channel, const Json& message) {
        // Gives the status and the parsed body. A body that is not JSON becomes an empty Json, so
        // a caller can still look into it.
        const auto post = [](const char* path, const Json& body, const std::string& bearer) {
            HttpRequestMessage request{.Method = "POST", .Url = ServicesOrigin + std::string(path), .Content = body.Dump()};
            request.Headers.Add("Content-Type", "application/json");
            request.Headers.Add("Authorization", "Bearer " + bearer);
            const HttpResponseMessage response = Await(HttpTransport::Send(std::move(request)));
            return std::pair(response.StatusCode, Json::TryParse(response.Content).value_or(Json()));
        };
        // Two credentials are in play: the session ticket buys a chat token, and the publish below
        // must carry that token.
        const std::string token =
            post("/hosted/v1/GetChatToken", Json::Object(), HostedClient::Context().ClientSessionTicket)
                .second["AuthenticationToken"]
                .StringOr();
        // The message travels as a string inside the JSON body, so the services see plain text and
        // its fields are first read by the receiving game.
        return post("/chat/v1/Publish",
                    Json::Object({{"UserId", PlayerId()}, {"Channel", channel}, {"Text", message.Dump()}}), token)
            .first;
    }
    // Looked up at each call, so a check made after the save changes does not rest on an old
    // reference.
    static PlayFabTeamState& Saved() { return PfdSaveGame::Get<PlayFabTeamState>(); }
};

TEST_F(PlayfabTeamModuleTest, FoundsATeamAndLoadsItsMembersInBatchesOfProfiles) {
    // What a state sync would have told the services.
    bool told = false;
    PlayfabManager::CallServer("UpdateDisplayName", Json::Object({{"newName", "Tess"}}),
                               [&](const ExecuteFunctionResult&) { told = true; }, {});
    // The name has to be in before the team is founded and its profiles are read.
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
    Teams().LoadTeamMemberList(Forever, team, [&] { ++completed; });
    ASSERT_TRUE(RunUntil([&] { return completed > 0; }, 10));
    // The wait above ends at the first callback. This second gives a wrong one, say one per batch,
    // time to raise the count to 2.
    RunSeconds(1);
    EXPECT_EQ(completed, 1);
    const std::vector<std::string>& members = Teams().TeamMemberInfos[team];
    // The founder and the 30 added members. It must stop here on failure, since back() on an empty
    // list is undefined.
    ASSERT_EQ(members.size(), 31u);
    ASSERT_TRUE(Manager().CacheModule->GetProfileData(PlayerId()));
    EXPECT_TRUE(Manager().CacheModule->GetProfileData(PlayerId())->IsGroupAdmin);
    ASSERT_TRUE(Manager().CacheModule->GetProfileData(members.back()));
    EXPECT_FALSE(Manager().CacheModule->GetProfileData(members.back())->IsGroupAdmin);
    EXPECT_FALSE(Manager().CacheModule->GetDisplayName(members.back()).empty());

    // A list asked for by a page that goes before the answer is still taken in, but calls nobody back.
    Teams().TeamMemberInfos.erase(team);
    auto page = std::make_unique<Object>();
    Teams().LoadTeamMemberList(page.get(), team, [&] { ++completed; });
    // The owner dies while the request is still out, which is the case under test.
    page.reset();
    ASSERT_TRUE(RunUntil([&] { return Teams().TeamMemberInfos[team].size() == 31; }, 10));
    RunSeconds(1);
    // Still the 1 from the first load: the lambda tied to the dead page never ran.
    EXPECT_EQ(completed, 1);

    // A new run finds the same team, and the preload ends even when its member list is long.
    Teams().CleanTeamCache();
    int preloaded = 0;
    Teams().Preload([&] { ++preloaded; });
    // The preload calls back twice in this run, so the wait is for the second call.
    ASSERT_TRUE(RunUntil([&] { return preloaded == 2; }, 10));
    EXPECT_EQ(Teams().GetPreloadedPlayerTeam()->memberCount, 31);
}

TEST_F(PlayfabTeamModuleTest, BanksCrossingDownloadsOnceAndKeepsTheOldestFifteen) {
    // Two places short of the limit of 15, so the four gifts below fit only in part.
    Saved().PendingTeamHelp.assign(13, "early");
    Answer("EntryPoint", 200, R"(["a", "b", "c", "d"])", "ClaimPendingLives");
    int done = 0;
    Teams().DownloadLifeGift([&] { ++done; });
    // Asked for before the first answer can arrive, so both calls are out together and are
    // answered with the same four gifts.
    Teams().DownloadLifeGift([&] { ++done; });
    ASSERT_TRUE(RunUntil([&] { return done == 2; }, 10));
    RunSeconds(0.5);

    EXPECT_EQ(Saved().TotalClaimedLives, 4) << "the second answer holds the same gifts";
    // 13 + 4 would make 17. The list stops at 15, so "a" and "b" take places 13 and 14 while "c"
    // and "d" are dropped, though the total above counts all four.
    ASSERT_EQ(Saved().PendingTeamHelp.size(), 15u);
    EXPECT_EQ(Saved().PendingTeamHelp[13], "a");
    EXPECT_EQ(Saved().PendingTeamHelp[14], "b");
}

TEST_F(PlayfabTeamModuleTest, AKillDuringTheSaveOfAnAcceptedLifeKeepsTheLifeAndTheSpentGiftTogether) {
    // The three parts are the state to start from, the action whose writes are cut, and the check
    // of what a cut left behind.
    const int writes = CutEachWrite(
        [] {
            Player().SetLives(1);
            PfdSaveGame::SetDirty<PlayerState>();
            Saved().PendingTeamHelp = {"gift"};
            PfdSaveGame::SetDirty<PlayFabTeamState>();
        },
        [] {
            Teams().AcceptLife("gift", true);
            RunSeconds(0.5);
        },
        [](int cut) {
            const bool accepted = Player().Lives() == 2;
            EXPECT_TRUE(accepted || Player().Lives() == 1) << "cut " << cut;
            // Two lives with the gift still pending would let it be accepted twice; one life with
            // no gift would lose it. Both sides must change together at whichever write the cut
            // falls.
            EXPECT_EQ(Saved().PendingTeamHelp.empty(), accepted) << "cut " << cut;
        });
    EXPECT_GE(writes, 3) << "the journal, the player and the team";
}

TEST_F(PlayfabTeamModuleTest, TheChatSkipsAnUnreadableMessageAndConnectsAgainAfterALevelStart) {
    const std::string team = FoundTeam("Chatty");
    const Ref<PlayfabChatModule> chat = PlayfabChatModule::Instance();
    ASSERT_TRUE(chat);
    ASSERT_TRUE(RunUntil([&] { return chat->IsConnected(); }, 10));

    const Json rubbish = Json::Object({{"UniqId", "odd"}, {"AuthorId", PlayerId()}, {"Timestamp", "soon"}});
    // The services accept the message, so it is the game's own reading that has to skip it.
    ASSERT_EQ(PublishAsAnotherGame(team, rubbish), 200);
    chat->SendMessage("hello");
    ASSERT_TRUE(RunUntil([&] { return !chat->ChatData().empty(); }, 10));
    RunSeconds(1);
    // The unreadable message was published before "hello", so a size of 1 shows that it was passed
    // over and did not block what followed.
    ASSERT_EQ(chat->ChatData().size(), 1u);
    EXPECT_EQ(chat->ChatData()[0]->Message, "hello");

    // A level start drops the chat, and the teams page's next opening connects it again.
    chat->Disconnect();
    EXPECT_FALSE(chat->IsConnected());
    chat->SafeConnect();
    EXPECT_TRUE(RunUntil([&] { return chat->IsConnected(); }, 10));
}

TEST_F(PlayfabTeamModuleTest, AMessageTypedWhileTheServicesAreDownGoesOnceTheyAreBack) {
    FoundTeam("Patient");
    const Ref<PlayfabChatModule> chat = PlayfabChatModule::Instance();
    ASSERT_TRUE(RunUntil([&] { return chat->IsConnected(); }, 10));
    const auto count = [&](const char* text) {
        return std::ranges::count_if(chat->ChatData(), [&](const auto& message) { return message->Message == text; });
    };
    chat->SendMessage("first");
    ASSERT_TRUE(RunUntil([&] { return count("first") == 1; }, 10));

    // Throwing stands for a connection that fails, with no HTTP status to read, unlike an answer
    // that refuses the message.
    services.Intercept = [](const HttpRequestMessage&) -> std::optional<HttpResponseMessage> {
        throw HttpTransportError("Connection refused");
    };
    chat->SendMessage("while down");
    RunSeconds(30);
    EXPECT_EQ(count("while down"), 0);
    services.Intercept = {};
    EXPECT_TRUE(RunUntil([&] { return count("while down") == 1; }, 60)) << "it goes once the services are back";
    RunSeconds(2);
    // The repeated tries during the outage must not add up to several copies, and "first", already
    // delivered, must not go again.
    EXPECT_EQ(count("while down"), 1);
    EXPECT_EQ(count("first"), 1);
    TakeWarnings();
    TakeErrors();
}

TEST_F(PlayfabTeamModuleTest, AMessageTypedWhileTheServicesAreDownSurvivesAKillAndGoesOnceAtTheNextStart) {
    FoundTeam("Patient");
    Ref<PlayfabChatModule> chat = PlayfabChatModule::Instance();
    ASSERT_TRUE(RunUntil([&] { return chat->IsConnected(); }, 10));
    // As the game's next save would keep the team.
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("Team"));
    services.Intercept = [](const HttpRequestMessage&) -> std::optional<HttpResponseMessage> {
        throw HttpTransportError("Connection refused");
    };
    chat->SendMessage("before the quit");
    // A life request waits in the same list as typed messages, which makes the 2 counted after the
    // restart.
    chat->SendRequest(nullptr);
    RunSeconds(10);

    // The game is killed with the services still down, and starts again with only what it had written.
    const Ref<Node> manager = chat->GetNode();
    chat->Remove();
    RunSeconds(1);
    ASSERT_FALSE(PlayfabChatModule::Instance());
    // Reads the save from disk again, so the two waiting messages can be there only if they were
    // written when sent.
    OpenSave();
    EXPECT_EQ(PfdSaveGame::Get<PlayFabChatState>().WaitingMessages.size(), 2u);
    manager->Add<PlayfabChatModule>();
    chat = PlayfabChatModule::Instance();
    ASSERT_TRUE(chat);
    // The new start meets the outage too, so its first attempts fail and it has to keep trying.
    RunSeconds(10);
    services.Intercept = {};

    // Nothing opens the teams page: the start sends them by itself once the services answer.
    const auto count = [&](const char* text) {
        return std::ranges::count_if(chat->ChatData(), [&](const auto& message) { return message->Message == text; });
    };
    EXPECT_TRUE(RunUntil([&] { return count("before the quit") == 1 && chat->GetMyLifeRequest(); }, 60));
    RunSeconds(5);
    EXPECT_EQ(count("before the quit"), 1);
    EXPECT_TRUE(PfdSaveGame::Get<PlayFabChatState>().WaitingMessages.empty());
    // Opened once more to show that the emptied list reached the disk; otherwise the next start
    // would send both again.
    OpenSave();
    EXPECT_TRUE(PfdSaveGame::Get<PlayFabChatState>().WaitingMessages.empty()) << "nor at the start after";
    TakeWarnings();
    TakeErrors();
}

TEST_F(PlayfabTeamModuleTest, AMessageThatTheChatTurnsDownShowsAsNotSentAndIsNotSentAgain) {
    FoundTeam("Strict");
    const Ref<PlayfabChatModule> chat = PlayfabChatModule::Instance();
    ASSERT_TRUE(RunUntil([&] { return chat->IsConnected() && chat->IsLoaded(); }, 10));
    // The chat takes texts of at most 500 letters.
    const std::string tooLong(501, 'a');
    chat->SendMessage(tooLong);
    chat->SendMessage("fine");
    const auto find = [&](const std::string& text) -> std::shared_ptr<ChatMessageData> {
        // Gives null both when no message has this text and when the one found is of another type,
        // so callers test it before use.
        for (const auto& message : chat->ChatData())
            if (message->Message == text) return std::dynamic_pointer_cast<ChatMessageData>(message);
        return nullptr;
    };
    // "fine" was sent second, so its arrival shows that a refused message does not hold up the
    // ones behind it.
    ASSERT_TRUE(RunUntil([&] { return find("fine") && find(tooLong); }, 10));
    EXPECT_TRUE(find(tooLong)->NotSent);
    EXPECT_FALSE(find("fine")->NotSent);
    EXPECT_TRUE(PfdSaveGame::Get<PlayFabChatState>().WaitingMessages.empty());

    // A new connection sends nothing again, and still shows it.
    services.TakeRequests();
    chat->Disconnect();
    chat->Connect(false);
    ASSERT_TRUE(RunUntil([&] { return chat->IsConnected() && chat->IsLoaded(); }, 10));
    RunSeconds(2);
    EXPECT_TRUE(services.TakeRequests("/chat/v1/Publish").empty());
    ASSERT_TRUE(find(tooLong));
    EXPECT_TRUE(find(tooLong)->NotSent);
    TakeWarnings();
    TakeErrors();
}

TEST_F(PlayfabTeamModuleTest, BuyingTheSeasonPassTellsTheTeamButAPassThatTheBackendHandsOverDoesNot) {
    Manager().Initialize();
    // No team yet: nobody to tell.
    SeasonPassEvents::FirePremiumPassPurchased();
    FoundTeam("Golden");
    const Ref<PlayfabChatModule> chat = PlayfabChatModule::Instance();
    ASSERT_TRUE(RunUntil([&] { return chat->IsConnected(); }, 10));

    // The backend's report activates the pass, which announces the purchase from inside that report.
    struct Activation final : ScopedSeasonPassListener<PlayfabTeamModuleTest> {
        using ScopedSeasonPassListener::ScopedSeasonPassListener;
        void OnPremiumPassActivatedFromBackend() override { SeasonPassEvents::FirePremiumPassPurchased(); }
    };
    {
        // The listener lives for this block alone, so the purchase fired after it is an ordinary
        // one.
        const Activation activation(this);
        SeasonPassEvents::FirePremiumPassActivatedFromBackend();
    }
    SeasonPassEvents::FirePremiumPassPurchased();

    const auto gifts = [&] {
        std::vector<std::shared_ptr<MessageData>> found;
        for (const auto& message : chat->ChatData())
            if (message->Kind() == ChatMessageKind::SeasonPassGift) found.push_back(message);
        return found;
    };
    ASSERT_TRUE(RunUntil([&] { return !gifts().empty(); }, 10));
    RunSeconds(1);
    // Three purchases were announced: one with no team, one from inside the backend's report, and
    // one plain. Just the last may reach the chat.
    ASSERT_EQ(gifts().size(), 1u);
    EXPECT_EQ(gifts()[0]->AuthorId, PlayerId());
}

} // namespace
} // namespace pitfold
