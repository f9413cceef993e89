/*
 * Gifts are queued through services.Operate() and then claimed, acknowledged and listed with the
 * same function calls that a game makes. A claim with untilAcknowledged leaves a gift on offer
 * until an acknowledgement names its id, while a claim without it strikes off what it hands out. A
 * claim that names a device also holds the gift for that device for a while. The tests read the
 * server's state back by claiming again, so the helpers use the kind of claim that strikes nothing
 * off. Ids have to be collected while a gift is still on offer, since that claim is where they
 * come from.
 */
#include <gmock/gmock.h>

#include "core/data/CountLimits.h"
#include "core/time/Clock.h"
#include "server/Database.h"
#include "support/ServicesTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PendingRewardsTest : public ServicesTest {
protected:
    // One shared object serves all callers by reference. A test that needs further arguments
    // copies it into a Json of its own before setting them, so that no field leaks into later
    // claims.
    static const Json& HoldUntilAcknowledged() {
        static const Json held = Json::Object({{"untilAcknowledged", true}});
        return held;
    }

    // Claims without striking off and returns the texts in the order of the answer, so it can be
    // called repeatedly as a probe. It names no device, so a gift held for a device is missing
    // from its result. A wrong status is recorded without stopping the test.
    std::vector<std::string> Handed(const Client& client) {
        const Reply reply = Function(client, "ClaimPendingRewards", HoldUntilAcknowledged());
        EXPECT_EQ(reply.Status, 200);
        std::vector<std::string> texts;
        for (const Json& reward : reply.Body.Items())
            texts.push_back(reward["Text"].AsString());
        return texts;
    }

    // Makes a claim of its own and takes the first gift with this text, so a player's gifts need
    // distinct texts within a test. The result is an empty string when the gift is not on offer,
    // which is why some callers assert that the id is not empty before they rely on it.
    std::string IdOf(const Client& client, const std::string& text) {
        const Reply reply = Function(client, "ClaimPendingRewards", HoldUntilAcknowledged());
        for (const Json& reward : reply.Body.Items())
            if (reward["Text"] == text) return reward["Id"].AsString();
        return {};
    }

    // Builds the argument {"ids": [...]} of an acknowledgement. Tests also take the bare list out
    // of it with ["ids"] to fill the "held" field of a claim, which has the same shape.
    static Json Acknowledgement(const std::vector<std::string>& ids) {
        Json list = Json::Array();
        for (const std::string& id : ids)
            list.Add(id);
        return Json::Object({{"ids", list}});
    }
};

// Two players hold gifts at once, so each step can show both what changes for one and what stays
// for the other.
TEST_F(PendingRewardsTest, AGiftIsHandedOutUntilItsPlayerAcknowledgesIt) {
    const Client ann = Open("ann", "phone");
    const Client bob = Open("bob", "phone");
    services.Operate().AddPendingReward(ann.Id(), "Coin", 250, "Sorry!");
    services.Operate().AddPendingReward(ann.Id(), "Life", 1, "Again");
    services.Operate().AddPendingReward(bob.Id(), "Coin", 10, "Bob's");

    EXPECT_THAT(Handed(ann), ElementsAre("Sorry!", "Again"));
    EXPECT_THAT(Handed(ann), ElementsAre("Sorry!", "Again")) << "a claim alone strikes nothing off";
    const std::string sorry = IdOf(ann, "Sorry!");
    // Bob's id is fetched now so that Ann can name it below; her own claims would never show it to
    // her.
    const std::string bobs = IdOf(bob, "Bob's");
    ASSERT_FALSE(sorry.empty());
    EXPECT_NE(sorry, IdOf(ann, "Again"));

    // Bob's own acknowledgement names Ann's gift: it is not his, and stays hers.
    EXPECT_EQ(Function(bob, "AcknowledgePendingRewards", Acknowledgement({sorry})).Body["acknowledged"], 0);
    // Of the three ids one is Ann's, one is Bob's and one belongs to no gift. The call still
    // succeeds and counts 1: ids that do not apply are passed over instead of failing the whole
    // list.
    EXPECT_EQ(Function(ann, "AcknowledgePendingRewards", Acknowledgement({sorry, bobs, "nothing"})).Body["acknowledged"],
              1);
    EXPECT_THAT(Handed(ann), ElementsAre("Again"));
    EXPECT_THAT(Handed(bob), ElementsAre("Bob's"));
    EXPECT_EQ(Function(ann, "AcknowledgePendingRewards", Acknowledgement({sorry})).Body["acknowledged"], 0)
        << "once is enough";
    // PendingRewards arrives as a string that itself contains JSON, so it is parsed a second time
    // before its size means anything. One gift is left of Ann's two.
    const Json data = Function(ann, "GetPlayerJsonData").Body;
    EXPECT_EQ(Json::Parse(data["PendingRewards"].AsString()).Size(), 1u) << "the data shows what is still handed out";

    // An older game, which acknowledges nothing, has its gifts struck off as it claims them.
    const Reply older = Function(ann, "ClaimPendingRewards");
    // An assertion rather than an expectation, because the next line reads the first element.
    ASSERT_EQ(older.Body.Size(), 1u);
    EXPECT_EQ(older.Body[0]["Claimed"], true);
    EXPECT_THAT(Handed(ann), IsEmpty());
    EXPECT_THAT(Handed(bob), ElementsAre("Bob's"));
}

