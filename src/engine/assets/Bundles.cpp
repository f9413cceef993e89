/*
 * Keeps downloadable bundles in step with a catalogue. A catalogue, shipped or downloaded, is
 * taken into `state`, and those of its bundles that lie in the cache are mounted. A request for
 * keys is resolved to the bundles not yet mounted; each is fetched, checked and cached on a
 * worker, then mounted. The bundle's digest identifies it throughout: as mount name, cache file
 * name and key of its transfer. `SetFetcher` has to come before anything that downloads, and
 * `Initialize` before keys are looked up, since until then the catalogue is empty.
 */
#include "engine/assets/Bundles.h"

#include <set>

#include "core/Environment.h"
#include "core/Log.h"
#include "core/async/Workers.h"
#include "core/io/Digest.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "engine/assets/Assets.h"
#include "engine/assets/BundleCatalog.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold::Bundles {
namespace {

namespace fs = std::filesystem;

// Copies share the same counter, so a caller's copy shows the progress of the one download.
struct Transfer {
    Task<> Done;
    ByteCounter Received;
    int64_t Size = 0;
};

struct State {
    Fetcher Fetch;
    std::function<std::string(const std::string&)> Transform;
    BundleCatalog Catalog;
    // Digest of the catalogue's text as it was received, to be compared with the server's small
    // digest file.
    std::string CatalogHash;
    /// Both by the bundle's digest.
    std::set<std::string> Mounted;
    std::map<std::string, Transfer> Transfers;
};

State state;
const FrameHook forgetOnShutdown(FramePhase::Shutdown, [] { state = {}; });

fs::path CacheFolder() {
    return Environment::Current().CacheFolder / "bundles";
}
fs::path UpdatedCatalogFile() {
    return Environment::Current().CacheFolder / "catalog.json";
}
std::string MountName(const std::string& digest) {
    return "bundle " + digest;
}

// Without a shipped catalogue an empty one stands in, so start-up takes the same path either way.
std::string ShippedCatalogText() {
    return Assets::Exists(ShippedCatalogKey) ? Assets::ReadBytes(ShippedCatalogKey) : ToJson(BundleCatalog{}).Dump();
}

Task<std::string> Fetch(const std::string& location, ByteCounter received = nullptr) {
    return Require(state.Fetch, "the bundles' fetcher")(state.Transform ? state.Transform(location) : location,
                                                        std::move(received));
}

// The placeholder is left in the address, as in a bundle's location, so the same transform
// resolves both.
Task<std::string> FetchCatalogFile(const char* name) {
    return Fetch(fmt::format("{}/{}", BundleCatalog::RemotePlaceholder, name));
}

void Mount(const BundleEntry& bundle, BundleArchive::Contents contents) {
    std::vector<AssetFile> files;
    // The bytes are moved into a shared string, so that copying the reader does not copy a whole
    // file's content.
    for (auto& [path, bytes] : contents)
        files.push_back({path, [bytes = std::make_shared<std::string>(std::move(bytes))] { return *bytes; }});
    Assets::Mount(MountName(bundle.Digest), std::move(files));
    state.Mounted.insert(bundle.Digest);
}

/// Unmounts and deletes the bundles that `catalog` does not list.
void DropAllBut(const BundleCatalog& catalog) {
    const auto isListed = [&](const std::string& digest) {
        return std::ranges::find(catalog.Bundles, digest, &BundleEntry::Digest) != catalog.Bundles.end();
    };
    // Walks a copy of the set, because the loop erases from the original.
    for (const std::string& digest : std::set(state.Mounted)) {
        if (isListed(digest)) continue;
        Assets::Unmount(MountName(digest));
        state.Mounted.erase(digest);
    }
    // Cache files are named by digest, so the same test serves for them. This also removes files
    // of bundles that were never mounted in this run.
    for (const fs::path& file : Files::List(CacheFolder()))
        if (!isListed(file.filename().string())) Files::Delete(file);
}

/// On a worker.
std::optional<BundleArchive::Contents> ReadCached(const BundleEntry& bundle, const fs::path& file) {
    // Every failure caught here ends as an empty result: the bundle stays unmounted, counts as
    // missing, and is downloaded when a key needs it.
    try {
        const std::optional<std::string> bytes = Files::TryRead(file);
        if (!bytes) return {};
        if (bundle.Matches(*bytes)) return BundleArchive::Unpack(*bytes);
        Log::Warning("The cached bundle \"{}\" is damaged, and will be downloaded again.", bundle.Name);
        Files::Delete(file);
    } catch (const std::exception& error) {
        Log::Warning("The cached bundle \"{}\" cannot be read: {}", bundle.Name, error.what());
    }
    return {};
}

// The entry is taken by value, since a reference into the catalogue might not outlive the wait for
// the worker.
Task<> MountIfCached(BundleEntry bundle) {
    if (state.Mounted.contains(bundle.Digest)) co_return;
    auto contents =
        co_await RunOnWorker([bundle, file = CacheFolder() / bundle.Digest] { return ReadCached(bundle, file); });
    if (contents) Mount(bundle, std::move(*contents));
}

Task<> UseCatalog(std::string text) {
    // Parsing comes first: if it throws, the previous catalogue and its digest both stay in place.
    state.Catalog = BundleCatalog::Parse(text);
    state.CatalogHash = Digest::Sha256Hex(text);
    std::vector<Task<>> mounts;
    for (const BundleEntry& bundle : state.Catalog.Bundles)
        mounts.push_back(MountIfCached(bundle));
    co_await WhenAll(std::move(mounts));
}

/// The catalogue that was downloaded last, unless the game has since been replaced by one that ships another.
std::optional<std::string> ReadUpdatedCatalog(const std::string& shippedText) {
    try {
        // A file that is not there reads as "{}", which fails the comparison below and gives
        // nothing, without a warning.
        const Json stored = Json::Parse(Files::TryRead(UpdatedCatalogFile()).value_or("{}"));
        if (stored["Replaces"].StringOr() != Digest::Sha256Hex(shippedText)) return {};
        // Parsed only as a check. Malformed text must fail here, where the caller falls back to
        // the shipped catalogue, and not later in `UseCatalog`.
        BundleCatalog::Parse(stored["Text"].AsString());
        return stored["Text"].AsString();
    } catch (const std::exception& error) {
        Log::Warning("The cached bundle catalogue cannot be read: {}", error.what());
        return {};
    }
}

/// On a worker. A full disk does not keep the player from the level: the bundle then lasts for this run only. Nor
/// does a nearly full one take it, whose room the player's saves need more.
BundleArchive::Contents CheckAndCache(const BundleEntry& bundle, const std::string& bytes, const fs::path& file) {
    // Checked before unpacking and writing, so bytes that do not match the catalogue reach neither
    // the mounts nor the cache.
    if (!bundle.Matches(bytes))
        throw AssetError("The download of the bundle \"" + bundle.Name + "\" is not what the catalogue lists.");
    BundleArchive::Contents contents = BundleArchive::Unpack(bytes);
    if (Files::RoomLeft(file) < Files::SpareRoomBytes) return contents;
    try {
        Files::WriteAtomic(file, bytes);
    } catch (const FileError& error) {
        Log::Warning("The bundle \"{}\" could not be cached: {}", bundle.Name, error.what());
    }
    return contents;
}

Task<> Download(BundleEntry bundle, ByteCounter received) {
    std::string bytes = co_await Fetch(bundle.Location, received);
    // Sets the counter to the full size, so progress is complete even if the fetcher did not
    // count.
    received->store(bundle.Size);
    // The worker gets its own copies and the finished path, and does not touch `state`; mounting
    // waits until it has returned.
    auto contents = co_await RunOnWorker([bundle, bytes = std::move(bytes), file = CacheFolder() / bundle.Digest] {
        return CheckAndCache(bundle, bytes, file);
    });
    Mount(bundle, std::move(contents));
}

Transfer StartOrJoinTransfer(const BundleEntry& bundle) {
    Transfer& transfer = state.Transfers[bundle.Digest];
    // Relies on a new, empty task counting as done. A finished or failed transfer is replaced by a
    // fresh one, which permits a retry, while one still running is joined.
    if (transfer.Done.IsDone()) {
        transfer.Received = std::make_shared<std::atomic<int64_t>>();
        transfer.Size = bundle.Size;
        transfer.Done = Download(bundle, transfer.Received);
    }
    return transfer;
}

std::vector<BundleEntry> MissingBundles(const std::vector<std::string>& keys) {
    const std::vector<BundleEntry>& bundles = state.Catalog.Bundles;
    // All keys are checked before a bundle is chosen, so one unknown key stops the request before
    // any transfer starts. Keys of mounted or shipped content pass, though they may add nothing to
    // the result.
    for (const std::string& key : keys) {
        const bool inBundle = std::ranges::any_of(bundles, [&](const auto& bundle) { return bundle.Provides(key); });
        if (!inBundle && !Assets::Exists(key) && Assets::KeysWithLabel(key).empty())
            throw AssetError("No content has the key or label \"" + key + "\".");
    }
    std::vector<BundleEntry> missing;
    // Goes through the bundles rather than the keys, so a bundle that provides several of the keys
    // is listed once.
    std::ranges::copy_if(bundles, std::back_inserter(missing), [&](const BundleEntry& bundle) {
        return !state.Mounted.contains(bundle.Digest) &&
               std::ranges::any_of(keys, [&](const std::string& key) { return bundle.Provides(key); });
    });
    return missing;
}

// `MissingBundles` is called inside the coroutine, so its exception ends up in the task. The list
// is shared with the progress function, which sees transfers as they are added.
Task<> DownloadMissing(std::vector<std::string> keys, std::shared_ptr<std::vector<Transfer>> transfers) {
    std::vector<Task<>> tasks;
    for (const BundleEntry& bundle : MissingBundles(keys))
        tasks.push_back(transfers->emplace_back(StartOrJoinTransfer(bundle)).Done);
    co_await WhenAll(std::move(tasks));
}

float ProgressOf(const std::vector<Transfer>& transfers) {
    int64_t received = 0;
    int64_t total = 0;
    for (const Transfer& transfer : transfers) {
        // Capped at the listed size, so one transfer cannot make up for another. With sizes 300
        // and 100, and 150 and 100 bytes received, the result is 250 / 400 = 0.625. Nothing to
        // fetch counts as 1.
        received += std::min(transfer.Received->load(), transfer.Size);
        total += transfer.Size;
    }
    return total > 0 ? float(double(received) / double(total)) : 1.0f;
}

} // namespace

