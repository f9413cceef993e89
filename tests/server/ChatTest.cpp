/*
 * Tests the chat routes Subscribe, Publish and Poll over HTTP: what a channel keeps, who is
 * refused, what a repeated message does and how waiting readers are woken. Each test begins with
 * ann and bob in one team and eve in another, and the team's id, bare or with a suffix such as
 * _REQUESTS, names the channels. A message travels as JSON packed into the string Text, and
 * replies carry a Serial and a Sender beside it. The last two tests need requests that overlap, so
 * one leaves a Send unawaited and the other writes to plain sockets.
 */
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "support/ServicesTest.h"

namespace pitfold {
namespace {

class ChatTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The id serves twice: to let bob join, and as the name of the team's main channel.
        team = Function(ann, "CreateGroup", Json::Object({{"name", "Chatters"}})).Body["groupId"].AsString();
        Function(bob, "JoinGroup", Json::Object({{"groupId", team}}));
        // Eve leads a team of her own, so her refusals show that being in some team is not enough.
        Function(eve, "CreateGroup", Json::Object({{"name", "Others"}}));
    }

    static Json Text(const Client& author, const char* id, const char* text) {
        return Json::Object(
            {{"UniqId", id}, {"AuthorId", author.Id()}, {"Message", text}, {"Reported", Json::Array()}});
    }

    // The user in the body and the bearer token are set apart, so a test can pair a player with a
    // token that is not theirs. An empty bearer is replaced by the client's own chat token, so a
    // call without a token cannot be made through here.
    static Reply Call(const Client& client, const char* route, Json body, const std::string& bearer = {}) {
        body.Set("UserId", client.Id());
        return Post(std::string("/chat/v1/") + route, body, bearer.empty() ? ChatBearer(client) : bearer);
    }

    static std::vector<std::string> Ids(const Json& messages) {
        std::vector<std::string> ids;
        // Text is itself a JSON document in a string, hence the second parse before UniqId can be
        // read.
        for (const Json& message : messages.Items())
            ids.push_back(Json::Parse(message["Text"].AsString())["UniqId"].AsString());
        return ids;
    }

    // Member initialisers open the clients, so all three exist by the time SetUp founds teams with
    // them.
    Client ann = Open("ann", "phone");
    Client bob = Open("bob", "phone");
    Client eve = Open("eve", "phone");
    std::string team;
};

