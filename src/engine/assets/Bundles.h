#pragma once

#include <atomic>

#include "core/async/Task.h"

namespace pitfold {

/// A download of everything that a set of keys needs.
struct BundleDownload {
    /// Fails with the first bundle that could not be had; the others are kept.
    Task<> Done;
    /// From 0 to 1.
    std::function<float()> Progress;
};

/// Content that does not ship with the game. A bundle is checked against the catalogue, cached on disk and mounted,
/// after which its assets load by key like any others. A "key" here is an asset's key or a label. Main thread only.
namespace Bundles {

inline constexpr const char* ShippedCatalogKey = "bundles/catalog";

/// Any thread may count the bytes that have arrived so far.
using ByteCounter = std::shared_ptr<std::atomic<int64_t>>;
/// Gives the body at an address, or fails. The catalogue's small files come without a counter.
using Fetcher = std::function<Task<std::string>(std::string address, ByteCounter received)>;

void SetFetcher(Fetcher fetcher);
/// Turns a location of the catalogue into the address to fetch.
void SetLocationTransform(std::function<std::string(const std::string& location)> transform);

/// Takes the newest catalogue on the device and mounts its cached bundles. A damaged one is dropped from the cache.
Task<> Initialize();
/// Whether the server's catalogue differs from the one in use.
Task<bool> CheckForCatalogUpdate();
/// Switches to the server's catalogue, and drops the bundles that it no longer lists.
Task<> UpdateCatalog();

/// The bytes still missing. Throws `AssetError` for a key that neither a bundle nor the shipped content has.
int64_t GetDownloadSize(const std::vector<std::string>& keys);
/// A bundle that is on its way already is not fetched twice. Failures, an unknown key included, come through `Done`.
BundleDownload DownloadDependencies(const std::vector<std::string>& keys);
/// Unmounts and deletes every cached bundle. False if some file could not be deleted.
bool ClearCache();

} // namespace Bundles
} // namespace pitfold