TEST_F(PendingRewardsTest, AGiftThatADeviceHoldsComesBackClaimedOnlyToItsPlayerOnceStruckOff) {
    const Client ann = Open("ann", "phone");
    const Client bob = Open("bob", "phone");
    services.Operate().AddPendingReward(ann.Id(), "Coin", 250, "Sorry!");
    services.Operate().AddPendingReward(ann.Id(), "Coin", 100, "Again");
    services.Operate().AddPendingReward(bob.Id(), "Coin", 10, "Bob's");
    // All three ids are gathered before anything is acknowledged, as a struck-off gift no longer
    // turns up in the claim that looks for it.
    const std::string sorry = IdOf(ann, "Sorry!");
    const std::string again = IdOf(ann, "Again");
    const std::string bobs = IdOf(bob, "Bob's");
    Function(bob, "AcknowledgePendingRewards", Acknowledgement({bobs}));
    // Claims while telling the server which gift ids the device still keeps. Each gift in the
    // answer becomes its text, with " claimed" added when it has been struck off, so a single
    // match checks texts, order and flags together.
    const auto claimHolding = [&](const Client& client, const std::vector<std::string>& held) {
        Json arguments = HoldUntilAcknowledged();
        arguments.Set("held", Acknowledgement(held)["ids"]);
        std::vector<std::string> answer;
        const Reply reply = Function(client, "ClaimPendingRewards", arguments);
        for (const Json& reward : reply.Body.Items())
            answer.push_back(reward["Text"].AsString() + (reward["Claimed"] == true ? " claimed" : ""));
        return answer;
    };

    EXPECT_THAT(claimHolding(ann, {sorry}), ElementsAre("Sorry!", "Again")) << "still handed out, so still owed";
    Function(ann, "AcknowledgePendingRewards", Acknowledgement({sorry}));
    // Four ids are held but two gifts come back. "Again" is still on offer and is listed once, not
    // a second time for being held; "Sorry!" follows it, marked as claimed; Bob's id and the
    // unknown one are left out.
    EXPECT_THAT(claimHolding(ann, {sorry, again, bobs, "nothing"}), ElementsAre("Again", "Sorry! claimed"))
        << "another player's struck-off gift is not told";
    EXPECT_THAT(claimHolding(bob, {sorry, bobs}), ElementsAre("Bob's claimed"));
    EXPECT_THAT(Handed(ann), ElementsAre("Again")) << "a claim that does not hold it does not name it";
}

