/*
 * Checks the services that the rest of the game builds on: HTTP requests, files and preferences,
 * logging, consents, pooling, the rating popup and the lookup of modules. Most tests run on the
 * engine fixture, whose Await, RunFrames and RunSeconds move tasks and time forward, and whose
 * TakeErrors hands over the logged errors for comparison. HTTP tests mostly talk to a fake
 * network, but one opens a real socket. Much of the state is static or lies in the data folder, so
 * a restart is imitated by reloading or by making a new object over the same file.
 */
#include <netinet/in.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "core/Environment.h"
#include "core/io/Files.h"
#include "engine/scene/FrameLoop.h"
#include "platform/device/Browser.h"
#include "platform/device/Device.h"
#include "platform/device/KeyValueFile.h"
#include "platform/device/Preferences.h"
#include "platform/services/LocalConsentProvider.h"
#include "platform/services/StoreReview.h"
#include "sdk/config/CustomConverters.h"
#include "sdk/foundation/CrossModuleServiceProvider.h"
#include "sdk/foundation/Extensions.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "sdk/foundation/Stopwatch.h"
#include "sdk/http/HttpClientFactory.h"
#include "sdk/http/HttpRequestBuilder.h"
#include "sdk/logging/StreamLoggerFactory.h"
#include "sdk/pool/TarvoPool.h"
#include "sdk/privacy/Identifiers.h"
#include "sdk/privacy/PrivacyService.h"
#include "sdk/rating/RatingPopup.h"
#include "server/Call.h"
#include "support/EngineTest.h"
#include "support/FakeNetwork.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Cause = HttpRequestFailureCause;

class HttpTest : public EngineTest {
protected:
    static constexpr const char* Url = "https://example.test/a";

    // Awaits the request and returns its failure by value for closer checks. A request that
    // succeeds raises a logic_error, which fails the test; exceptions of other types pass through
    // unchanged.
    template <class T>
    static HttpRequestExecutionException FailureOf(Task<T> request) {
        try {
            Await(request);
        } catch (const HttpRequestExecutionException& error) {
            return error;
        }
        throw std::logic_error("The request succeeded.");
    }
};

TEST_F(HttpTest, RetriesServerErrorsWithGrowingPauses) {
    FakeNetwork network;
    network.Status = 503;
    // Retries come on top of the first attempt: two retries make three requests.
    const auto error = FailureOf(HttpRequestBuilder::GetRaw(Url).SetRetries(2).Build().ExecuteAsync());
    EXPECT_EQ(error.AttemptsMade, 3);
    EXPECT_EQ(error.HttpResponseMessage->StatusCode, 503);
    const auto requests = network.Take();
    ASSERT_EQ(requests.size(), 3u);
    // Pauses are measured from one sending to the next, so the second gap has to be the longer
    // one.
    EXPECT_NEAR(requests[1].SentAt - requests[0].SentAt, 3.25, 0.05);
    EXPECT_NEAR(requests[2].SentAt - requests[1].SentAt, 4.5, 0.05);
}

TEST_F(HttpTest, NamesTheCauseOfEachFailure) {
    struct Case {
        std::function<void(FakeNetwork&)> arrange;
        Cause cause;
        int attempts;
        const char* detail;
    };
    // With one retry allowed, an attempt count of 1 means that the cause is not retried and 2
    // means that it is. Both timeouts share a cause but differ here: a 408 from the server ends
    // the request at once, while the client's own limit, 2 seconds against a delay of 5, leads to
    // a second attempt.
    const Case cases[] = {
        {[](FakeNetwork& n) { n.Status = 404; }, Cause::NonSuccessStatusCode, 1, "404 (NotFound)"},
        {[](FakeNetwork& n) { n.Status = 408; }, Cause::Timeout, 1, "408"},
        {[](FakeNetwork& n) { n.DelaySeconds = 5; }, Cause::Timeout, 2, "Client side timeout."},
        {[](FakeNetwork& n) { n.IsDown = true; }, Cause::ConnectionError, 2, "Connection refused."},
        {[](FakeNetwork& n) { n.ContentType = "text/html"; }, Cause::UnsupportedResponsePayload, 1, "'text/html'"},
        {[](FakeNetwork& n) { n.Body = "{oops"; }, Cause::UnsupportedResponsePayload, 1, "deserialization"},
    };
    // Built once and executed for each case, so a built request must not carry its count of
    // attempts from one execution to the next.
    const auto request =
        HttpRequestBuilder::Post<Json>(Url).SetRetries(1).SetSingleRequestTimeout(TimeSpan(0, 0, 2)).Build();
    for (const Case& entry : cases) {
        FakeNetwork network;
        entry.arrange(network);
        const auto error = FailureOf(request.ExecuteAsync());
        EXPECT_EQ(std::pair(error.Cause, error.AttemptsMade), std::pair(entry.cause, entry.attempts)) << entry.detail;
        EXPECT_THAT(error.what(), HasSubstr(entry.detail));
    }
}

