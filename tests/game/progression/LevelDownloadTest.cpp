/*
 * Runs the download of level layouts and bundles against a pretend server that answers from a
 * temporary folder. Tests change the files in that folder, the connection or the room on disk,
 * then start a blocking download for the current level or the background chain for the coming
 * ones. Results are read from the cache folders, the retry views, the analytics events, and the
 * counts that the server keeps of requests and of how many were open at once. Most of the order is
 * in the fixture's constructor, where content is built and served before the game's startup steps
 * ask for it.
 */
#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/ui/UiInspector.h"
#include "engine/ui/controls/Button.h"
#include "game/backend/BackendTelemetry.h"
#include "game/backend/ConnectivityManager.h"
#include "game/config/tunables/DVR.h"
#include "game/progression/ProgressionService.h"
#include "game/progression/bundles/BundleDownloadManager.h"
#include "game/progression/download/BackgroundLevelDownloadManager.h"
#include "game/progression/download/LevelContentDownloadController.h"
#include "game/progression/download/LevelDataSource.h"
#include "game/progression/download/LevelDownloadTelemetry.h"
#include "game/progression/download/TextContentDownloader.h"
#include "game/startup/steps/ContentBundleSteps.h"
#include "game/ui/loading/ReloadLoadingView.h"
#include "platform/http/HttpTransport.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/metrics/IMetricRecorder.h"
#include "sdk/metrics/MetricLabel.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The smallest layout these tests use as valid. A bare "{}" counts as corrupted, so the list of
// items is needed.
constexpr const char* Layout = R"({"InstantiateData": [{"itemId": "apple", "itemData": [{}]}]})";
// More than the chunk of 6 used below, so that one test needs a second chunk.
constexpr int LevelCount = 8;

/// One pack of served levels, "1" to "8"; level N has the layout "N.json" and needs the bundle "bN".
class LevelDownloadTest : public SavedGameTest {
protected:
    LevelDownloadTest() {
        auto pack = std::make_shared<LevelPackData>(LevelPackData{"a"});
        for (int number = 1; number <= LevelCount; ++number) {
            const std::string name = std::to_string(number);
            // The empty label stands in front of the real one on purpose of the data: a level with
            // it must still get its bundle.
            pack->LevelDatas.push_back(std::make_shared<LevelData>(
                LevelData{.Name = name, .RemoteLevelUrl = name + ".json", .UsedLabels = {"", "b" + name}}));
            Files::Write(_work.Path() / "sources" / ("b" + name) / (name + ".json"), "{}");
        }
        // Makes a bundle from each folder "bN" and puts the results where the server looks. The
        // catalogue goes to a separate file, because it is mounted as a shipped asset and not
        // served.
        BundleBuilder::Build({{_work.Path() / "sources"}, Served(), _work.Path() / "catalog.json"});
        for (const auto& level : pack->LevelDatas)
            Files::Write(Served() / level->RemoteLevelUrl, Layout);
        MountFiles({{"bundles/catalog.json", Files::Read(_work.Path() / "catalog.json")}});
        HttpTransport::SetHandler(
            [this](HttpRequestMessage request, CancellationToken) { return Answer(request.Url); });

        // Holds the same level objects as the normal pack, so changing a level in a test changes
        // it in both.
        const auto endless = std::make_shared<LevelPackData>(LevelPackData{"endless", 0, "", "", pack->LevelDatas});
        // The configuration has to be in place before the progression service is initialized,
        // which is the next step.
        DVR::ProgressionDataLive().SetValue(ToJson(LevelPackConfig{"test", {pack}, {endless}}).Dump());
        Await(ProgressionService::Instance()->Initialize());
        Await(ContentBundleInitStep().ExecuteAsync());
        Await(RemoteCatalogFetchStep().ExecuteAsync());
        Prefab<>(ConnectivityManager::TemplateKey).Instantiate();
        // Waits until the connection counts as online, so tests start from a known state and go
        // offline themselves.
        RunUntil(ConnectivityManager::IsOnline);
        Spawn(R"({"use": "screens/startup/download"})");
        ILoadingView::Current = std::make_shared<ReloadLoadingView>();

        AnalyticsEventTracker::EventTracked.Subscribe(Forever, [this](const AnalyticsEvent& event) {
            const Json data = event.GetData();
            if (event.EventName() != "level_download") return;
            // Flattens an event to a line such as "3 background layout failed", which lets tests
            // compare name, type, category and status in one go.
            Events.push_back(fmt::format("{} {} {} {}", data["level_name"].ToText(), data["type"].ToText(),
                                         data["category"].ToText(), data["status"].ToText()));
        });
    }

