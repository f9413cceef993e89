/*
 * Checks how asset bundles are downloaded, cached and updated, using bundles built in a temporary
 * folder. The fixture launches with a fetcher that reads the served folder, passes the bytes
 * through Tamper and counts requests. Launch can run again to play a restart, with the bundle
 * cache on disk carried over. Publish rebuilds what is served, as a new release would.
 */
#include "engine/assets/Bundles.h"

#include "core/Environment.h"
#include "core/async/Wait.h"
#include "core/io/Files.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/scene/FrameLoop.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

class BundlesTest : public EngineTest {
protected:
    BundlesTest() {
        Files::Write(Source("cakes/things/donut.json"), R"({"sugar": 1})");
        Files::Write(Source("cakes/things/labels.json"), R"(["sweet"])");
        Files::Write(Source("toys/things/ball.json"), R"({"bounce": 2})");
        Publish();
        // Read once and kept, because Publish writes this file again. Later launches must still
        // mount the catalogue of the first build.
        _shippedCatalog = Files::Read(_work.Path() / "shipped.json");
        Launch();
    }

    Files::Path Source(const std::string& path) const { return _work.Path() / "sources" / path; }
    static std::vector<Files::Path> CachedFiles() {
        return Files::List(Environment::Current().CacheFolder / "bundles");
    }
    void Publish() {
        BundleBuilder::Build({{_work.Path() / "sources"}, _work.Path() / "served", _work.Path() / "shipped.json"});
    }

    void Launch() {
        FrameLoop::Shutdown();
        Assets::Reset();
        MountFiles({{"bundles/catalog.json", _shippedCatalog}, {"things/apple.json", "{}"}});
        Bundles::SetFetcher([this](std::string address, Bundles::ByteCounter) {
            ++Requests;
            // Just the file name of the address matters here. Tamper is looked up at each request,
            // so a test can swap it after launch.
            return Deliver(Tamper(Files::Read(_work.Path() / "served" / Files::Path(address).filename())));
        });
        Await(Bundles::Initialize());
    }

    static Task<std::string> Deliver(std::string bytes) {
        // The bytes arrive a frame late, so a test can see progress at 0 and ask twice for one
        // bundle while it is under way.
        co_await NextFrame();
        co_return bytes;
    }

    std::function<std::string(std::string)> Tamper = std::identity();
    int Requests = 0;

private:
    TempFolder _work;
    std::string _shippedCatalog;
};

TEST_F(BundlesTest, DownloadsOnceByLabelOrKeyAndKeepsTheBundleForTheNextLaunch) {
    EXPECT_EQ(Bundles::GetDownloadSize({"things/apple"}), 0);
    // Both names in the second set lead to the cakes bundle, whose size must count once.
    EXPECT_GT(Bundles::GetDownloadSize({"cakes", "toys"}), Bundles::GetDownloadSize({"cakes", "sweet"}));
    EXPECT_THROW(Bundles::GetDownloadSize({"nothing"}), AssetError);

    const BundleDownload byLabel = Bundles::DownloadDependencies({"sweet"});
    const BundleDownload byKey = Bundles::DownloadDependencies({"things/donut"});
    EXPECT_EQ(byLabel.Progress(), 0);
    Await(WhenAll({byLabel.Done, byKey.Done}));
    EXPECT_EQ(byLabel.Progress(), 1);

    Launch();
    // Launch does not reset the counter, so 1 covers both downloads and the restart.
    EXPECT_EQ(Requests, 1);
    EXPECT_EQ(Assets::ReadJson("things/donut")["sugar"], 1);
    EXPECT_FALSE(Assets::Exists("things/ball"));

    EXPECT_TRUE(Bundles::ClearCache());
    EXPECT_FALSE(Assets::Exists("things/donut"));
    EXPECT_GT(Bundles::GetDownloadSize({"cakes"}), 0);
}

TEST_F(BundlesTest, NeverKeepsBytesThatTheCatalogueDoesNotList) {
    // Half a bundle, a bundle of the right length with one byte inverted, and a well-formed
    // archive with other contents, which only a comparison with the catalogue can tell apart.
    const std::function<std::string(std::string)> faults[] = {
        [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); },
        [](std::string bytes) { return bytes.replace(12, 1, 1, char(~bytes[12])); },
        [](std::string) { return BundleArchive::Pack({{"things/donut.json", "{}"}}); },
    };
    for (const auto& fault : faults) {
        Tamper = fault;
        EXPECT_THROW(Await(Bundles::DownloadDependencies({"cakes"}).Done), AssetError);
        EXPECT_THAT(CachedFiles(), testing::IsEmpty());
    }
    Tamper = std::identity();
    Await(Bundles::DownloadDependencies({"cakes"}).Done);

    // Damages the cached file itself, which the next launch must notice and count as not
    // downloaded.
    Files::Append(CachedFiles().at(0), "x");
    Launch();
    EXPECT_FALSE(Assets::Exists("things/donut"));
    EXPECT_GT(Bundles::GetDownloadSize({"cakes"}), 0);

    EXPECT_THROW(BundleCatalog::Parse(R"({"Bundles": [{"Digest": "../../x", "Size": 1}]})"), JsonError);
}

TEST_F(BundlesTest, ACatalogueUpdateReplacesOnlyTheBundlesThatChanged) {
    Await(Bundles::DownloadDependencies({"cakes", "toys"}).Done);
    // Building unchanged sources again must not look like an update.
    Publish();
    EXPECT_FALSE(Await(Bundles::CheckForCatalogUpdate()));

    Files::Write(Source("cakes/things/donut.json"), R"({"sugar": 5})");
    Publish();
    ASSERT_TRUE(Await(Bundles::CheckForCatalogUpdate()));
    Await(Bundles::UpdateCatalog());
    EXPECT_EQ(Bundles::GetDownloadSize({"toys"}), 0);
    Await(Bundles::DownloadDependencies({"cakes"}).Done);

    Launch();
    EXPECT_EQ(Assets::ReadJson("things/donut")["sugar"], 5);
    // The new cakes bundle and the untouched toys bundle; a third file would be the old cakes.
    EXPECT_EQ(CachedFiles().size(), 2u);
}

} // namespace
} // namespace pitfold