TEST_F(HttpTest, CancellingEndsTheRequestWithoutAnotherAttempt) {
    FakeNetwork network;
    network.DelaySeconds = 30;
    const CancellationSource cancellation;
    // Cancels 1 second into a 30 second wait. The failure is reported as a Timeout, and the single
    // request on the network shows that none of the three retries was used.
    cancellation.CancelAfter(1);
    const auto error =
        FailureOf(HttpRequestBuilder::GetRaw(Url).SetRetries(3).Build().ExecuteAsync(cancellation.Token()));
    EXPECT_EQ(error.Cause, Cause::Timeout);
    EXPECT_EQ(network.Take().size(), 1u);
}

TEST_F(HttpTest, ANamedClientKeepsItsHeadersWhenItIsRenewed) {
    FakeNetwork network;
    HttpClientFactory& factory = HttpClientFactory::Instance();
    factory.Configure("cdn", {.ExpireTime = TimeSpan::FromSeconds(1), .Headers = {{"X-Key", "k"}}});
    const auto first = factory.CreateClient("cdn");
    // Outlasts the expiry time of 1 second, so the request below is served by a renewed client,
    // which must still send the configured header.
    RunSeconds(2);
    Await(HttpRequestBuilder::GetRaw(Url).UseHttpClient("cdn").Build().ExecuteAsync());
    EXPECT_NE(factory.CreateClient("cdn"), first);
    EXPECT_EQ(network.Take().at(0).Headers.Find("x-key"), "k");
    // A line break inside the value would begin a second header, "C: d", so AddHeader itself
    // refuses it, before anything is built.
    EXPECT_THROW(HttpRequestBuilder::GetRaw(Url).AddHeader("A", "b\r\nC: d"), std::invalid_argument);
}

TEST_F(HttpTest, TheRealTransportGivesUpOnASilentOrAbsentServerAndReadsNoFiles) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the system pick a free one; getsockname reads back which it
    // was.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    // Nothing ever accepts. The system completes the connection from the backlog, so the client is
    // connected to a server that never answers and must run into its own time limit.
    listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    HttpTransport::RouteServicesTo(fmt::format("http://127.0.0.1:{}", ntohs(address.sin_port)));

    const auto request =
        HttpRequestBuilder::GetRaw(ServicesOrigin).SetSingleRequestTimeout(TimeSpan::FromSeconds(0.2)).Build();
    EXPECT_EQ(FailureOf(request.ExecuteAsync()).Cause, Cause::Timeout);
    // With the listener closed the port refuses connections, so the same request now fails for the
    // other cause.
    close(listener);
    EXPECT_EQ(FailureOf(request.ExecuteAsync()).Cause, Cause::ConnectionError);
    EXPECT_THROW(Await(HttpTransport::Send({.Url = "file://localhost/etc/passwd"})), HttpTransportError);
}

using DeviceTest = EngineTest;

TEST_F(DeviceTest, FilesStayInsideTheirRootAndOutOfTheShippedData) {
    IFileSystem& files = *IFileSystem::Default();
    const TargetDirectory root = TargetDirectory::Persistent;
    // The text starts with the three bytes of a UTF-8 byte order mark, which must be gone when it
    // is read back.
    Await(files.WriteTextFileAsync("a/b.save", root, "\xEF\xBB\xBFtext", true));
    EXPECT_EQ(Await(files.TryReadTextFileAsync("a/b.save", root)), "text");
    EXPECT_THAT(files.EnumerateFiles("", root, {"*.save", true}), ElementsAre(root.ToPath("a", "b.save")));
    EXPECT_FALSE(Await(files.TryReadTextFileAsync("missing", root)));
    // The Try methods report a refusal as false instead of throwing. The first path climbs out of
    // the root; the second treats the existing file a/b.save as a folder.
    EXPECT_FALSE(Await(files.TryWriteTextFileAsync("../outside", root, "x")));
    EXPECT_FALSE(Await(files.TryWriteTextFileAsync("a/b.save/below", root, "x")));
    // Shipped data is read-only: writing there throws a logic_error, while deleting just returns
    // false.
    EXPECT_THROW(files.WriteTextFile("x", TargetDirectory::StreamingAssets, "x"), std::logic_error);
    EXPECT_FALSE(files.DeleteFile("config/network.json", TargetDirectory::StreamingAssets));
}

