/*
 * Keeps the mounted files, finds them by key and caches what is loaded from them. Mounting and
 * unmounting both go through MountsChanged, which rebuilds the key index and evicts what was
 * cached under the changed keys. LoadCached answers from the cache or runs the loader, and catches
 * assets that need themselves. References load through LoadInto, which remembers failures until
 * the mounts change.
 */
#include "engine/assets/Assets.h"

#include "core/Log.h"
#include "core/io/Files.h"
#include "engine/assets/AssetRef.h"

namespace pitfold {
namespace {

constexpr std::string_view LabelsFile = "labels.json";

struct Mounted {
    std::string name;
    std::vector<AssetFile> files;
};

using CacheKey = std::pair<std::string, std::type_index>;

struct Catalogue {
    std::vector<Mounted> mounts;
    // Points into the file lists of mounts, so it has to be rebuilt whenever those change. Where
    // two mounts have the same key, the later one wins.
    std::map<std::string, const AssetFile*, std::less<>> files;
    std::map<CacheKey, std::shared_ptr<Asset>> loaded;
    std::set<CacheKey> loading;
    /// Keys that references have failed to load since the mounts last changed.
    std::set<std::string> failed;
    bool auditing = false;
};

Catalogue& TheCatalogue() {
    // Allocated and never deleted, so destructors that run at exit can still use it.
    static Catalogue& catalogue = *new Catalogue;
    return catalogue;
}

// "ui/icon.png" gives "ui/icon", so files that differ only in extension share a key.
std::string KeyOf(const AssetFile& file) {
    return std::filesystem::path(file.Path).replace_extension().string();
}

const AssetFile& FileOf(std::string_view key) {
    const auto found = TheCatalogue().files.find(key);
    if (found == TheCatalogue().files.end()) throw AssetError(fmt::format("There is no asset \"{}\".", key));
    return *found->second;
}

/// Takes the matching assets out of the cache before any is destroyed, since a destructor may come back to it. The
/// predicate is given the key and type, and the asset.
template <class Predicate>
bool EvictEntries(Predicate predicate) {
    std::vector<std::shared_ptr<Asset>> evicted;
    std::erase_if(TheCatalogue().loaded, [&](const auto& entry) {
        if (!predicate(entry.first, entry.second)) return false;
        evicted.push_back(entry.second);
        return true;
    });
    return !evicted.empty();
}

/// The same, with the key alone.
template <class Predicate>
bool Evict(Predicate predicate) {
    return EvictEntries([&](const CacheKey& key, const auto& asset) { return predicate(key.first, asset); });
}

void MountsChanged(const std::vector<AssetFile>& changedFiles) {
    Catalogue& catalogue = TheCatalogue();
    catalogue.files.clear();
    // References that failed before may find their key now; LoadInto tries again once it is gone
    // from this set.
    catalogue.failed.clear();
    for (const Mounted& mount : catalogue.mounts)
        for (const AssetFile& file : mount.files)
            if (std::filesystem::path(file.Path).filename() != LabelsFile) catalogue.files[KeyOf(file)] = &file;

    std::unordered_set<std::string> changed;
    for (const AssetFile& file : changedFiles)
        changed.insert(KeyOf(file));
    Evict([&](const std::string& key, const auto&) { return changed.contains(key); });
}

} // namespace

void Assets::Mount(std::string name, std::vector<AssetFile> files) {
    // Mounting a name again replaces it and moves it to the end, where its files win.
    Unmount(name);
    MountsChanged(TheCatalogue().mounts.emplace_back(std::move(name), std::move(files)).files);
}

void Assets::MountFolder(const std::filesystem::path& folder, const std::vector<std::string>& except) {
    std::vector<AssetFile> files;
    for (std::filesystem::recursive_directory_iterator entry(folder), end; entry != end; ++entry) {
        const std::filesystem::path& path = entry->path();
        // Only names directly in the folder are left out; the same name deeper down is still
        // mounted.
        if (entry.depth() == 0 && std::ranges::count(except, path.filename().string()) > 0)
            entry.disable_recursion_pending();
        else if (entry->is_regular_file())
            files.push_back({path.lexically_relative(folder).string(), [path] { return Files::Read(path); }});
    }
    // Directory order is unspecified, and of two files with one key the later wins, so sorting
    // settles which: "icon.json" loses to "icon.png".
    std::ranges::sort(files, {}, &AssetFile::Path);
    Mount(folder.string(), std::move(files));
}

std::vector<std::string> Assets::MountNames() {
    std::vector<std::string> names;
    for (const Mounted& mount : TheCatalogue().mounts)
        names.push_back(mount.name);
    return names;
}

void Assets::Unmount(std::string_view name) {
    std::vector<Mounted>& mounts = TheCatalogue().mounts;
    const auto found = std::ranges::find(mounts, name, &Mounted::name);
    if (found == mounts.end()) return;
    // Moved out to outlive the mount: the index points at these entries until MountsChanged has
    // rebuilt it.
    const std::vector<AssetFile> removed = std::move(found->files);
    mounts.erase(found);
    MountsChanged(removed);
}

void Assets::Reset() {
    // Destructors run here, while the catalogue is still whole, and not in the middle of the
    // assignment.
    Evict([](const auto&, const auto&) { return true; });
    TheCatalogue() = {};
}

bool Assets::Exists(std::string_view key) {
    return TheCatalogue().files.contains(key);
}

std::string Assets::ExtensionOf(std::string_view key) {
    return std::filesystem::path(FileOf(key).Path).extension().string();
}

std::vector<std::string> Assets::KeysUnder(std::string_view prefix) {
    std::vector<std::string> keys;
    const auto& files = TheCatalogue().files;
    for (auto file = files.lower_bound(prefix); file != files.end() && file->first.starts_with(prefix); ++file)
        keys.push_back(file->first);
    return keys;
}

std::vector<std::string> Assets::KeysWithLabel(std::string_view label) {
    std::set<std::string> keys;
    for (const Mounted& mount : TheCatalogue().mounts) {
        for (const AssetFile& list : mount.files) {
            if (std::filesystem::path(list.Path).filename() != LabelsFile) continue;
            const Json labels = Json::Parse(list.Read(), list.Path);
            if (std::ranges::count(labels.Items(), Json(label)) == 0) continue;
            // "ui/labels.json" gives "ui/", so its labels cover that folder and all below it,
            // within this mount. At the root the prefix is empty and covers the whole mount.
            const std::string folder = list.Path.substr(0, list.Path.size() - LabelsFile.size());
            for (const AssetFile& file : mount.files)
                if (file.Path.starts_with(folder) && Exists(KeyOf(file))) keys.insert(KeyOf(file));
        }
    }
    return {keys.begin(), keys.end()};
}

std::string Assets::ReadBytes(std::string_view key) {
    return FileOf(key).Read();
}

Json Assets::ReadJson(std::string_view key) {
    return Json::Parse(ReadBytes(key), FileOf(key).Path);
}

ReadSettings Assets::ContentSettings(std::string source) {
    // With Audit on, reading an AssetRef loads what it names at once instead of on first use.
    return {.Source = std::move(source), .Replace = true, .Strict = true, .Audit = TheCatalogue().auditing};
}

void Assets::SetAuditing(bool auditing) {
    TheCatalogue().auditing = auditing;
}

std::shared_ptr<Asset> Assets::LoadCached(const std::type_info& type, const std::string& key, Loader loader) {
    Catalogue& catalogue = TheCatalogue();
    // The type is part of the key, so one file can be cached as several types side by side.
    const CacheKey cacheKey(key, type);
    if (const auto cached = catalogue.loaded.find(cacheKey); cached != catalogue.loaded.end()) return cached->second;

    if (!catalogue.loading.insert(cacheKey).second) {
        // An audit follows references that are otherwise lazy, and those may well go round in a circle.
        if (catalogue.auditing) return nullptr;
        throw AssetError(fmt::format("\"{}\" needs itself in order to load.", key));
    }
    // Clears the mark on a throw as well, or a failed load would look like a circle when tried
    // again.
    struct Finish {
        ~Finish() { TheCatalogue().loading.erase(cacheKey); }
        const CacheKey& cacheKey;
    } finish{cacheKey};

    std::shared_ptr<Asset> asset = loader(key);
    if (!asset) throw AssetError(fmt::format("\"{}\" holds no {}.", key, TypeName(type)));
    asset->Key = key;
    return catalogue.loaded[cacheKey] = std::move(asset);
}

// A use count of 1 means that only the cache holds the asset. The predicate takes it by reference,
// since a copy would raise the count. One round may drop a template and the next the mesh it held;
// the loop ends with a round that drops nothing.
void Assets::ReleaseUnused(std::string_view prefix) {
    // Dropping a template lets go of its meshes in turn.
    while (Evict(
        [&](const std::string& key, const auto& asset) { return key.starts_with(prefix) && asset.use_count() == 1; })) {
    }
}

void Assets::ReleaseUnusedOf(const std::type_info& type) {
    const std::type_index wanted(type);
    // Repeated for assets that hold others of the same type; what they held of other types stays
    // cached.
    while (EvictEntries(
        [&](const CacheKey& key, const auto& asset) { return key.second == wanted && asset.use_count() == 1; })) {
    }
}

int Assets::LoadedCount() {
    return int(TheCatalogue().loaded.size());
}

Asset* detail::LoadInto(AssetSlot& slot, Assets::Loader loader) {
    std::set<std::string>& failed = TheCatalogue().failed;
    // Both must hold: after a change of mounts the set is empty, and the slot tries again. Another
    // slot with the same key still tries once for itself, but its failure isn't logged again.
    if (slot.failed && failed.contains(slot.key)) return nullptr;
    try {
        slot.asset = loader(slot.key);
    } catch (const std::exception& error) {
        slot.failed = true;
        if (failed.insert(slot.key).second) Log::Exception(error);
    }
    return slot.asset.get();
}

const std::string& detail::EmptyKey() {
    static const std::string empty;
    return empty;
}

} // namespace pitfold