    Files::Path Served() const { return _work.Path() / "served"; }
    static std::vector<Files::Path> CachedLayouts() {
        return Files::List(TargetDirectory::Persistent.ToPath("levels"));
    }
    static Task<> DownloadCurrent() {
        return LevelContentDownloadController::Instance()->DownloadCurrentLevelContent();
    }

    // Waits up to 5 seconds for the retry button inside the named view, and returns false if it
    // does not come.
    static bool Shows(const std::string& view) {
        return RunUntil([&] { return UiInspector::FindButton(view + "/retryButton").has_value(); }, 5);
    }
    // Clicks the control directly and throws if no retry button is shown, so call it only after
    // Shows has succeeded.
    static void Retry() { UiInspector::FindButton("retryButton").value().Owner->Get<Button>()->Click(); }

    static void RunBackgroundChain() {
        BackgroundLevelDownloadManager::Instance()->ScheduleLevelsDownload();
        // A failed assertion here leaves only this helper. The calling test goes on and reports
        // its own failures as well.
        ASSERT_TRUE(RunUntil([] { return !BackgroundLevelDownloadManager::Instance()->DownloadsScheduled(); }));
        RunSeconds(2);
    }

    std::vector<std::string> Events;
    std::map<std::string, int> Requests;
    /// By extension.
    std::map<std::string, int> MostAtOnce;

private:
    // Takes the address by value, because the coroutine goes on after the handler has returned and
    // its request is gone.
    Task<HttpResponseMessage> Answer(std::string url) {
        const Files::Path name = Files::Path(url).filename();
        // Anything that is not content gets an empty success and is not counted.
        if (!Text::Contains(url, "/content/")) co_return {.StatusCode = 200};
        ++Requests[name];
        // The reference is held across the wait while other requests may add extensions. That
        // works because a std::map does not move its entries when it grows.
        int& open = _open[name.extension()];
        MostAtOnce[name.extension()] = std::max(MostAtOnce[name.extension()], ++open);
        // Keeps the request open for a while. Without the wait, requests would never overlap and
        // MostAtOnce would stay at 1.
        co_await WaitRealSeconds(0.1);
        --open;
        // Read after the wait, so the answer has the file as it is at that moment, and a missing
        // file becomes a 404.
        const std::optional<std::string> bytes = Files::TryRead(Served() / name);
        co_return {.StatusCode = bytes ? 200 : 404, .Content = bytes.value_or("")};
    }

    TempFolder _work;
    std::map<std::string, int> _open;
};

TEST_F(LevelDownloadTest, HoldsThePlayerOnRetryUntilLayoutAndBundlesHaveArrived) {
    HttpTransport::SetOffline(true);
    // This one task spans the whole test: failures do not end it, they only make it wait for the
    // next retry.
    const Task<> ready = DownloadCurrent();
    ASSERT_TRUE(Shows("noConnectionView"));
    HttpTransport::SetOffline(false);

    // A sign-in page, JSON cut off in the middle, nothing at all, and valid JSON without items.
    // The server answers each with status 200, so only the content can give it away.
    for (const char* wrong : {"<html>Sign in to this network</html>", R"({"InstantiateData": [{"itemId")", "", "{}"}) {
        Files::Write(Served() / "1.json", wrong);
        Retry();
        ASSERT_TRUE(Shows("downloadFailedView"));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Level data corrupted"))) << wrong;
        RunFrames(5);
        // Checked a few frames later, so that a late write would be noticed. A bad layout in the
        // cache would be used again next time.
        EXPECT_THAT(CachedLayouts(), IsEmpty()) << wrong;
    }
    EXPECT_THAT(UiInspector::Problems(), IsEmpty());

    Files::Write(Served() / "1.json", Layout);
    Retry();
    Await(ready);
    EXPECT_TRUE(Assets::Exists("1"));
    EXPECT_EQ(CachedLayouts().size(), 1u);
    EXPECT_THAT(UiInspector::Texts(), IsEmpty());

    // Offline, this can only finish if both the layout and the bundle are already on the device.
    HttpTransport::SetOffline(true);
    Await(DownloadCurrent());
}