TEST_F(DeviceTest, PreferencesOutlastARestartAndADamagedFileIsSetAside) {
    Preferences::SetInt("runs", 3);
    // Gives the preferences frames in which to reach the disk, as Reload reads them from there
    // again.
    RunFrames(2);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("runs"), 3);

    // JSON that breaks off after the key, as an interrupted write would leave it.
    Files::Write(DataFolder() / "preferences.json", "{\"runs\": ");
    Preferences::Reload();
    // The default of -1 tells a lost value apart from one taken from the spare: only the latter
    // gives 3.
    EXPECT_EQ(Preferences::GetInt("runs", -1), 3) << "The spare copy stands in.";
    EXPECT_TRUE(Files::Exists(DataFolder() / "preferences.json.damaged"));

    IPlatformPreferences::Default()->SetLocal("token", "secret");
    EXPECT_FALSE(IPlatformPreferences::Default()->GetShared("token"));
    // Octal 0600 lets the owner read and write the file and gives nobody else access, as it holds
    // tokens.
    EXPECT_EQ(int(std::filesystem::status(DataFolder() / "platform-preferences.json").permissions()), 0600);
}

TEST_F(DeviceTest, AnIdThatTheServicesWouldRefuseIsMadeAnewLikeAMissingOne) {
    const std::string longest(server::MaxShortTextBytes, 'a');
    // Each of these ids has to be replaced. In the first case the file itself exists, but holds a
    // default Json value as its id.
    const std::pair<const char*, Json> cases[] = {
        {"missing", Json()},
        {"empty", ""},
        {"not a text", 42},
        {"one byte too long", longest + "a"},
        {"a megabyte", std::string(1 << 20, 'a')},
    };
    // Kept because the loop points the environment at other folders; the last line of the test
    // puts it back.
    const Files::Path data = DataFolder();
    for (const auto& [what, id] : cases) {
        // Each in a data folder of its own, as each would be read by a start of its own.
        Environment::Current().DataFolder = data / what;
        Files::Write(Environment::Current().DataFolder / "device.json", Json::Object({{"id", id}}).Dump());
        const std::string made = Device::UniqueId();
        // RequiredText is the server's own check, so the new id is judged by the limits that
        // requests meet, not by a copy of them.
        EXPECT_NO_THROW(server::RequiredText(Json::Object({{"DeviceId", made}}), "DeviceId")) << what;
        EXPECT_EQ(Json::Parse(Files::Read(Environment::Current().DataFolder / "device.json"))["id"], made) << what;
        EXPECT_EQ(Device::UniqueId(), made) << what << ": it is kept";
    }
    Environment::Current().DataFolder = data / "longest";
    Files::Write(Environment::Current().DataFolder / "device.json", Json::Object({{"id", longest}}).Dump());
    EXPECT_EQ(Device::UniqueId(), longest) << "one that the services take stays";
    Environment::Current().DataFolder = data;
}