void SetFetcher(Fetcher fetcher) {
    state.Fetch = std::move(fetcher);
}

void SetLocationTransform(std::function<std::string(const std::string&)> transform) {
    state.Transform = std::move(transform);
}

Task<> Initialize() {
    const std::string shipped = ShippedCatalogText();
    co_await UseCatalog(ReadUpdatedCatalog(shipped).value_or(shipped));
    DropAllBut(state.Catalog);
}

Task<bool> CheckForCatalogUpdate() {
    const std::string hash = co_await FetchCatalogFile(BundleCatalog::HashFileName);
    // Trimmed, because a line break at the end of the served file would otherwise look like a new
    // catalogue.
    co_return Text::Trim(hash) != state.CatalogHash;
}

Task<> UpdateCatalog() {
    const std::string hash = co_await FetchCatalogFile(BundleCatalog::HashFileName);
    const std::string text = co_await FetchCatalogFile(BundleCatalog::FileName);
    if (Digest::Sha256Hex(text) != Text::Trim(hash)) throw AssetError("The catalogue does not match its digest.");

    co_await UseCatalog(text);
    // Records which shipped catalogue this one replaces; `ReadUpdatedCatalog` ignores it once the
    // shipped text has another digest.
    const Json stored = Json::Object({{"Replaces", Digest::Sha256Hex(ShippedCatalogText())}, {"Text", text}});
    co_await RunOnWorker([file = UpdatedCatalogFile(), bytes = stored.Dump()] { Files::WriteAtomic(file, bytes); });
    // Old bundles go only after the new catalogue is on disk. If the write fails, the next start
    // can still use the old catalogue with its cached bundles.
    DropAllBut(state.Catalog);
}

int64_t GetDownloadSize(const std::vector<std::string>& keys) {
    int64_t size = 0;
    // A bundle counts with its full size until it is mounted, even while its transfer is running.
    for (const BundleEntry& bundle : MissingBundles(keys))
        size += bundle.Size;
    return size;
}

BundleDownload DownloadDependencies(const std::vector<std::string>& keys) {
    auto transfers = std::make_shared<std::vector<Transfer>>();
    return {DownloadMissing(keys, transfers), [transfers] { return ProgressOf(*transfers); }};
}

bool ClearCache() {
    try {
        // An empty catalogue lists nothing, so everything goes. `state.Catalog` is kept, so the
        // bundles can be downloaded again.
        DropAllBut({});
        return true;
    } catch (const FileError& error) {
        Log::Warning(error.what());
        return false;
    }
}

} // namespace pitfold::Bundles