/// Keeps the labels of each counter made under one name, as "name=value".
class CountedMetrics : public NoMetricsRecorderFactory {
public:
    explicit CountedMetrics(std::string name) : _name(std::move(name)) {}

    std::shared_ptr<IMetricRecorder> CreateCounter(std::string name, Unit unit, MetricLabels labels) override {
        if (name == _name) {
            std::vector<std::string>& texts = Made.emplace_back();
            // Empty label pointers are skipped, and a label without a value is kept as "name=?",
            // so a missing value shows in the comparison.
            for (const auto& label : labels)
                if (label) texts.push_back(label->Name() + "=" + label->StringValue().value_or("?"));
        }
        // The counter is recorded before this line, because the arguments are moved away here.
        return NoMetricsRecorderFactory::CreateCounter(std::move(name), std::move(unit), std::move(labels));
    }

    std::vector<std::vector<std::string>> Made;

private:
    std::string _name;
};

TEST_F(LevelDownloadTest, CountsEachRetryOfferedWithThePlayersCountryAndWhy) {
    const auto metrics = std::make_shared<CountedMetrics>("pfd.cdn.retry_shown");
    /// The metrics and the country as the telemetry had them, whatever the test ends with.
    const struct Restored {
        // Both members take the current values when the object is created, which must happen
        // before the replacements below. The destructor puts them back even when an ASSERT leaves
        // the test early.
        std::shared_ptr<IMetricRecorderFactory> Metrics = IMetricRecorderFactory::Default();
        std::function<std::shared_ptr<IMetricLabel>()> Country = BackendTelemetry::Filled().countryLabel;
        ~Restored() {
            IMetricRecorderFactory::SetDefault(Metrics);
            BackendTelemetry::Filled().countryLabel = Country;
        }
    } restored;
    IMetricRecorderFactory::SetDefault(metrics);
    BackendTelemetry::Filled().countryLabel = [] { return MakeLabel("country", "nz"); };

    HttpTransport::SetOffline(true);
    const Task<> ready = DownloadCurrent();
    ASSERT_TRUE(Shows("noConnectionView"));
    HttpTransport::SetOffline(false);
    // Online again but with a bad layout, so the second offer has the reason "fail" where the
    // first had "conn".
    Files::Write(Served() / "1.json", "{}");
    Retry();
    ASSERT_TRUE(Shows("downloadFailedView"));
    // The corrupted layout logs an error that is expected here, so it is taken out.
    TakeErrors();
    Files::Write(Served() / "1.json", Layout);
    Retry();
    Await(ready);

    // Exactly two entries: the last retry succeeds and must not add a third.
    EXPECT_THAT(metrics->Made,
                ElementsAre(ElementsAre("country=nz", "reason=conn"), ElementsAre("country=nz", "reason=fail")));
}