TEST_F(DeviceTest, AFileThatCannotBeReadIsNotTakenForAMissingOne) {
    const Files::Path file = DataFolder() / "who.json";
    // Puts a folder where the file was. Reading and writing then fail for every user, whereas
    // permission bits would not stop a test run as root.
    const auto makeUnreadable = [](const Files::Path& path) {
        Files::Delete(path);
        Files::CreateFolder(path);
    };
    {
        KeyValueFile who("who.json");
        who.Set("player", "ann");
        who.Save();
    }
    makeUnreadable(file);
    {
        KeyValueFile who("who.json");
        EXPECT_EQ(who.Get("player"), "ann") << "the spare stands in";
        who.Set("player", "bob");
        // The main file cannot be written, so Save throws, yet the value stays in memory and, as
        // the next reader shows, reaches the spare.
        EXPECT_THROW(who.Save(), FileError);
        EXPECT_EQ(who.Get("player"), "bob") << "what could not be written is kept";
    }
    EXPECT_EQ(KeyValueFile("who.json").Get("player"), "bob") << "the spare took it";

    // Now neither copy can be read. Set has to fail as well as Load: starting from an empty set
    // would let a later save overwrite data that may still be there.
    makeUnreadable(DataFolder() / "who.spare");
    KeyValueFile who("who.json");
    EXPECT_THROW(who.Load(), FileError);
    EXPECT_THROW(who.Set("player", "cy"), FileError);
    EXPECT_TRUE(Files::FolderExists(file)) << "nothing replaced what could not be read";

    // The preferences that say who plays here: a player found elsewhere and written to a file that cannot take it
    // reads back as that player, not as nobody.
    makeUnreadable(DataFolder() / "platform-preferences.json");
    Files::Write(DataFolder() / "platform-preferences.spare", R"({"activeLoginToken": "old"})");
    const auto preferences = IPlatformPreferences::Default();
    EXPECT_NO_THROW(IPlatformPreferences::RequireReadable());
    EXPECT_EQ(preferences->GetLocal("activeLoginToken"), "old");
    // Unlike KeyValueFile::Save, SetLocal does not throw when the file cannot be written; the
    // failure shows up among the logged errors checked below.
    preferences->SetLocal("playerId", "found");
    EXPECT_EQ(preferences->GetLocal("playerId"), "found");
    EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr("platform-preferences.json")));
}

TEST_F(DeviceTest, AForegroundStopwatchLeavesOutTheBackground) {
    const auto stopwatch = ForegroundOnlyStopwatchSource::SharedInstance().Start("load");
    RunSeconds(1);
    FrameLoop::SetPaused(true);
    RunSeconds(10);
    FrameLoop::SetPaused(false);
    RunSeconds(1);
    // One second before the pause and one after it count, the 10 between them do not: 2, not 12.
    EXPECT_NEAR(stopwatch->Elapsed().TotalSeconds(), 2, 0.05);
}

TEST_F(DeviceTest, OnlyWebAndMailAddressesAndTheGamesOwnPagesAreOpened) {
    EXPECT_TRUE(Browser::OpenUrl("https://example.test/terms"));
    EXPECT_EQ(Browser::LastUrl(), "https://example.test/terms");
    // A page of the content opens as the file address of the page itself.
    ASSERT_TRUE(Browser::OpenUrl("pages/help.html"));
    // The canonical path has its symbolic links and dots resolved, which is the form in which the
    // browser is given the page.
    EXPECT_EQ(Browser::LastUrl(),
              "file://" + std::filesystem::canonical(Environment::ShareFolder() / "content/pages/help.html").string());
    // Nothing that leaves the content, names what is not a page there, or could be read as an option or a command.
    for (const char* url : {"file:///etc/passwd", "/bin/sh", "--help", "https://a.test@b.test/", "http://a.test/ b",
                            "pages/../config/network.json", "./pages/help.html", "pages/missing.html", "pages",
                            "javascript:alert(1)", "pages/help.html; rm -rf ~", ""})
        EXPECT_FALSE(Browser::OpenUrl(url)) << url;
    // Still the page opened before the loop: a refused address does not become the last one.
    EXPECT_EQ(Browser::LastUrl(),
              "file://" + std::filesystem::canonical(Environment::ShareFolder() / "content/pages/help.html").string());
}

TEST(Converters, ReadLenientlyOverTheExistingValue) {
    Vec3 vector(5, 6, 7);
    // The first text sets x to 1, skips the null y and the unknown q, and leaves z alone. The
    // second is not an object and changes nothing, so (5, 6, 7) becomes (1, 6, 7).
    for (const char* text : {R"({"x": 1, "y": null, "q": [1]})", R"("text")"})
        ReadJson(Json::Parse(text), vector);
    EXPECT_EQ(vector, Vec3(1, 6, 7));
    auto color = FromJson<Color32>("#FF8000");
    // A channel is one byte, so 300 wraps to 300 - 256 = 44, which is 2C in hexadecimal. Green and
    // blue keep their values, and the alpha that the short form left out is written as FF.
    ReadJson(Json::Parse(R"({"r": 300})"), color);
    EXPECT_EQ(ToJson(color), "#2C8000FF");
    EXPECT_EQ(ToJson(FromJson<RectOffset>(Json::Parse(R"({"left": 4, "top": 1})"))).Dump(),
              R"({"top":1,"bottom":0,"right":0,"left":4})");
}