TEST_F(ChatTest, KeepsEachChannelsHistoryForTheTeamsMembersAndEchoesTheSender) {
    ASSERT_EQ(Publish(ann, team, Text(ann, "m1", "hello")).Status, 200);
    ASSERT_EQ(Publish(bob, team, Text(bob, "m2", "hi!")).Status, 200);
    ASSERT_EQ(Publish(bob, team + "_SEASONPASSGIFT", Json::Object({{"UniqId", "g1"}, {"AuthorId", bob.Id()}})).Status,
              200);

    // One call reads three channels; the one nobody wrote to still has its entry, an empty list.
    const Json history =
        Call(ann, "Subscribe",
             Json::Object({{"Channels", Json::Array({team, team + "_REQUESTS", team + "_SEASONPASSGIFT"})}}))
            .Body["Channels"];
    EXPECT_EQ(Ids(history[team]), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(history[team + "_REQUESTS"], Json::Array());
    EXPECT_EQ(Ids(history[team + "_SEASONPASSGIFT"]), (std::vector<std::string>{"g1"}));
    EXPECT_EQ(history[team][1]["Sender"], bob.Id());

    // The sender reads its own message back, as every reader does.
    const int64_t first = history[team][0]["Serial"].AsInt64();
    // A poll gives what came after the serial it names: from the serial of m1 on, that is m2
    // alone.
    const Json news = Call(bob, "Poll", Json::Object({{"Channels", Json::Object({{team, first}})}})).Body["Channels"];
    EXPECT_EQ(Ids(news[team]), (std::vector<std::string>{"m2"}));
}

TEST_F(ChatTest, RefusesStrangersOtherTeamsForgedAuthorsAndRubbish) {
    // A request must stand in the channel first, so that the answers to r1 below are refused for
    // what they say and not for want of a request.
    ASSERT_EQ(
        Publish(bob, team + "_REQUESTS",
                Json::Object({{"UniqId", "r1"}, {"AuthorId", bob.Id()}, {"Request", Json::Array()}, {"MaxLives", 5}}))
            .Status,
        200);
    const Json subscribe = Json::Object({{"Channels", Json::Array({team})}});
    // Each call is made while this table is built, from top to bottom; the loop below only checks
    // the statuses. An answer repeats the UniqId and AuthorId of the request and lists its sender
    // in Request, so an empty list leaves ann out and r9 points to nothing.
    const std::tuple<const char*, int> refused[] = {
        {"a stranger reads", Call(eve, "Subscribe", subscribe).Status},
        {"a stranger writes", Publish(eve, team, Text(eve, "x", "spam")).Status},
        {"a stranger polls", Call(eve, "Poll", Json::Object({{"Channels", Json::Object({{team, 0}})}})).Status},
        {"no chat token", Call(ann, "Subscribe", subscribe, "Bearer made-up").Status},
        {"a session ticket for a chat token", Call(ann, "Subscribe", subscribe, ann.Bearer()).Status},
        {"another player's token",
         Post("/chat/v1/Subscribe", Json::Object({{"UserId", ann.Id()}, {"Channels", Json::Array({team})}}),
              ChatBearer(bob))
             .Status},
        {"a token for a stranger", Post("/hosted/v1/GetChatToken", Json::Object(), "Bearer nobody").Status},
        {"a text in another's name", Publish(bob, team, Text(ann, "y", "I quit")).Status},
        {"an answer that does not count the sender",
         Publish(ann, team + "_REQUESTS",
                 Json::Object({{"UniqId", "r1"}, {"AuthorId", bob.Id()}, {"Request", Json::Array()}}))
             .Status},
        {"an answer to no request",
         Publish(ann, team + "_REQUESTS",
                 Json::Object({{"UniqId", "r9"}, {"AuthorId", bob.Id()}, {"Request", Json::Array({ann.Id()})}}))
             .Status},
        {"a message that is not JSON",
         Call(ann, "Publish", Json::Object({{"Channel", team}, {"Text", "{\"UniqId\":"}})).Status},
        {"a text too long", Publish(ann, team, Text(ann, "z", std::string(600, 'a').c_str())).Status},
        {"four channels",
         Call(ann, "Subscribe", Json::Object({{"Channels", Json::Array({team, team, team, team})}})).Status},
    };
    for (const auto& [what, status] : refused) {
        // Both bounds matter: a refusal is a 4xx, and an error inside the services, a 5xx, must
        // not pass for one.
        EXPECT_GE(status, 400) << what;
        EXPECT_LT(status, 500) << what;
    }
    const Json history =
        Call(ann, "Subscribe", Json::Object({{"Channels", Json::Array({team, team + "_REQUESTS"})}})).Body["Channels"];
    // Nothing refused was kept: the team's channel is still empty and r1 stands there once, as
    // bob's request.
    EXPECT_EQ(history[team], Json::Array());
    EXPECT_EQ(Ids(history[team + "_REQUESTS"]), (std::vector<std::string>{"r1"}));

    // The answer to a request rightly carries the request's author.
    EXPECT_EQ(Publish(ann, team + "_REQUESTS",
                      Json::Object({{"UniqId", "r1"}, {"AuthorId", bob.Id()}, {"Request", Json::Array({ann.Id()})}}))
                  .Status,
              200);
}

TEST_F(ChatTest, KeepsAMessageSentAgainOnceAndAnswersItAsTheFirstTime) {
    const Json hello = Text(ann, "m1", "hello");
    const Reply first = Publish(ann, team, hello);
    ASSERT_EQ(first.Status, 200);
    const Reply again = Publish(ann, team, hello);
    EXPECT_EQ(again.Status, 200);
    // An equal serial shows that the repeat was answered with the message already kept and not
    // stored under a new number.
    EXPECT_EQ(again.Body["Serial"], first.Body["Serial"]);

    // Only the same sender's same text is the same message: the answers to a request share its id.
    const Json request = Json::Object({{"UniqId", "r1"}, {"AuthorId", bob.Id()}, {"Request", Json::Array()}});
    ASSERT_EQ(Publish(bob, team + "_REQUESTS", request).Status, 200);
    Json answer = request;
    // The answer has the UniqId and AuthorId of the request and differs only in its list and its
    // sender, so a comparison by id alone would swallow it.
    answer.Set("Request", Json::Array({ann.Id()}));
    ASSERT_EQ(Publish(ann, team + "_REQUESTS", answer).Status, 200);
    // Sent twice, the answer is kept once: the history below has r1 two times, for the request and
    // one answer, not three.
    EXPECT_EQ(Publish(ann, team + "_REQUESTS", answer).Status, 200);

    // Nobody else finds a message out by sending it again.
    const std::tuple<const char*, int> refused[] = {
        {"a stranger", Publish(eve, team, hello).Status},
        {"a team mate in the sender's name", Publish(bob, team, hello).Status},
        {"another player's token",
         Post("/chat/v1/Publish", Json::Object({{"UserId", ann.Id()}, {"Channel", team}, {"Text", hello.Dump()}}),
              ChatBearer(bob))
             .Status},
        {"rubbish", Call(ann, "Publish", Json::Object({{"Channel", team}, {"Text", 12}})).Status},
    };
    // Integer division keeps the class of the status: 403 gives 4, while 200 gives 2 and 500 gives
    // 5.
    for (const auto& [what, status] : refused)
        EXPECT_EQ(status / 100, 4) << what;

    const Json history =
        Call(bob, "Subscribe", Json::Object({{"Channels", Json::Array({team, team + "_REQUESTS"})}})).Body["Channels"];
    EXPECT_EQ(Ids(history[team]), (std::vector<std::string>{"m1"}));
    EXPECT_EQ(Ids(history[team + "_REQUESTS"]), (std::vector<std::string>{"r1", "r1"}));
}

TEST_F(ChatTest, TakesASeasonPassNoticeOnlyFromATeamMateInTheirOwnName) {
    const std::string gifts = team + "_SEASONPASSGIFT";
    // A notice has a null Message and no Request list, which sets it apart from a chat text and
    // from an answer.
    const auto notice = [](const Client& author, const char* id) {
        return Json::Object({{"UniqId", id}, {"AuthorId", author.Id()}, {"Message", nullptr}});
    };
    // Sends the bearer just as given, even an empty one, which Call would replace with the
    // client's own token.
    const auto publishAs = [&](const Client& client, const std::string& bearer, const Json& body) {
        Json request = body;
        request.Set("UserId", client.Id());
        return Post("/chat/v1/Publish", request, bearer).Status;
    };
    // The body is the one ann may rightly send, so in the three cases that use it only the token
    // can be the reason for the refusal.
    const Json annsNotice = Json::Object({{"Channel", gifts}, {"Text", notice(ann, "g-ann").Dump()}});
    // The texts fail at different depths: "][" does not parse, "[1, 2]" parses but is no object,
    // and 7 is not even a string.
    const std::tuple<const char*, int> refused[] = {
        {"a stranger in their own name", Publish(eve, gifts, notice(eve, "g-eve")).Status},
        {"a stranger in a member's name", Publish(eve, gifts, notice(ann, "g-eve2")).Status},
        {"a member in another member's name", Publish(bob, gifts, notice(ann, "g-bob")).Status},
        {"a member that answers as for a life",
         Publish(bob, gifts,
                 Json::Object({{"UniqId", "g-ann"}, {"AuthorId", ann.Id()}, {"Request", Json::Array({bob.Id()})}}))
             .Status},
        {"another player's chat token", publishAs(ann, ChatBearer(bob), annsNotice)},
        {"a session ticket for a chat token", publishAs(ann, ann.Bearer(), annsNotice)},
        {"no token", publishAs(ann, "", annsNotice)},
        {"a text that is not JSON",
         publishAs(ann, ChatBearer(ann), Json::Object({{"Channel", gifts}, {"Text", "]["}}))},
        {"a list for a notice",
         publishAs(ann, ChatBearer(ann), Json::Object({{"Channel", gifts}, {"Text", "[1, 2]"}}))},
        {"a number for the text", publishAs(ann, ChatBearer(ann), Json::Object({{"Channel", gifts}, {"Text", 7}}))},
        {"no channel", publishAs(ann, ChatBearer(ann), Json::Object({{"Text", notice(ann, "g-x").Dump()}}))},
    };
    for (const auto& [what, status] : refused) {
        EXPECT_GE(status, 400) << what;
        EXPECT_LT(status, 500) << what;
    }

    // The same notice that was refused under wrong tokens now goes through, so a refused attempt
    // does not use up its id.
    ASSERT_EQ(Publish(ann, gifts, notice(ann, "g-ann")).Status, 200);
    const Json history = Call(bob, "Subscribe", Json::Object({{"Channels", Json::Array({gifts})}})).Body["Channels"];
    EXPECT_EQ(Ids(history[gifts]), (std::vector<std::string>{"g-ann"}));
    EXPECT_EQ(history[gifts][0]["Sender"], ann.Id());
}

TEST_F(ChatTest, WakesAWaitingReaderAsSoonAsATeamMateWrites) {
    // Nothing has been written yet, so the size is 0 and the poll starts before the first message.
    const int64_t last =
        Call(bob, "Subscribe", Json::Object({{"Channels", Json::Array({team})}})).Body["Channels"][team].Size();
    const Json poll = Json::Object({{"UserId", bob.Id()}, {"Channels", Json::Object({{team, last}})}, {"Wait", 10}});
    const Json publish =
        Json::Object({{"UserId", ann.Id()}, {"Channel", team}, {"Text", Text(ann, "now", "are you there?").Dump()}});
    // Both tokens are fetched beforehand, so the measured time holds only the publishing and the
    // wake-up.
    const std::string bobsToken = ChatBearer(bob);
    const std::string annsToken = ChatBearer(ann);

    // Both go out side by side: the poll waits on the services until the message arrives.
    Task<HttpResponseMessage> waiting = Send("/chat/v1/Poll", poll.ToText(), bobsToken);
    // Gives the poll time to arrive and begin its wait; if the message came first, the answer
    // would prove nothing about waking.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The clock starts just before the message goes out, so the pause above is not counted.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Await(Send("/chat/v1/Publish", publish.ToText(), annsToken)).StatusCode, 200);
    const HttpResponseMessage answer = Await(std::move(waiting));
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(Ids(Json::Parse(answer.Content)["Channels"][team]), (std::vector<std::string>{"now"}));
    // The bound covers the publishing and the poll's answer together, so a reader woken late fails
    // even if it gets the right message.
    EXPECT_LT(took, std::chrono::seconds(1));
}

/// A request written straight to the services on 127.0.0.1, whose answer is read when the test asks.
class OpenRequest {
public:
    // Connects and writes the whole request before it returns, without reading anything, so many
    // requests can stand open from one thread.
    OpenRequest(int port, const std::string& request) : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(uint16_t(port)), .sin_addr = {}, .sin_zero = {}};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("The services take no connection.");
        // One send may take only part of the text; the loop cuts off what went out and goes on
        // with the rest, so 300 bytes of which 200 were taken leave 100 for the next round.
        for (std::string_view left = request; !left.empty();) {
            // MSG_NOSIGNAL turns writing to a closed connection into an error return; otherwise
            // SIGPIPE would end the whole test process.
            const ssize_t sent = send(_socket, left.data(), left.size(), MSG_NOSIGNAL);
            if (sent <= 0) break;
            left.remove_prefix(size_t(sent));
        }
    }
    ~OpenRequest() { close(_socket); }
    // A copy would close the same descriptor a second time, which is why the test below keeps
    // these objects behind unique pointers.
    OpenRequest(const OpenRequest&) = delete;

    /// Whatever came until the services closed the connection or `until` passed.
    std::string Answer(std::chrono::steady_clock::time_point until) {
        std::string text;
        while (true) {
            // The time left is worked out anew each round, so an answer in many pieces cannot
            // stretch the deadline. Rounding up makes 0.4 ms a wait of 1 ms; rounded down it would
            // be 0 and end the loop early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd entry{.fd = _socket, .events = POLLIN, .revents = 0};
            // poll gives 0 when the time runs out and a negative number on an error; either way
            // the text so far is returned.
            if (left.count() <= 0 || poll(&entry, 1, int(left.count())) <= 0) break;
            char buffer[4096];
            const ssize_t count = recv(_socket, buffer, sizeof buffer, 0);
            // recv gives 0 once the other side has closed the connection, which is the usual end
            // of an answer here.
            if (count <= 0) break;
            text.append(buffer, size_t(count));
        }
        return text;
    }