TEST_F(LevelDownloadTest, FetchesComingLevelsInChunksAndWithinItsLimits) {
    DVR::LevelDownloaderConfig().SetValue(R"({"LevelsInSingleChunk": 6})");
    BackgroundLevelDownloadManager::Instance()->ScheduleLevelsDownload();
    // Counted before a frame has run: the first chunk of 6 is started within the call, and the
    // other 2 levels follow later.
    EXPECT_EQ(Events.size(), 6u);
    RunSeconds(3);

    EXPECT_FALSE(BackgroundLevelDownloadManager::Instance()->DownloadsScheduled());
    EXPECT_EQ(std::ssize(CachedLayouts()), LevelCount);
    EXPECT_TRUE(Assets::Exists("8"));
    // The chunk has 6 layouts, yet at most 5 are open together, so the limit on open requests
    // applies inside a chunk. Bundles have a smaller limit of their own.
    EXPECT_EQ(MostAtOnce[".json"], 5);
    EXPECT_EQ(MostAtOnce[".bundle"], 2);
    // No layout or bundle is fetched twice, also not when the second chunk starts.
    EXPECT_THAT(Requests, testing::Each(testing::Pair(testing::_, 1)));
}

TEST_F(LevelDownloadTest, OnANearlyFullDiskKeepsLayoutsInMemoryAndLeavesTheRoomToTheSaves) {
    // Uses a folder of its own, apart from the one the level downloads write to.
    const auto downloader = std::make_shared<TextContentDownloader>(IFileSystem::Default(), "spare");
    const Files::Path cache = TargetDirectory::Persistent.ToPath("spare");
    // The folder may not exist as long as nothing was written, and then the count is 0.
    const auto onDisk = [&] { return std::filesystem::is_directory(cache) ? Files::List(cache).size() : 0u; };
    const std::string first = "https://cdn.example/content/1.json";
    // Far more room than a layout takes, and less than what the saves keep for themselves.
    Files::LimitRoom(DataFolder(), Files::BytesUnder(DataFolder()) + (1 << 20));
    EXPECT_EQ(Await(downloader->GetFileContents(first)).Contents, Layout);
    RunSeconds(1);
    EXPECT_EQ(onDisk(), 0u) << "nothing written";
    EXPECT_EQ(Await(downloader->GetFileContents(first)).Contents, Layout) << "it is served from memory";
    // Two reads and one request, so the second was not fetched again.
    EXPECT_EQ(Requests["1.json"], 1);

    Files::LimitRoom(DataFolder(), std::numeric_limits<std::uintmax_t>::max());
    // A different layout, whose arrival also gets the first one written. That is why two files are
    // expected after one new download.
    EXPECT_TRUE(Await(downloader->GetFileContents("https://cdn.example/content/2.json")).Success);
    RunSeconds(1);
    EXPECT_EQ(onDisk(), 2u) << "with room again, what waited in memory is written too";
}

