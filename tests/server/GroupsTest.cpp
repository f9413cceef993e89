/*
 * Tests the team functions through the services: founding, joining, leaving, roles, search, gifts
 * of lives and seeded teams, and once the database alone, to see older name keys renewed. Players
 * first upload their states and then report the same score, because level gates and boards go by
 * the states. Most checks act through Function with the caller's own login and read the team back
 * with Current, so each step builds on the teams left by those before it. Where a login itself is
 * in question, the test posts a raw call to the entry point.
 */
#include "core/text/Text.h"
#include "server/Database.h"
#include "support/ServicesTest.h"

namespace pitfold {
namespace {

class GroupsTest : public ServicesTest {
protected:
    /// A player on `level`, as their synchronised states say and as the game then reports it.
    Client Player(const std::string& name, int level = 30) {
        Client client = Open(name, "phone");
        // The states hold the level less one: level 40 is stored as Score 39, which a team's score
        // then shows.
        const Json main = Json::Object({{"StateKey", Json::Object({{"Name", "Main"}})},
                                        {"Json", Json::Object({{"Score", level - 1}})}});
        const Json upload = client.Request(0, Json::Object({{"Uploads", Json::Array({main})}}));
        EXPECT_EQ(Post("/api/v1/state/SetPlayerState", upload, client.Bearer()).Status, 200);
        // Comes after the upload, since a reported score that differs from the states is refused
        // with 409.
        EXPECT_EQ(Function(client, "UpdateScore", Json::Object({{"score", level - 1}})).Status, 200);
        return client;
    }

    static Json Create(const Client& client, const std::string& name, Json more = Json::Object()) {
        // Arguments for an open team that any level may join; `more` is merged last, so a test
        // names only what it changes. The country FR is what the listing test later asks for.
        Json arguments = Json::Object({{"name", name}, {"description", "Hi"}, {"logoId", "b_00002"},
                                       {"level", 0}, {"isClosed", false}, {"country", "FR"}, {"handleError", true}});
        arguments.Merge(more);
        // Only the body is returned, so a taken name shows as an "error" entry in it and not as a
        // status.
        return Function(client, "CreateGroup", arguments).Body;
    }

    // The body is null for a player who is in no team.
    static Json Current(const Client& client) { return Function(client, "GetCurrentPlayerGroup").Body; }

    // Joining answers 200 even when it is turned down, and the result tells why: 0 joined, 1
    // closed, 2 full, 3 level too low, 4 already in a team. The -1 stands for a reply without a
    // number and matches none of them. An unknown team is a 404 instead, so that case calls
    // Function directly.
    static int Join(const Client& client, const Json& team) {
        const Reply reply = Function(client, "JoinGroup", Json::Object({{"groupId", team["groupId"]}}));
        EXPECT_EQ(reply.Status, 200);
        return reply.Body["result"].IntOr(-1);
    }