/// A gift handed out to one of the player's devices is handed out to that one alone until it says that it has it, so
/// that a phone that paid it and went offline before saying so is not followed by a tablet that pays it again; should
/// the phone never come back, the tablet has it once the hold lapses.
TEST_F(PendingRewardsTest, AGiftHandedOutToOneDeviceIsHandedToNoOtherUntilItsHoldLapses) {
    // Both clients log in as "ann", so they are one player on two devices, and a gift added for
    // phone.Id() is the tablet's as well.
    const Client phone = Open("ann", "phone");
    const Client tablet = Open("ann", "tablet");
    services.Operate().AddPendingReward(phone.Id(), "Coin", 250, "Sorry!");
    // The id is read by a claim that names no device, which does not keep the phone from being
    // handed the gift below.
    const std::string sorry = IdOf(phone, "Sorry!");
    // The device is named separately from the client that calls. Passing false leaves
    // untilAcknowledged out altogether, which is how a game that acknowledges nothing claims.
    const auto claim = [&](const Client& client, const std::string& device, bool untilAcknowledged = true) {
        Json arguments = Json::Object({{"device", device}});
        if (untilAcknowledged) arguments.Set("untilAcknowledged", true);
        std::vector<std::string> texts;
        const Reply reply = Function(client, "ClaimPendingRewards", arguments);
        EXPECT_EQ(reply.Status, 200);
        for (const Json& reward : reply.Body.Items())
            texts.push_back(reward["Text"].AsString() + (reward["Claimed"] == true ? " claimed" : ""));
        return texts;
    };

    EXPECT_THAT(claim(phone, "phone"), ElementsAre("Sorry!"));
    EXPECT_THAT(claim(tablet, "tablet"), IsEmpty()) << "held for the phone";
    EXPECT_THAT(claim(tablet, "tablet", false), IsEmpty()) << "nor struck off by an older game's claim";
    EXPECT_THAT(Handed(tablet), IsEmpty()) << "nor handed to a claim that names no device";
    EXPECT_THAT(claim(phone, "phone"), ElementsAre("Sorry!")) << "the phone has it again until it says so";
    services.Operate().AddPendingReward(phone.Id(), "Coin", 100, "Again");
    EXPECT_THAT(claim(tablet, "tablet"), ElementsAre("Again")) << "a later gift is nobody's yet";

    // Eight days are longer than a hold lasts. The tablet's own hold on "Again" has lapsed as
    // well, so whichever device claims next takes both gifts; the tablet goes first, and the phone
    // then finds nothing.
    Clock::Set(Clock::UtcNow().AddDays(8));
    EXPECT_THAT(claim(tablet, "tablet"), ElementsAre("Sorry!", "Again")) << "the phone's hold lapsed";
    EXPECT_THAT(claim(phone, "phone"), IsEmpty()) << "both held for the tablet now";
    Function(tablet, "AcknowledgePendingRewards", Acknowledgement({sorry}));
    // The phone comes back naming the gift that it was handed before its hold lapsed. "Again" is
    // still held for the tablet, so the answer has one entry: the held gift, marked as claimed.
    const Json holding =
        Json::Object({{"untilAcknowledged", true}, {"device", "phone"}, {"held", Acknowledgement({sorry})["ids"]}});
    const Reply back = Function(phone, "ClaimPendingRewards", holding);
    ASSERT_EQ(back.Body.Size(), 1u);
    EXPECT_EQ(back.Body[0]["Claimed"], true) << "the phone that kept it strikes it off unpaid";
}

