#pragma once

#include <filesystem>

#include "core/data/Fields.h"

namespace pitfold {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Something loaded by key and shared: a sprite, a mesh, a template, a table of settings.
///
/// By default it is a JSON file read through `Describe`, whose "$type" may name a registered subclass. A class with
/// another format declares `static std::shared_ptr<T> Load(const std::string& key)`, and, if content may also write it
/// in place of a key, `static std::shared_ptr<T> FromJson(const Json&, const std::string& source)`.
class Asset : public Described {
public:
    /// Empty for one that was made at run time or written in place.
    std::string Key;
};

/// One file of a mounted folder or bundle.
struct AssetFile {
    /// Below the mount, with its extension: "items/apple.json", whose key is "items/apple".
    std::string Path;
    std::function<std::string()> Read;
};

/// The catalogue of content. Keys are looked up in it, never joined into paths. Main thread only.
namespace Assets {

/// Adds files under a name; a later mount wins where keys collide. Mounting a name again replaces it.
void Mount(std::string name, std::vector<AssetFile> files);
/// Every file below `folder`, except those in the given top-level folders.
void MountFolder(const std::filesystem::path& folder, const std::vector<std::string>& except = {});
void Unmount(std::string_view name);
std::vector<std::string> MountNames();
/// Forgets every mount and every loaded asset.
void Reset();

bool Exists(std::string_view key);
/// With the dot: ".json".
std::string ExtensionOf(std::string_view key);
/// In order, all keys that start with `prefix`.
std::vector<std::string> KeysUnder(std::string_view prefix);
/// A folder's "labels.json", a list of texts, labels every asset below that folder.
std::vector<std::string> KeysWithLabel(std::string_view label);

/// These throw `AssetError` for an unknown key, and `JsonError` for a malformed file.
std::string ReadBytes(std::string_view key);
Json ReadJson(std::string_view key);

/// How our own content is read: strictly, with lists replacing what constructors put there.
ReadSettings ContentSettings(std::string source);
/// While on, reading content also loads and checks all that it names.
void SetAuditing(bool auditing);

using Loader = std::shared_ptr<Asset> (*)(const std::string& key);
std::shared_ptr<Asset> LoadCached(const std::type_info& type, const std::string& key, Loader loader);

/// Makes a `T` of JSON, as `Load` does of a file.
template <class T>
std::shared_ptr<T> FromJson(const Json& json, const std::string& source) {
    if constexpr (requires { T::FromJson(json, source); })
        return T::FromJson(json, source);
    else
        return pitfold::FromJson<std::shared_ptr<T>>(json, ContentSettings(source));
}

/// The same instance for as long as it is cached. Throws if it is missing or malformed. The pointer is the handle:
/// holding it keeps the asset loaded.
template <class T>
std::shared_ptr<T> Load(const std::string& key) {
    return std::static_pointer_cast<T>(LoadCached(typeid(T), key, [](const std::string& key) -> std::shared_ptr<Asset> {
        if constexpr (requires { T::Load(key); })
            return T::Load(key);
        else
            return FromJson<T>(ReadJson(key), key);
    }));
}

/// Drops the cached assets whose key starts with `prefix` and that nobody holds.
void ReleaseUnused(std::string_view prefix = {});
/// Drops the cached assets of this type that nobody holds, whatever their key.
void ReleaseUnusedOf(const std::type_info& type);
int LoadedCount();

} // namespace Assets
} // namespace pitfold
