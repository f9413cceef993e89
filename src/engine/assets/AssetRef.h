#pragma once

#include "engine/assets/Assets.h"

namespace pitfold {

namespace detail {
/// Shared by the copies of one reference, so that a thousand instances of a template look their mesh up once.
struct AssetSlot {
    std::string key;
    std::shared_ptr<Asset> asset;
    bool failed = false;
};
/// Logs a failure once, and gives null.
Asset* LoadInto(AssetSlot& slot, Assets::Loader loader);
const std::string& EmptyKey();
} // namespace detail

/// A field that names an asset, loaded when it is first used. In content it is the key, or the asset itself as an
/// object. It can also hold an asset that was made at run time.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(std::string key) {
        if (!key.empty()) _slot = std::make_shared<detail::AssetSlot>(std::move(key));
    }
    AssetRef(const char* key) : AssetRef(std::string(key)) {}
    AssetRef(std::shared_ptr<T> asset) {
        if (asset) _slot = std::make_shared<detail::AssetSlot>(asset->Key, asset);
    }

    /// Whether it names anything; it may still fail to load.
    explicit operator bool() const { return _slot != nullptr; }
    const std::string& Key() const { return _slot ? _slot->key : detail::EmptyKey(); }

    /// Null when unset or not loadable, which is logged.
    T* Get() const {
        if (!_slot) return nullptr;
        if (_slot->asset) return static_cast<T*>(_slot->asset.get());
        return static_cast<T*>(detail::LoadInto(
            *_slot, [](const std::string& key) -> std::shared_ptr<Asset> { return Assets::Load<T>(key); }));
    }
    std::shared_ptr<T> Shared() const { return Get() ? std::static_pointer_cast<T>(_slot->asset) : nullptr; }
    /// Throws where `Get` gives null.
    T* operator->() const {
        T* asset = Get();
        if (!asset) throw AssetError("The " + TypeName(typeid(T)) + " \"" + Key() + "\" is not available.");
        return asset;
    }
    T& operator*() const { return *operator->(); }

    bool operator==(const AssetRef& other) const {
        if (!_slot || !other._slot) return _slot == other._slot;
        return _slot->key == other._slot->key && (!_slot->key.empty() || _slot->asset == other._slot->asset);
    }

private:
    std::shared_ptr<detail::AssetSlot> _slot;
};

template <class T>
void ReadValue(Reader& reader, const Json& json, AssetRef<T>& value) {
    if (!json.IsNull() && !json.IsString() && !json.IsObject()) reader.FailKind(json, "an asset's key");
    try {
        value = json.IsObject() ? AssetRef<T>(Assets::FromJson<T>(json, "in place")) : AssetRef<T>(json.StringOr());
        if (reader.Settings.Audit && !value.Key().empty()) Assets::Load<T>(value.Key());
    } catch (const std::runtime_error& error) {
        reader.Fail(error.what());
    }
}

template <class T>
Json WriteValue(Writer&, const AssetRef<T>& value) {
    return value ? Json(value.Key()) : Json();
}

} // namespace pitfold
