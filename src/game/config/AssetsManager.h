#pragma once

#include "engine/scene/Template.h"

namespace pitfold {

/// The gateway to content that is loaded while the game runs. A level-bound load stays in memory until the level after
/// it has been built, so that what two levels share is never read twice. A failed load is logged, and gives nothing.
class AssetsManager {
public:
    /// The key of the asset called `name` anywhere below `folder`, whichever bundle brought it.
    static std::string FindAddress(std::string_view folder, std::string_view name);

    /// A data asset.
    template <std::derived_from<Asset> T>
    static Task<std::shared_ptr<T>> LoadLevelBoundAssetAsync(std::string address) {
        co_return std::static_pointer_cast<T>(co_await LoadLevelBound(std::move(address), Load<T>));
    }

    /// The component on the root of a template.
    template <std::derived_from<Component> T>
    static Task<Ref<T>> LoadLevelBoundAssetAsync(std::string address) {
        const std::shared_ptr<Template> loaded = co_await LoadLevelBoundAssetAsync<Template>(address);
        const Ref<T> component = loaded ? loaded->Root()->template Get<T>() : nullptr;
        if (loaded && !component) LogMissingComponent(typeid(T), address);
        co_return component;
    }

    template <class T>
    static Task<Ref<T>> LoadLevelBoundAssetAsync(Prefab<T> reference) {
        if (reference) return LoadLevelBoundAssetAsync<T>(reference.Key());
        Log::Error("Can't load addressable asset because asset reference is null!");
        return Task<Ref<T>>::Completed();
    }

    /// The pointer is the caller's handle; null when the load failed.
    template <std::derived_from<Asset> T>
    static Task<std::shared_ptr<T>> LoadAssetDirectAsync(std::string location) {
        co_return std::static_pointer_cast<T>(co_await LoadDirect(std::move(location), Load<T>));
    }

    /// Before the next level is built, and once its items are spawned.
    static void SwitchToNewLevelContext();
    static Task<> ReleasePreviousLevelAssets();

private:
    template <class T>
    static std::shared_ptr<Asset> Load(const std::string& key) {
        return Assets::Load<T>(key);
    }

    static Task<std::shared_ptr<Asset>> LoadLevelBound(std::string address, Assets::Loader load);
    static Task<std::shared_ptr<Asset>> LoadDirect(std::string address, Assets::Loader load);
    static void LogMissingComponent(const std::type_info& type, const std::string& address);
};

} // namespace pitfold