    // Keeps the members in the order of the reply, so a comparison checks order and role at once.
    // The roles are 1 for a member, 2 for a co-leader and 3 for the leader.
    static std::vector<std::pair<std::string, int>> Roles(const Json& team) {
        std::vector<std::pair<std::string, int>> roles;
        for (const Json& member : team["members"].Items())
            roles.emplace_back(member["Id"].AsString(), member["Role"].AsInt());
        return roles;
    }
};

TEST_F(GroupsTest, FoundsATeamUnderAFreeNameWithItsFounderAsLeader) {
    const Client ann = Player("ann", 40);
    // The blanks around the name are dropped, while the one inside stays.
    const Json team = Create(ann, "  Night Owls ");
    EXPECT_EQ(team["groupName"], "Night Owls");
    EXPECT_EQ(team["memberCount"], 1);
    EXPECT_EQ(team["score"], 39);
    EXPECT_EQ(Roles(team), (std::vector<std::pair<std::string, int>>{{ann.Id(), 3}}));
    EXPECT_EQ(Current(ann)["groupId"], team["groupId"]);

    // A taken name is an answer that says so, whatever its case.
    const Client bob = Player("bob");
    const Reply taken = Function(bob, "CreateGroup", Json::Object({{"name", "night owls"}}));
    EXPECT_EQ(taken.Status, 200);
    EXPECT_EQ(taken.Body["error"]["Error"], 1368);
    // The refused founding must not leave bob in a team of any kind.
    EXPECT_TRUE(Current(bob).IsNull());
}

TEST_F(GroupsTest, JoinsOnlyAnOpenTeamWithRoomAtTheLevelItAsks) {
    const Client ann = Player("ann");
    const Json open = Create(ann, "Open Door");
    const Json closed = Create(Player("cat"), "Closed Door", Json::Object({{"isClosed", true}}));
    const Json high = Create(Player("dan"), "High Bar", Json::Object({{"level", 100}}));
    const Json full = Create(Player("eve"), "Packed");
    // Sixty are asked for but 49 come: eve already holds one of the fifty places.
    EXPECT_EQ(services.Operate().AddTeamMembers(full["groupId"].AsString(), 60).size(), 49u);

    // One level below the bar of 100, so the gate is tried right at its edge.
    const Client bob = Player("bob", 99);
    const std::tuple<const char*, Json, int> refusals[] = {
        {"closed", closed, 1}, {"full at fifty", full, 2}, {"level 99 below 100", high, 3}};
    for (const auto& [what, team, result] : refusals)
        EXPECT_EQ(Join(bob, team), result) << what;
    // Three refusals leave bob without a team; otherwise the next join would answer 4 instead of
    // 0.
    EXPECT_TRUE(Current(bob).IsNull());

    EXPECT_EQ(Join(bob, open), 0);
    EXPECT_EQ(Join(bob, open), 4) << "already in a team";
    // Fay's states hold 99, so the gate has to count levels: comparing the stored score with 100
    // would turn her away.
    EXPECT_EQ(Join(Player("fay", 100), high), 0) << "level 100 reaches it";
    EXPECT_EQ(Current(bob)["memberCount"], 2);
    EXPECT_EQ(Function(Player("gus"), "JoinGroup", Json::Object({{"groupId", "nope"}})).Status, 404);
}

TEST_F(GroupsTest, GatesAndBoardsGoByTheSynchronisedLevelWhateverTheGameReports) {
    const Client ann = Player("ann", 40);
    const Json gated = Create(ann, "High Bar", Json::Object({{"level", 30}}));
    // Level 4 means a stored score of 3, the only report of bob's that is accepted below.
    const Client bob = Player("bob", 4);
    // Opened without Player, so no states were uploaded and there is nothing to hold a report
    // against.
    const Client fresh = Open("fresh", "phone");

    // The reports are scores, not levels: for bob 4 is already one too many and 2 one too few, and
    // both are a 409. Text is a 400 even though it spells a number.
    const std::tuple<const char*, const Client*, Json, int> reports[] = {
        {"a level far past the states", &bob, 99999, 409},
        {"one level past the states", &bob, 4, 409},
        {"a level below the states", &bob, 2, 409},
        {"a level that is text", &bob, "99999", 400},
        {"the level of the states", &bob, 3, 200},
        {"a level without states, as the game that keeps player data has it", &fresh, 10, 200},
    };
    for (const auto& [what, client, score, status] : reports)
        EXPECT_EQ(Function(*client, "UpdateScore", Json::Object({{"score", score}})).Status, status) << what;

    EXPECT_EQ(Join(bob, gated), 3) << "level 4 stays below 30";
    // A limit of 1 asks for the top place alone; had the report of 99999 counted, bob would hold
    // it.
    EXPECT_NE(Function(bob, "GetGlobalLeaderboard", Json::Object({{"limit", 1}})).Body[0]["id"], bob.Id());
    EXPECT_EQ(Function(ann, "GetPlayerProfiles", Json::Object({{"playerIds", bob.Id()}})).Body[0]["score"], 3);
}

TEST_F(GroupsTest, HandsOnTheLeadWhenTheLeaderLeavesAndDropsAnEmptyTeam) {
    const Client ann = Player("ann");
    const Client bob = Player("bob");
    const Client cat = Player("cat");
    const Json team = Create(ann, "Relay");
    Join(bob, team);
    Join(cat, team);
    // Without this step bob, who joined before cat, would be no worse a choice than she is; as
    // co-leader she should overtake him.
    ASSERT_EQ(Function(ann, "ChangeGroupRole", Json::Object({{"memberId", cat.Id()}, {"newRole", 2}})).Status, 200);

    ASSERT_EQ(Function(ann, "LeaveGroup").Status, 200);
    // The members stay in the order they joined, bob before cat, and only the role moves to cat.
    EXPECT_EQ(Roles(Current(bob)), (std::vector<std::pair<std::string, int>>{{bob.Id(), 1}, {cat.Id(), 3}}))
        << "the co-leader comes before an older member";
    Function(cat, "LeaveGroup");
    EXPECT_EQ(Roles(Current(bob)), (std::vector<std::pair<std::string, int>>{{bob.Id(), 3}}));
    Function(bob, "LeaveGroup");

    // The last member has left, so the team itself is gone and not just empty.
    EXPECT_EQ(Function(ann, "GetGroupWithId", Json::Object({{"id", team["groupId"]}})).Status, 404);
    EXPECT_FALSE(Create(ann, "Relay").Contains("error")) << "the name is free again";
    EXPECT_EQ(Function(bob, "LeaveGroup").Status, 403) << "in no team";
}

TEST_F(GroupsTest, ListsAndSearchesByPlainText) {
    const Client ann = Player("ann");
    Create(ann, "100% Fun");
    Create(Player("bob"), "Fun_Run");
    Create(Player("cat"), "Closed", Json::Object({{"isClosed", true}}));
    const auto names = [](const Json& list) {
        std::vector<std::string> found;
        for (const Json& team : list.Items())
            found.push_back(team["groupName"].AsString());
        // Sorted so that the order of the results, random for one of the functions, cannot fail a
        // comparison.
        std::ranges::sort(found);
        return found;
    };
    const auto search = [&](const char* text) {
        return names(Function(ann, "SearchGroups", Json::Object({{"search", text}})).Body);
    };
    EXPECT_EQ(search("fun"), (std::vector<std::string>{"100% Fun", "Fun_Run"}));
    // As a pattern for LIKE, "%" would match all three teams; as plain text it is found in one
    // name.
    EXPECT_EQ(search("%"), (std::vector<std::string>{"100% Fun"})) << "no wildcard";
    // In LIKE "_" stands for any single character and would match every name too.
    EXPECT_EQ(search("_"), (std::vector<std::string>{"Fun_Run"}));
    // The quote stays part of the text searched for, and the listing that follows still finds the
    // teams.
    EXPECT_EQ(search("'; DROP TABLE teams; --"), (std::vector<std::string>{}));
    // All three teams have the country FR, so only being closed keeps the third out.
    EXPECT_EQ(names(Function(ann, "ListRandomGroups", Json::Object({{"country", "FR"}})).Body),
              (std::vector<std::string>{"100% Fun", "Fun_Run"}))
        << "closed teams are not suggested";
}

TEST_F(GroupsTest, TellsNamesApartWithoutRegardToCaseInAnyScript) {
    // `taken` must collide with `founded`, and `search` must find it again. Small letters alone
    // would not do: "ß" has to equal "SS", which even changes the length, and the Greek capital
    // "Σ" has to equal both "σ" and the "ς" written at the end of a word.
    struct Case {
        const char* founded;
        const char* taken;
        const char* search;
    };
    const Case cases[] = {
        {"Night Owls", "NIGHT OWLS", "owl"},
        {"Ёлки Палки", "ёлки палки", "ПАЛК"},
        {"Ωμέγα Team", "ωμέγα team", "ΩΜΈΓΑ"},
        {"Große Bären", "GROSSE BÄREN", "grosse"},
        {"ΟΔΟΣ Crew", "οδος crew", "οδος"},
    };
    int player = 0;
    for (const Case& test : cases) {
        // Names the case in every failure inside the loop, which would otherwise show only the
        // line.
        SCOPED_TRACE(test.founded);
        // New players for each case, since a founder who is already in a team is refused for that
        // and not for the name.
        const Client founder = Player(fmt::format("founder{}", ++player));
        EXPECT_FALSE(Create(founder, test.founded).Contains("error"));
        EXPECT_EQ(Create(Player(fmt::format("other{}", player)), test.taken)["error"]["Error"], 1368);
        const Json found = Function(founder, "SearchGroups", Json::Object({{"search", test.search}})).Body;
        // Teams of the earlier cases still exist, so a single hit also shows that the search does
        // not match too much.
        ASSERT_EQ(found.Size(), 1u);
        EXPECT_EQ(found[0]["groupName"], test.founded);
    }
}

TEST_F(GroupsTest, AnOlderDatabaseKeysItsTeamsByTheNewFoldingWithoutLosingOne) {
    const TempFolder folder;
    // Opens the database, reads the keys in the order of the ids and closes it again on return.
    // Opening is the step under test, as it brings an older file up to date; the first call is
    // made only so that the tables exist before rows are put in.
    const auto keys = [&] {
        server::Database db(folder.Path());
        std::vector<std::string> found;
        db.Transaction([&] {
            for (const Json& row : db.Rows("SELECT name_key FROM teams ORDER BY id"))
                found.push_back(row["name_key"].AsString());
        });
        return found;
    };
    (void)keys();
    {
        // As the small letters of three alphabets keyed them.
        server::Database db(folder.Path());
        // Fills in rows with keys of the old kind and then sets the version back, so that the next
        // opening takes the file for an older one and works out the keys again.
        db.Transaction([&] {
            // The version from before the folding, whatever versions have come since.
            constexpr int BeforeFolding = 5;
            int serial = 0;
            // Under the old keys the two Greek names could stand side by side, ending in "σ" and
            // "ς". The new folding gives "οδοσ" for both, so one of them has to give way without
            // its team being lost.
            for (const auto& [name, key] : {std::pair("Große Bären", "große bären"), std::pair("ΟΔΟΣ", "οδοσ"),
                                            std::pair("οδος", "οδος"), std::pair("Night Owls", "night owls")})
                db.Run("INSERT INTO teams VALUES (?, ?, ?, '', '', '', 0, 0, '')",
                       {fmt::format("T{}", ++serial), name, key});
            db.Run(fmt::format("PRAGMA user_version = {}", BeforeFolding).c_str());
        });
    }
    // The second sigma would now fold as the first one's, so it keeps its key.
    EXPECT_EQ(keys(), (std::vector<std::string>{"grosse bären", "οδοσ", "οδος", "night owls"}));
}

TEST_F(GroupsTest, LetsOnlyTheRightRolesChangeTheTeamAndItsMembers) {
    const Client ann = Player("ann");
    const Client bob = Player("bob");
    const Client cat = Player("cat");
    const Client dan = Player("dan");
    const Client stranger = Player("stranger");
    const Json team = Create(ann, "Rules");
    Join(bob, team);
    Join(cat, team);
    Join(dan, team);
    Function(ann, "ChangeGroupRole", Json::Object({{"memberId", bob.Id()}, {"newRole", 2}}));
    // Taken once the roles are set; comparing the whole team with it later shows that none of the
    // refused calls changed anything.
    const Json before = Current(ann);
    const Json id = team["groupId"];

    const auto update = [&](bool closed) {
        return Json::Object({{"groupId", id}, {"logoId", "b_00001"}, {"description", "x"}, {"level", 5},
                             {"isClosed", closed}});
    };
    // Arguments that name a member, with further ones such as the new role merged in.
    const auto member = [](const Client& whom, Json more = Json::Object()) {
        Json arguments = Json::Object({{"memberId", whom.Id()}});
        arguments.Merge(more);
        return arguments;
    };
    // The statuses keep four kinds of refusal apart: 400 for arguments that make no sense, 403 for
    // a caller without the right, 404 for a team or member not found and 409 for a state that does
    // not fit, such as a gift nobody asked for. The name " ab " is long enough only with its
    // blanks, and has two letters without them.
    const std::tuple<const char*, const Client*, const char*, Json, int> cases[] = {
        {"a co-leader edits", &bob, "UpdateGroup", update(true), 403},
        {"a stranger edits", &stranger, "UpdateGroup", update(true), 403},
        {"an unknown team", &ann, "UpdateGroup", Json::Object({{"groupId", "nope"}}), 404},
        {"a member kicks", &cat, "KickFromGroup", member(dan), 403},
        {"a stranger kicks", &stranger, "KickFromGroup", member(dan), 403},
        {"a co-leader kicks the leader", &bob, "KickFromGroup", member(ann), 403},
        {"the leader kicks a stranger", &ann, "KickFromGroup", member(stranger), 404},
        {"the leader kicks themselves", &ann, "KickFromGroup", member(ann), 403},
        {"a co-leader promotes", &bob, "ChangeGroupRole", member(cat, Json::Object({{"newRole", 2}})), 403},
        {"the leader makes another leader", &ann, "ChangeGroupRole", member(cat, Json::Object({{"newRole", 3}})),
         400},
        {"the leader demotes themselves", &ann, "ChangeGroupRole", member(ann, Json::Object({{"newRole", 1}})), 403},
        {"a role that is text", &ann, "ChangeGroupRole", member(cat, Json::Object({{"newRole", "2"}})), 400},
        {"a gift to oneself", &cat, "SendLivesGift", Json::Object({{"receiverId", cat.Id()}}), 403},
        {"a gift to a stranger", &cat, "SendLivesGift", Json::Object({{"receiverId", stranger.Id()}}), 403},
        {"a stranger's gift", &stranger, "SendLivesGift", Json::Object({{"receiverId", cat.Id()}}), 403},
        {"a gift nobody asked for", &cat, "SendLivesGift", Json::Object({{"receiverId", dan.Id()}}), 409},
        {"a negative claim", &cat, "ClaimPendingLives", Json::Object({{"totalClaimedLives", -1}}), 400},
        {"a founder already in a team", &cat, "CreateGroup", Json::Object({{"name", "Second"}}), 409},
        {"a short name", &stranger, "CreateGroup", Json::Object({{"name", " ab "}}), 400},
        {"a long description", &stranger, "CreateGroup",
         Json::Object({{"name", "Wordy"}, {"description", std::string(200, 'a')}}), 400},
    };
    // The cases run in order against the same team, so a call wrongly let through could also upset
    // those after it.
    for (const auto& [what, caller, function, arguments, status] : cases)
        EXPECT_EQ(Function(*caller, function, arguments).Status, status) << what;
    EXPECT_EQ(Current(ann), before);
    EXPECT_TRUE(Current(stranger).IsNull());

    // Another player's ticket does not make the call theirs.
    Client impostor = cat;
    // The login is still that of cat, a plain member, but its ticket is that of ann, who may kick.
    impostor.Login.Set("SessionTicket", ann.Login["SessionTicket"]);
    // A ticket that belongs to someone else gives 403, whereas the next call has no login at all
    // and gives 401.
    EXPECT_EQ(Post("/api/v1/EntryPoint", FunctionCall(impostor, "KickFromGroup", member(dan))).Status, 403);
    EXPECT_EQ(Post("/api/v1/EntryPoint", Json::Object({{"FunctionArgument", member(dan)}})).Status, 401);

    // Dan can still be kicked, so none of the attempts above removed him.
    EXPECT_EQ(Function(bob, "KickFromGroup", member(dan)).Status, 200) << "a co-leader may remove a member";
    EXPECT_EQ(Function(ann, "UpdateGroup", update(true)).Body["isClosed"], true);
    EXPECT_EQ(Function(ann, "ChangeGroupRole", member(bob, Json::Object({{"newRole", 1}}))).Status, 200);
    // Bob is a plain member again and dan is gone, so the three successful calls are the only
    // changes.
    EXPECT_EQ(Roles(Current(ann)),
              (std::vector<std::pair<std::string, int>>{{ann.Id(), 3}, {bob.Id(), 1}, {cat.Id(), 1}}));
}

TEST_F(GroupsTest, GivesLivesOnlyToARequestAndKeepsThemUntilTheReceiverHasCountedThem) {
    const Client ann = Player("ann");
    const Client bob = Player("bob");
    const Client cat = Player("cat");
    const Client dan = Player("dan");
    const Json team = Create(ann, "Lifeline");
    for (const Client* member : {&bob, &cat, &dan})
        Join(*member, team);
    // Gives bob a life and keeps only the status, for the steps that need no body.
    const auto gift = [&](const Client& giver) {
        return Function(giver, "SendLivesGift", Json::Object({{"receiverId", bob.Id()}})).Status;
    };
    // `claimed` is the total bob has counted so far, not a number to take now; the answer lists
    // the givers after that many.
    const auto claim = [&](int claimed) {
        return Function(bob, "ClaimPendingLives", Json::Object({{"totalClaimedLives", claimed}})).Body;
    };
    EXPECT_EQ(gift(ann), 409) << "bob has not asked";
    EXPECT_EQ(claim(0), Json::Array());

    // MaxLives caps the gifts to this request at two, and the empty list means nobody has answered
    // yet.
    const Json request = Json::Object({{"UniqId", "r-1"}, {"AuthorId", bob.Id()}, {"Request", Json::Array()},
                                       {"MaxLives", 2}});
    ASSERT_EQ(Publish(bob, team["groupId"].AsString() + "_REQUESTS", request).Status, 200);
    // Called directly and not through `gift`, because the body with the giver's count is needed.
    const Reply given = Function(ann, "SendLivesGift", Json::Object({{"receiverId", bob.Id()}}));
    EXPECT_EQ(given.Status, 200);
    EXPECT_EQ(given.Body["givenLives"], 1) << "the gift's answer counts it";
    EXPECT_EQ(gift(ann), 409) << "once a request";
    EXPECT_EQ(gift(cat), 200);
    // Ann and cat have filled both places, so dan is refused although he has not given before.
    EXPECT_EQ(gift(dan), 409) << "bob asked for two";

    // Handing the list out does not use it up: after claim(0) gave both, claim(1) still gives cat.
    // Only the counted total moves the start, and 7, past the end, leaves an empty list.
    EXPECT_EQ(claim(0), Json::Array({ann.Id(), cat.Id()}));
    EXPECT_EQ(claim(1), Json::Array({cat.Id()}));
    EXPECT_EQ(claim(7), Json::Array());
    EXPECT_EQ(Function(ann, "ClaimPendingLives", Json::Object({{"totalClaimedLives", 0}})).Body, Json::Array())
        << "each player claims only their own";

    // Each giver counts their own gifts, the refused ones not among them, whatever the arguments say.
    const auto count = [&](const Client& giver, Json arguments = Json::Object()) {
        return Function(giver, "CountGivenLives", std::move(arguments)).Body["givenLives"];
    };
    EXPECT_EQ(count(ann), 1);
    // Neither the other giver's id nor the total of 9 in the arguments finds its way into the
    // answer.
    EXPECT_EQ(count(cat, Json::Object({{"giverId", ann.Id()}, {"givenLives", 9}})), 1);
    // Dan did try, but a gift refused with 409 is not counted.
    EXPECT_EQ(count(dan), 0);
    EXPECT_EQ(count(bob), 0) << "receiving is not giving";
    // Dan's login with ann's ticket; even a call that only reads a count needs both to belong
    // together.
    Client impostor = dan;
    impostor.Login.Set("SessionTicket", ann.Login["SessionTicket"]);
    EXPECT_EQ(Post("/api/v1/EntryPoint", FunctionCall(impostor, "CountGivenLives", Json::Object())).Status, 403);
    EXPECT_EQ(
        Post("/api/v1/EntryPoint", Json::Object({{"FunctionArgument", Json::Object({{"func", "CountGivenLives"}})}}))
            .Status,
        401);
}

TEST_F(GroupsTest, SeedsTeamsThatOneOperatorCanFill) {
    const std::vector<std::string> seeded = services.Operate().SeedTeams(3);
    ASSERT_EQ(seeded.size(), 3u);
    const Client ann = Player("ann");
    const Json team = Function(ann, "GetGroupWithId", Json::Object({{"id", seeded[0]}})).Body;
    // Only a lower bound, so later steps measure the team before they add to it.
    ASSERT_GE(team["memberCount"].AsInt(), 3);
    // The leader is listed first, as the founder of a team made by a player is.
    EXPECT_EQ(Roles(team)[0].second, 3);

    // The made-up members have profiles, as players who synchronised would.
    const std::string firstMember = team["members"][0]["Id"].AsString();
    const Json profiles = Function(ann, "GetPlayerProfiles", Json::Object({{"playerIds", firstMember}})).Body;
    ASSERT_EQ(profiles.Size(), 1u);
    EXPECT_NE(profiles[0]["name"].StringOr(), "");

    ASSERT_EQ(Join(ann, team), 0);
    const int before = Current(ann)["memberCount"].AsInt();
    // Tops the team up to ten with ann included: if it has 4 members, 6 are added.
    services.Operate().AddTeamMembers(seeded[0], 10 - before);
    EXPECT_EQ(Current(ann)["memberCount"], 10);
    EXPECT_THROW(services.Operate().AddTeamMembers("nope", 1), std::exception);

    // Filled to the brim, the team still tells each of its members apart by name.
    services.Operate().AddTeamMembers(seeded[0], 50);
    // The team had ten members and fifty more were asked for, yet it stops at fifty, as the count
    // of ids below checks.
    const Json full = Current(ann);
    std::vector<std::string> ids;
    for (const Json& member : full["members"].Items())
        ids.push_back(member["Id"].AsString());
    ASSERT_EQ(ids.size(), 50u);
    // The function takes the ids as one string with commas between them, the form that the calls
    // with a single id also fit.
    const Json everyone = Function(ann, "GetPlayerProfiles", Json::Object({{"playerIds", Text::Join(",", ids)}})).Body;
    // A set drops repeated names, so fifty remain only if fifty profiles came back and no two
    // share a name.
    std::set<std::string> names;
    for (const Json& profile : everyone.Items())
        names.insert(profile["name"].StringOr());
    EXPECT_EQ(names.size(), 50u);
}

} // namespace
} // namespace pitfold
