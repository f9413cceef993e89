/*
 * Loads content by key and keeps level-bound assets in two lists, one for the level being filled
 * and one for the level before it. A load lands in the current list, the switch exchanges the
 * lists, and the release empties the previous one. Loads queue on one shared lock unless the
 * parallel tunable is on.
 */
#include "game/config/AssetsManager.h"

#include "core/Memory.h"
#include "core/async/AsyncLock.h"
#include "core/text/Text.h"
#include "engine/render/Display.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/draw/Atlas.h"
#include "game/config/tunables/DVR.h"

namespace pitfold {
namespace {

struct LevelBoundAsset {
    std::string address;
    std::shared_ptr<Asset> asset;
};

struct Holdings {
    std::vector<LevelBoundAsset> currentLevel;
    std::vector<LevelBoundAsset> previousLevel;
    AsyncLock loading;
};

Holdings& Held() {
    // Never destroyed: templates must not be torn down after the engine has been.
    static auto* holdings = new Holdings;
    return *holdings;
}

// Drops both lists while the engine still stands, since no destructor will.
const FrameHook shutdown(FramePhase::Shutdown, [] { Held() = {}; });

/// Null while loads may run side by side.
Task<AsyncLock::Held> TakeGuard() {
    if (DVR::EnableParallelAssetsLoading().Value()) return Task<AsyncLock::Held>::Completed();
    return Held().loading.Acquire();
}

} // namespace

std::string AssetsManager::FindAddress(std::string_view folder, std::string_view name) {
    if (name.empty()) return {};
    // The slash makes the whole last part match: "coin" finds "items/gold/coin" but not
    // "items/bitcoin". With no match the two parts are simply joined, so `folder` must end in its
    // own slash.
    const std::string ending = fmt::format("/{}", name);
    for (std::string& key : Assets::KeysUnder(folder))
        if (key.ends_with(ending)) return std::move(key);
    return fmt::format("{}{}", folder, name);
}

Task<std::shared_ptr<Asset>> AssetsManager::LoadLevelBound(std::string address, Assets::Loader load) {
    if (address.empty()) {
        Log::Error("Can't load addressable asset because address is invalid!");
        co_return nullptr;
    }
    const AsyncLock::Held guard = co_await TakeGuard();
    try {
        // The load runs before the entry is added, so one that throws leaves nothing in the list.
        co_return Held().currentLevel.emplace_back(address, load(address)).asset;
    } catch (const std::runtime_error& error) {
        Log::Warning(error.what());
    }
    Log::Error("Failed the load operation from {}. Guard enabled: {}", address, Text::ToString(guard != nullptr));
    Log::Error("Loaded bundles: {}", Text::Join(",", Assets::MountNames()));
    co_return nullptr;
}

Task<std::shared_ptr<Asset>> AssetsManager::LoadDirect(std::string address, Assets::Loader load) {
    const AsyncLock::Held guard = co_await TakeGuard();
    std::shared_ptr<Asset> asset;
    Log::Guarded([&] { asset = load(address); });
    co_return asset;
}

void AssetsManager::LogMissingComponent(const std::type_info& type, const std::string& address) {
    Log::Error("Missing component {} on addressable asset {}!", TypeName(type), address);
}

void AssetsManager::SwitchToNewLevelContext() {
    // An exchange, not a move: entries still in the previous list would become current again, so a
    // release belongs between two switches.
    std::swap(Held().currentLevel, Held().previousLevel);
}

Task<> AssetsManager::ReleasePreviousLevelAssets() {
    if (Held().loading.IsLocked()) Log::Error("Assets are being loaded during unload.");
    const AsyncLock::Held guard = co_await Held().loading.Acquire();

    std::set<std::string> addresses;
    // The exchanged list is a temporary that dies with the loop, so its pointers are gone before
    // the release asks what is unused. The set makes an asset loaded twice count once.
    for (const LevelBoundAsset& held : std::exchange(Held().previousLevel, {}))
        addresses.insert(held.address);
    for (const std::string& address : addresses)
        Assets::ReleaseUnused(address);
    if (!addresses.empty()) Assets::ReleaseUnused("models/");
    Atlas::TrimBetweenScenes();
    Display::TrimBetweenScenes();
    Memory::ReturnFreed();
}

} // namespace pitfold