// Copies the messages out of each batch, as a span does not own what it points to. When broken it
// throws the exception by which an output declares itself unusable.
struct RecordingOutput : ILogOutput {
    void Push(std::span<const LogMessage> batch) override {
        if (isBroken) throw LogOutputUnusableException("broken");
        messages.insert(messages.end(), batch.begin(), batch.end());
    }

    bool isBroken = false;
    std::vector<LogMessage> messages;
};

using LoggingTest = EngineTest;

TEST_F(LoggingTest, FiltersByCategoryKeepsEarlyMessagesAndDropsABrokenOutput) {
    const auto broken = std::make_shared<RecordingOutput>();
    const auto output = std::make_shared<RecordingOutput>();
    broken->isBroken = true;
    // The broken output comes first in the list, so its failure must not keep the batch from the
    // one behind it.
    StreamLoggerFactory factory(std::make_shared<ConfigHandle<LoggerConfig>>(), {broken, output});
    // Logged before Initialize, this message has to be held back and delivered later.
    factory.Create("StateSync")->LogWarning("early");
    factory.Initialize();
    // Both traces have the same level, so only their categories decide that this one is dropped
    // and the next one kept.
    factory.Create("Tarvo.Sdk.Foundation.HttpClientFactory")->LogTrace("discarded");
    factory.Create("StateSync")->LogTrace("kept");
    // The messages are looked at only after Shutdown, by which time everything held has to be
    // pushed out.
    factory.Shutdown();

    ASSERT_EQ(output->messages.size(), 2u);
    EXPECT_EQ(output->messages[0].Message, "early");
    EXPECT_NE(output->messages[0].StackTrace, "");
    EXPECT_EQ(output->messages[1].Message, "kept");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("removing it from log output list")));
}

struct Gadget {
    virtual ~Gadget() = default;
};
// Always throws while being constructed, to show that one failing extension does not stop the
// others.
struct Unmakeable : Gadget {
    Unmakeable() { throw std::runtime_error("out of parts"); }
};
struct Makeable : Gadget {};
REGISTER_EXTENSION(Gadget, Unmakeable);
REGISTER_EXTENSION(Gadget, Makeable);

TEST_F(LoggingTest, AnExtensionThatCannotBeMadeIsLoggedUnderItsKindAndTheOthersAreMade) {
    // The text passed in names the kind in the error: "Failed to create ", then this text, the
    // type's name and, on a new line, the exception's message.
    EXPECT_EQ(Extensions<Gadget>::CreateAll("gadget of type").size(), 1u);
    EXPECT_THAT(TakeErrors(), ElementsAre("Failed to create gadget of type Unmakeable.\nout of parts"));
}

using SdkServicesTest = EngineTest;

TEST_F(SdkServicesTest, ConsentsAreAskedOnceAndInOrder) {
    std::vector<ConsentKind> asked;
    // Stands in for the player: notes each question and answers at once with a completed task,
    // refusing only ads tailoring.
    LocalConsentProvider::Prompt = [&](ConsentKind kind) {
        asked.push_back(kind);
        return Task<std::optional<ConsentStatus>>::Completed(
            kind == ConsentKind::AdsTailoring ? ConsentStatus::Denied : ConsentStatus::Granted);
    };
    PrivacyService privacy;
    privacy.RegisterProvider(std::make_shared<LocalConsentProvider>());
    Await(privacy.RequestAllConsents());
    // Neither the second request nor opening the management of a consent already given may ask
    // again, so the list keeps its three entries.
    Await(privacy.RequestAllConsents());
    Await(privacy.ShowConsentManagement(ConsentKind::TermsAndConditions));
    EXPECT_THAT(asked,
                ElementsAre(ConsentKind::TermsAndConditions, ConsentKind::AboveRequiredAge, ConsentKind::AdsTailoring));
    EXPECT_EQ(privacy.GetConsentStatus(ConsentKind::AdsTailoring), ConsentStatus::Denied);
    // Granted although the prompt was never asked about tracking.
    EXPECT_EQ(privacy.GetConsentStatus(ConsentKind::Tracking), ConsentStatus::Granted);
}

