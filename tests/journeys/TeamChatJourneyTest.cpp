#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "game/backend/hosted/PlayfabChatModule.h"
#include "server/Database.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::Not;

std::vector<std::string> Texts(Driver& driver) {
    return FromJson<std::vector<std::string>>(driver.Execute("ui")["texts"]);
}

void Do(Driver& driver, const std::string& command) {
    const Json answer = driver.Execute(command);
    ASSERT_TRUE(answer["ok"].AsBool()) << command << ": " << answer.Dump();
}

TEST(TeamChatJourney, AChatThatHasLostItsConnectionSaysThatItConnectsRatherThanThatItIsOff) {
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 4, 9), .Seed = 1});
    for (const char* command : {"skip 24", "advance 1", "tap teamsTab", "wait 1", "tap createButton", "wait 1",
                                "tap TeamCreate/name", "type Fold Friends", "tap TeamCreate/createButton", "until askOn",
                                "wait 1"})
        Do(driver, command);
    ASSERT_THAT(Texts(driver), Contains("Send"));

    // As the chat client reports when its connection drops, or when a new team's channels are not joined yet.
    static_cast<IChatClientListener&>(*PlayfabChatModule::Instance()).OnDisconnected();
    // Past the page's next refresh of its countdowns, and before the chat tries again.
    Do(driver, "wait 1.5");
    const std::vector<std::string> connecting = Texts(driver);
    EXPECT_THAT(connecting, Contains("Connecting to your team…"));
    EXPECT_THAT(connecting, Not(Contains("Chat is off in Settings")));
    EXPECT_THAT(connecting, Not(Contains("Ask again in")));
    EXPECT_THAT(connecting, Not(Contains("Ask for lives")));

    Do(driver, "wait 6");
    EXPECT_THAT(Texts(driver), Contains("Ask for lives"));
    EXPECT_THAT(Texts(driver), Not(Contains("Connecting to your team…")));
    EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), testing::IsEmpty());
}

TEST(TeamChatJourney, ALineThatTheChatTurnsDownStaysInTheListMarkedNotSent) {
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path(), .Clock = DateTime::Utc(2027, 1, 4, 9), .Seed = 1});
    for (const char* command : {"skip 24", "advance 1", "tap teamsTab", "wait 1", "tap createButton", "wait 1",
                                "tap TeamCreate/name", "type Fold Friends", "tap TeamCreate/createButton", "until askOn",
                                "wait 1", "tap chat/bar/input", "type Hello team", "key Enter", "wait 2"})
        Do(driver, command);
    EXPECT_THAT(Texts(driver), Not(Contains("Not sent")));
    // Put out of the team meanwhile, as a team's leader may do from another game: the chat turns the next line down.
    server::Database(folder.Path() / "services").Run("DELETE FROM team_members");
    for (const char* command : {"tap chat/bar/input", "type Still here?", "key Enter", "wait 2"})
        Do(driver, command);
    const std::vector<std::string> texts = Texts(driver);
    EXPECT_THAT(texts, Contains("Still here?"));
    EXPECT_EQ(std::ranges::count(texts, "Not sent"), 1);
    EXPECT_THAT(texts, Contains("Hello team"));
}

} // namespace
} // namespace pitfold