TEST_F(LevelDownloadTest, OnANearlyFullDiskTheComingLevelsArePlayedFromMemory) {
    const auto stored = [] {
        return Files::BytesUnder(TargetDirectory::Persistent.ToPath("levels")) +
               Files::BytesUnder(Environment::Current().CacheFolder / "bundles");
    };
    const std::uintmax_t before = stored();
    // Allows 1 << 20 bytes, which is 1,048,576, beyond what the data folder holds now.
    Files::LimitRoom(DataFolder(), Files::BytesUnder(DataFolder()) + (1 << 20));
    RunBackgroundChain();
    // Measured before the limit is lifted, since layouts waiting in memory may be written once
    // there is room.
    const std::uintmax_t after = stored();
    Files::LimitRoom(DataFolder(), std::numeric_limits<std::uintmax_t>::max());
    EXPECT_EQ(after, before) << "neither layouts nor bundles are written";
    EXPECT_TRUE(Assets::Exists("8"));
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST_F(LevelDownloadTest, GivesUpOnALayoutThatNeverComesAndReportsItAsFailed) {
    // Two ways to fail: level 3 is answered with a 404, level 4 with a success whose content does
    // not parse.
    Files::Delete(Served() / "3.json");
    Files::Write(Served() / "4.json", "<html>");
    RunBackgroundChain();

    EXPECT_EQ(Requests["3.json"], 2) << "once with the others, and once in a pass that brings nothing";
    EXPECT_THAT(Events, Contains("3 background layout failed"));
    EXPECT_THAT(Events, Contains("4 background layout failed"));
    // Without a layout the level's bundle is not even started.
    EXPECT_THAT(Events, Not(Contains("3 background assets started")));
    // The two failures do not hold up the other six.
    EXPECT_EQ(std::ssize(CachedLayouts()), LevelCount - 2);
    TakeErrors();

    // A failure is not remembered for good: once the files are right, a new run fetches the two
    // that are missing.
    Files::Write(Served() / "3.json", Layout);
    Files::Write(Served() / "4.json", Layout);
    RunBackgroundChain();
    EXPECT_EQ(std::ssize(CachedLayouts()), LevelCount);
}

TEST_F(LevelDownloadTest, ABlockingDownloadTakesOverItsBackgroundTwinAndHoldsTheQueue) {
    const auto& source = LevelDataSource::Instance();
    const auto& levels = ProgressionService::Instance()->GetActivePack()->LevelDatas;
    source->RequestLevelAssetsBackgroundDownload(levels[0]);
    // Asks for the same level while its background download is already under way.
    const auto blocking = source->RequestLevelAssetsBlockingDownload(*levels[0]);
    source->RequestLevelAssetsBackgroundDownload(levels[1]);
    // The result may only be read once the download has ended. Before that it throws instead of
    // returning a value.
    EXPECT_THROW(blocking->DownloadResult(), std::logic_error);
    RunSeconds(1);

    EXPECT_EQ(blocking->DownloadResult(), DownloadResult::Succeeded);
    // Two bundles could be open at once, so 1 shows both that the twins share a request and that
    // level 2 waited.
    EXPECT_EQ(MostAtOnce[".bundle"], 1);
    // Level 2 starts only after the blocking download has completed. The background twin still
    // gets its own completed event, although it shares the transfer.
    EXPECT_THAT(Events, ElementsAre("1 background assets started", "1 blocking assets started",
                                    "1 blocking assets completed", "2 background assets started",
                                    "1 background assets completed", "2 background assets completed"));
}

TEST_F(LevelDownloadTest, ReportsDownloadsThatWereCutOffOnce) {
    using namespace LevelDownloadTelemetry;
    TrackDownloadStarted("1", DownloadType::Blocking, Category::Layout, 1);
    TrackDownloadStarted("2", DownloadType::Background, Category::Assets, 1);
    // Closes level 1, so only level 2 is left open as if the game had been cut off.
    TrackDownloadCompleted("1", DownloadType::Blocking, Category::Layout, true, 1, 1);
    Events.clear();
    RecoverUncompletedEvents();
    // The second call must find nothing, as the first one settles the open entry.
    RecoverUncompletedEvents();
    EXPECT_THAT(Events, ElementsAre("2 background assets aborted"));
}

TEST_F(LevelDownloadTest, AShippedLayoutMustLieInTheAssetsFolderAndParse) {
    const auto& source = LevelDataSource::Instance();
    const auto level = ProgressionService::Instance()->GetActiveLevelData();
    // Without a remote address the level has to come from its path in the assets.
    level->RemoteLevelUrl.clear();
    // An absolute path and one that climbs out of the assets folder. The first leads to a valid
    // layout, so only its place can be the reason for the refusal.
    for (const std::string& path : {(Served() / "1.json").string(), std::string("../content/scenes/Init.json")}) {
        level->JsonFilePath = path;
        EXPECT_THAT(Await(source->GetLevelDataAvailability(1)).ValidationProblems,
                    ElementsAre(LevelValidationProblem::LevelNotResolvable));
    }

    // Lies inside the assets folder but is no layout, so it gets past the check of the path and
    // fails when it is loaded.
    level->JsonFilePath = "sprites/coin.svg";
    const Task<> ready = DownloadCurrent();
    EXPECT_TRUE(Shows("downloadFailedView"));
    // The path stays wrong, but the address is back. The waiting download looks at the level again
    // on retry and takes the remote layout.
    level->RemoteLevelUrl = "1.json";
    Retry();
    Await(ready);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Couldn't load asset from sprites/coin.svg")));
}

} // namespace
} // namespace pitfold