TEST_F(SdkServicesTest, TheAdvertisingIdIsUsedOnlyWithConsent) {
    Identifiers::SetDeviceAdvertisingIds("ad-id", "set-id");
    // The advertising id is known by now, but without tracking consent the install id is used
    // instead.
    EXPECT_EQ(Identifiers::GetUserId(), Identifiers::InstallId());
    Identifiers::SetTrackingConsent(true);
    EXPECT_EQ(Identifiers::GetUserId(), "ad-id");
    // A games id outranks the advertising id even with consent given, and has to survive the
    // reload of the preferences.
    Identifiers::SetTarvoGamesId("player", true);
    Preferences::Reload();
    EXPECT_EQ(Identifiers::GetUserId(), "player");
}

TEST_F(SdkServicesTest, APoolUsesItsCopiesAgainUpToItsCapacity) {
    const Ref<Node> source = Node::Create("Coin");
    auto limited = std::make_unique<PoolManager>(source);
    // Set while the pool is still outside any node, because its copies exist as soon as it has
    // been added. Capacity caps Preload: of the 5 wanted, 2 are made.
    limited->Capacity = 2;
    limited->Preload = 5;
    // Taken before the move below, which leaves `limited` empty.
    const Ref<PoolManager> pool = limited.get();
    Node::Create("Pool")->AddComponent(std::move(limited));
    EXPECT_EQ(pool->ReleasedCount(), 2u);

    const auto spawn = [&] { return TarvoPool::Spawn(source, {}, Math::Euler(0, 0, 0)); };
    const Ref<Node> first = spawn();
    spawn();
    // Two copies are out and the capacity is 2, so the third spawn returns nothing and logs an
    // error instead of growing the pool.
    EXPECT_FALSE(spawn());
    EXPECT_THAT(TakeErrors(), ElementsAre("Not enough capacity in pool to instantiate : Coin"));
    TarvoPool::Release(first);
    EXPECT_FALSE(first->IsActive());
    // The released copy was deactivated, not destroyed, and the next spawn hands out that same
    // node.
    EXPECT_EQ(spawn(), first);
}

TEST_F(SdkServicesTest, OnlyAGoodRatingGoesOnToTheStore) {
    Spawn(R"({"RatingPopup": {"minRatingToPublish": 4, "totalPlayTimeBeforeShowingInSeconds": 2,
                              "sessionPlayTimeBeforeShowingInSeconds": 1},
              "RatingPopupView": {}, "Animator": {}, "Button": {}})");
    // Too early: the popup wants 2 seconds of play in total and 1 in this session. The 3 seconds
    // that follow satisfy both.
    EXPECT_FALSE(RatingPopup::TryShow());
    RunSeconds(3);
    EXPECT_TRUE(RatingPopup::TryShow());
    // The launch count is a running total. A rating of 2 is below the minimum of 4 and leaves it
    // at 0; 9 brings it to 1 and is stored as 5.
    for (const auto [rating, launches] : {std::pair(2, 0), std::pair(9, 1)}) {
        RatingPopup::Instance()->Rate(rating);
        RunFrames(3);
        EXPECT_EQ(StoreReview::LaunchCount, launches);
    }
    EXPECT_EQ(RatingPopup::RatedValue(), 5);
    EXPECT_FALSE(RatingPopup::TryShow());
}

// Each module returns its own number, so the value received tells which module was asked.
template <int Number>
struct NumberModule : IServiceProvider<int> {
    std::shared_ptr<int> GetService() override { return std::make_shared<int>(Number); }
};
REGISTER_EXTENSION(IServiceProvider<int>, NumberModule<1>);
REGISTER_EXTENSION(IServiceProvider<int>, NumberModule<2>);

TEST(CrossModuleServiceProvider, AsksTheModuleOfTheHighestPriority) {
    EXPECT_EQ(*CrossModuleServiceProvider::GetService<int>(), 1);
    // The priority is set by the module's name as text, which has to match the type as it was
    // registered.
    CrossModuleServiceProvider::SetPriority("NumberModule<2>", 1);
    EXPECT_EQ(*CrossModuleServiceProvider::GetService<int>(), 2);
    // No module provides a float, so the result is empty rather than an exception.
    EXPECT_FALSE(CrossModuleServiceProvider::GetService<float>());
}

} // namespace
} // namespace pitfold