private:
    int _socket;
};

// Writes out the request by hand, as OpenRequest sends bytes unchanged. Content-Length counts
// bytes, and size() of the dumped text is just that, also for letters that take several bytes.
std::string RawPost(const std::string& path, const Json& body, const std::string& authorization) {
    const std::string text = body.Dump();
    return fmt::format("POST {} HTTP/1.1\r\nHost: services\r\nContent-Type: application/json\r\nAuthorization: {}\r\n"
                       "Content-Length: {}\r\n\r\n{}",
                       path, authorization, text.size(), text);
}

TEST_F(ChatTest, ReadersWaitingForNewsBeyondTheWorkersLeaveANewcomerServedAtOnce) {
    using namespace std::chrono_literals;
    const int port = services.Server().Port();
    // The channel is empty and the poll starts at 0, so every copy of this request has to wait.
    const Json poll = Json::Object({{"UserId", bob.Id()}, {"Channels", Json::Object({{team, 0}})}, {"Wait", 10}});
    const std::string request = RawPost("/chat/v1/Poll", poll, ChatBearer(bob));
    std::vector<std::unique_ptr<OpenRequest>> waiting;
    // Forty more readers than workers: if each waiting reader held a worker, none would be left
    // for the newcomer.
    for (size_t i = 0; i < server::ServiceLimits().Workers + 40; ++i)
        waiting.push_back(std::make_unique<OpenRequest>(port, request));
    std::this_thread::sleep_for(300ms);

    const auto start = std::chrono::steady_clock::now();
    OpenRequest ping(port, "GET /ping HTTP/1.1\r\nHost: services\r\n\r\n");
    // The five seconds only keep a failing run from hanging; the real limit is the next line.
    EXPECT_THAT(ping.Answer(start + 5s), testing::EndsWith("pong"));
    // Answer returns before its deadline only when the connection closes or fails, so this bound
    // also needs the services to close it after "pong".
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(Publish(ann, team, Text(ann, "late", "still there?")).Status, 200);
    // Still measured from the start of the ping, so ping and publishing share the two seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

    // Every reader that waited hears the news at once.
    const auto until = std::chrono::steady_clock::now() + 3s;
    // Readers are read one after another against one common deadline, not three seconds each. An
    // answer that came while an earlier reader was being read waits in its socket, so the order of
    // reading costs nothing.
    size_t told = 0;
    for (const auto& reader : waiting)
        told += reader->Answer(until).find("still there?") != std::string::npos;
    EXPECT_EQ(told, waiting.size());
}

} // namespace
} // namespace pitfold