/// The player's data lists to a device the gifts its claim would be handed: the tablet shows no gift held for the phone,
/// which its claim would leave out, until the hold lapses.
TEST_F(PendingRewardsTest, ThePlayersDataListsToADeviceOnlyTheGiftsItsClaimWouldBeHanded) {
    const Client phone = Open("ann", "phone");
    const Client tablet = Open("ann", "tablet");
    const Client eve = Open("eve", "eves-tablet");
    services.Operate().AddPendingReward(phone.Id(), "Coin", 250, "Sorry!");
    // This claim puts "Sorry!" on hold for the phone. "Again" is added afterwards, so it is held
    // for no device when the listings below are made.
    ASSERT_EQ(Function(phone, "ClaimPendingRewards", Json::Object({{"untilAcknowledged", true}, {"device", "phone"}}))
                  .Body.Size(),
              1u);
    services.Operate().AddPendingReward(phone.Id(), "Coin", 100, "Again");
    // The device is a Json so that a case can send a number, or leave the field out with a null. A
    // refusal is returned as a single text such as "refused 400", which lets accepted and refused
    // calls share one table.
    const auto listed = [&](const Client& client, const Json& device) {
        Json arguments = Json::Object();
        if (!device.IsNull()) arguments.Set("device", device);
        const Reply reply = Function(client, "GetPlayerJsonData", arguments);
        std::vector<std::string> texts;
        if (reply.Status != 200) return std::vector<std::string>{"refused " + std::to_string(reply.Status)};
        const Json rewards = Json::Parse(reply.Body["PendingRewards"].AsString());
        for (const Json& reward : rewards.Items())
            texts.push_back(reward["Text"].AsString());
        return texts;
    };
    // A listing does not refuse a well-formed device that is not the player's: it answers as if no
    // device had been named, here with "Again" alone. A claim is stricter, and the last test
    // expects 403 for such a device. A device of the wrong type, an empty one or an overlong one
    // is refused with 400 in both.
    const std::tuple<const char*, const Client*, Json, std::vector<std::string>> cases[] = {
        {"the phone, which holds one", &phone, "phone", {"Sorry!", "Again"}},
        {"the tablet", &tablet, "tablet", {"Again"}},
        {"an older game that names no device", &tablet, Json(), {"Again"}},
        // A new installation asks before its first session makes it one of the player's devices.
        {"a device the player does not have yet", &tablet, "new-install", {"Again"}},
        {"another player's device", &tablet, "eves-tablet", {"Again"}},
        {"another player's ticket naming the phone", &eve, "phone", {}},
        {"a device in rubbish", &tablet, "phone' OR 1=1 --", {"Again"}},
        {"a device that is a number", &tablet, 7, {"refused 400"}},
        {"an empty device", &tablet, "", {"refused 400"}},
        {"an endless device", &tablet, std::string(100'000, 'x'), {"refused 400"}},
    };
    for (const auto& [what, client, device, texts] : cases)
        EXPECT_EQ(listed(*client, device), texts) << what;

    Json stranger = FunctionCall(phone, "GetPlayerJsonData", Json::Object({{"device", "phone"}}));
    stranger.Remove("TitleAuthenticationContext");
    EXPECT_EQ(Post("/api/v1/EntryPoint", stranger).Status, 401) << "a stranger";
    Json borrowed = FunctionCall(eve, "GetPlayerJsonData");
    // Eve's own call is given the argument of Ann's, so the login and the player it speaks for
    // disagree. That is 403, unlike the 401 of a call with no login at all.
    borrowed.Set("FunctionArgument", FunctionCall(phone, "GetPlayerJsonData", Json::Object({{"device", "phone"}}))["FunctionArgument"]);
    EXPECT_EQ(Post("/api/v1/EntryPoint", borrowed).Status, 403) << "another's ticket";

    const Reply claimed =
        Function(phone, "ClaimPendingRewards", Json::Object({{"untilAcknowledged", true}, {"device", "phone"}}));
    // Both gifts go to the phone although the tablet was shown "Again" several times. Had a
    // listing taken a hold as a claim does, the phone would receive 1 here.
    EXPECT_EQ(claimed.Body.Size(), 2u) << "the tablet's listing took no hold of the later gift";
    Clock::Set(Clock::UtcNow().AddDays(8));
    EXPECT_EQ(listed(tablet, "tablet"), (std::vector<std::string>{"Sorry!", "Again"})) << "the phone's hold lapsed";
}

TEST_F(PendingRewardsTest, AGiftWrittenBeforeGiftsHadIdsGoesByItsRow) {
    const Client ann = Open("ann", "phone");
    {
        // The row is written straight into the server's data folder, because its document must
        // lack the "Id" field. The inner scope closes this second connection before the service is
        // called again.
        server::Database db(services.DataFolder());
        db.Transaction([&] {
            db.Run("INSERT INTO rewards (player, document) VALUES (?, ?)",
                   {ann.Id(), R"({"Claimed": false, "Items": [{"Item": "Coin", "Amount": 5}], "Text": "Old"})"});
        });
    }
    const std::string id = IdOf(ann, "Old");
    ASSERT_FALSE(id.empty());
    // The id has to be repeatable, since a device acknowledges with an id that it got from an
    // earlier answer.
    EXPECT_EQ(IdOf(ann, "Old"), id) << "the same at every claim";
    EXPECT_EQ(Function(ann, "AcknowledgePendingRewards", Acknowledgement({id})).Body["acknowledged"], 1);
    EXPECT_THAT(Handed(ann), IsEmpty());
}

TEST_F(PendingRewardsTest, StrangersAndRubbishStrikeNothingOff) {
    const Client ann = Open("ann", "phone");
    const Client eve = Open("eve", "eves-tablet");
    services.Operate().AddPendingReward(ann.Id(), "Coin", 250, "Sorry!");
    const std::string id = IdOf(ann, "Sorry!");

    const std::string entry = "/api/v1/EntryPoint";
    // The three calls prepared here are complete and name a real gift or player; just the login is
    // missing or belongs to someone else. The refusal is therefore owed to the login and not to a
    // malformed argument.
    Json unproven = FunctionCall(ann, "AcknowledgePendingRewards", Acknowledgement({id}));
    unproven.Remove("TitleAuthenticationContext");
    Json borrowed = FunctionCall(eve, "AcknowledgePendingRewards");
    borrowed.Set("FunctionArgument", FunctionCall(ann, "AcknowledgePendingRewards", Acknowledgement({id}))["FunctionArgument"]);
    Json claimBorrowed = FunctionCall(eve, "ClaimPendingRewards");
    claimBorrowed.Set("FunctionArgument", FunctionCall(ann, "ClaimPendingRewards")["FunctionArgument"]);
    const auto acknowledge = [&](const Json& arguments) { return FunctionCall(ann, "AcknowledgePendingRewards", arguments); };
    // Rows that break the form of the arguments expect 400. The id with stray text behind it is a
    // well-formed string that matches no gift, so it is answered with 200 and strikes nothing off.
    // The lists of 501 repeat the one real id, which shows that the length of the list is judged
    // before duplicates could shrink it.
    const std::tuple<const char*, Json, int> cases[] = {
        {"no token", unproven, 401},
        {"another's ticket", borrowed, 403},
        {"a claim with another's ticket", claimBorrowed, 403},
        {"no ids", acknowledge(Json::Object()), 400},
        {"ids that are no list", acknowledge(Json::Parse(R"({"ids": "1"})")), 400},
        {"an id that is a number", acknowledge(Json::Parse(R"({"ids": [1]})")), 400},
        {"an id that is a record", acknowledge(Json::Parse(R"({"ids": [{"Id": 1}]})")), 400},
        {"an empty id", acknowledge(Json::Parse(R"({"ids": [""]})")), 400},
        {"an endless id", acknowledge(Acknowledgement({std::string(100'000, 'x')})), 400},
        {"too many ids", acknowledge(Acknowledgement(std::vector<std::string>(501, id))), 400},
        {"an id in rubbish", acknowledge(Acknowledgement({id + "' OR 1=1 --"})), 200},
        {"a claim held by rubbish", FunctionCall(ann, "ClaimPendingRewards", Json::Parse(R"({"untilAcknowledged": "yes"})")),
         400},
        {"a claim holding no list",
         FunctionCall(ann, "ClaimPendingRewards", Json::Parse(R"({"untilAcknowledged": true, "held": "1"})")), 400},
        {"a claim holding a number",
         FunctionCall(ann, "ClaimPendingRewards", Json::Parse(R"({"untilAcknowledged": true, "held": [1]})")), 400},
        {"a claim holding too many",
         FunctionCall(ann, "ClaimPendingRewards",
                      Json::Object({{"untilAcknowledged", true},
                                    {"held", Acknowledgement(std::vector<std::string>(501, id))["ids"]}})),
         400},
        // Neither an empty id nor one past a short text, which the game makes anew, can ever have a gift held for it.
        {"a claim by an empty device",
         FunctionCall(ann, "ClaimPendingRewards", Json::Parse(R"({"untilAcknowledged": true, "device": ""})")), 400},
        {"a claim by a device one byte past a short text",
         FunctionCall(ann, "ClaimPendingRewards",
                      Json::Object({{"untilAcknowledged", true},
                                    {"device", std::string(CountLimits::MaxShortTextBytes + 1, 'x')}})),
         400},
        {"a claim by a device that is a number",
         FunctionCall(ann, "ClaimPendingRewards", Json::Parse(R"({"untilAcknowledged": true, "device": 7})")), 400},
        {"a claim by an endless device",
         FunctionCall(ann, "ClaimPendingRewards",
                      Json::Object({{"untilAcknowledged", true}, {"device", std::string(100'000, 'x')}})),
         400},
        {"a claim by another player's device",
         FunctionCall(ann, "ClaimPendingRewards",
                      Json::Parse(R"({"untilAcknowledged": true, "device": "eves-tablet"})")),
         403},
        {"a claim by a device in rubbish",
         FunctionCall(ann, "ClaimPendingRewards",
                      Json::Parse(R"({"untilAcknowledged": true, "device": "phone' OR 1=1 --"})")),
         403},
    };
    for (const auto& [what, body, status] : cases) {
        const Reply reply = Post(entry, body);
        EXPECT_EQ(reply.Status, status) << what;
        // Each refusal must also carry a Reason that is not empty.
        if (status != 200) EXPECT_NE(reply.Body["Reason"].StringOr(), "") << what;
    }
    // Many rows carry the real id or are claims that leave nothing on offer when accepted, so a
    // row that got through would show up here as a missing gift.
    EXPECT_THAT(Handed(ann), ElementsAre("Sorry!")) << "nothing was struck off";
}

} // namespace
} // namespace pitfold
