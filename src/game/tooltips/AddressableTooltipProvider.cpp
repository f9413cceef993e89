#include "game/tooltips/AddressableTooltipProvider.h"

#include "core/text/Text.h"
#include "game/config/AssetsManager.h"
#include "game/tooltips/TooltipStyle.h"
#include "game/tooltips/config/TooltipStyleConfig.h"

namespace pitfold {
namespace {

using Slot = std::shared_ptr<Template> LoadedStyleAssets::*;

Task<> LoadInto(std::shared_ptr<LoadedStyleAssets> assets, Slot slot, Prefab<> reference, std::string what) {
    try {
        if (reference.Key().empty())
            (*assets).*slot = reference.Source.Shared();
        else
            (*assets).*slot = co_await AssetsManager::LoadAssetDirectAsync<Template>(reference.Key());
    } catch (const std::exception& error) {
        Log::Error("Failed to load {} prefab: {}", what, error.what());
    }
}

/// The flags fill the pattern in the order of the members.
std::string Summary(std::string_view pattern, const LoadedStyleAssets& assets) {
    return Text::Format(pattern, bool(assets.TooltipPrefab), bool(assets.TooltipPrefabHorizontal),
                        bool(assets.PlusSeparatorPrefab), bool(assets.TextItemPrefab), assets.IsFullyLoaded());
}

} // namespace

AddressableTooltipProvider::AddressableTooltipProvider(std::shared_ptr<TooltipStyleBundle> fallbackBundle) {
    if (fallbackBundle) {
        _styleConfigurations[TooltipStyles::DefaultKey] = std::move(fallbackBundle);
        Log::Info("Registered fallback bundle as DefaultRegular style");
    }
    Log::Info("AddressableTooltipProvider initialized");
}

void AddressableTooltipProvider::RegisterStyleConfiguration(const std::string& styleId,
                                                            std::shared_ptr<TooltipStyleBundle> styleBundle) {
    if (!styleBundle) return Log::Warning("Attempted to register null style bundle for {}", styleId);
    if (_styleConfigurations.contains(styleId))
        Log::Warning("Style {} is already registered, overwriting with new bundle", styleId);
    _styleConfigurations[styleId] = std::move(styleBundle);
    Log::Info("Registered style configuration for {}", styleId);
}

std::shared_ptr<TooltipStyleBundle> AddressableTooltipProvider::GetStyleBundle(const std::string& styleId) const {
    return _styleConfigurations.contains(styleId) ? _styleConfigurations.at(styleId) : nullptr;
}

std::shared_ptr<LoadedStyleAssets> AddressableTooltipProvider::GetLoadedAssets(const std::string& styleId) const {
    return _loadedAssets.contains(styleId) ? _loadedAssets.at(styleId) : nullptr;
}

bool AddressableTooltipProvider::IsStyleFullyLoaded(const std::string& styleId) const {
    const std::shared_ptr<LoadedStyleAssets> assets = GetLoadedAssets(styleId);
    return assets && assets->IsFullyLoaded();
}

Task<> AddressableTooltipProvider::LoadStyleAssetsAsync(const std::string& styleId) {
    const std::shared_ptr<TooltipStyleBundle> bundle = GetStyleBundle(styleId);
    if (!bundle) {
        Log::Warning("No configuration found for style {}", styleId);
        return {};
    }
    Task<>& load = _loads[styleId];
    if (!load.IsDone()) return load;
    if (IsStyleFullyLoaded(styleId))
        Log::Info("Style {} is already fully loaded", styleId);
    else
        load = Load(styleId, bundle);
    return load;
}

Task<> AddressableTooltipProvider::Load(std::string styleId, std::shared_ptr<TooltipStyleBundle> bundle) {
    Log::Info("Loading style assets for {}...", styleId);
    const auto assets = _loadedAssets[styleId] = std::make_shared<LoadedStyleAssets>();
    std::vector<Task<>> loads;
    const auto loadRequired = [&](Slot slot, const Prefab<>& reference, const char* what, const char* field) {
        if (reference)
            loads.push_back(LoadInto(assets, slot, reference, what));
        else
            Log::Error("Invalid or missing {} for style {}", field, styleId);
    };
    loadRequired(&LoadedStyleAssets::TooltipPrefab, bundle->TooltipPrefabReference, "tooltip",
                 "TooltipPrefabReference");
    if (bundle->HasTooltipPrefabHorizontal())
        loads.push_back(LoadInto(assets, &LoadedStyleAssets::TooltipPrefabHorizontal,
                                 bundle->TooltipPrefabReferenceHorizontal, "horizontal tooltip"));
    else
        Log::Warning("No horizontal tooltip prefab configured for style {}, will fall back to vertical", styleId);
    loadRequired(&LoadedStyleAssets::PlusSeparatorPrefab, bundle->PlusSeparatorPrefabReference, "plus separator",
                 "PlusSeparatorPrefabReference");
    loadRequired(&LoadedStyleAssets::TextItemPrefab, bundle->TextItemPrefabReference, "text item",
                 "TextItemPrefabReference");

    co_await WhenAll(std::move(loads));
    Log::Info("Loaded style assets for {}: {} {}", styleId, assets->IsFullyLoaded() ? "Success" : "Partial",
              Summary("(Tooltip: {0}, TooltipHorizontal: {1}, Plus: {2}, Text: {3})", *assets));
}

std::shared_ptr<Template> AddressableTooltipProvider::GetTooltipPrefabByAxis(const std::string& styleId,
                                                                             TooltipAxis axis) const {
    const std::shared_ptr<LoadedStyleAssets> assets = GetLoadedAssets(styleId);
    const bool horizontal = axis == TooltipAxis::Horizontal;
    if (assets && horizontal && assets->TooltipPrefabHorizontal) return assets->TooltipPrefabHorizontal;
    if (assets && assets->TooltipPrefab) {
        if (horizontal) Log::Warning("Horizontal tooltip prefab not available for style {}, using vertical", styleId);
        return assets->TooltipPrefab;
    }
    if (styleId == TooltipStyles::DefaultKey) {
        Log::Error("No tooltip prefab available for style {} and no fallback configured", styleId);
        return nullptr;
    }
    Log::Warning("Style {} not available, falling back to DefaultRegular", styleId);
    return GetTooltipPrefabByAxis(TooltipStyles::DefaultKey, axis);
}

std::shared_ptr<Template> AddressableTooltipProvider::GetTooltipPrefab(const std::string& styleId) const {
    return GetTooltipPrefabByAxis(styleId, TooltipAxis::Vertical);
}

Task<std::shared_ptr<Template>> AddressableTooltipProvider::GetTooltipPrefabAsync(std::string styleId) {
    co_await LoadStyleAssetsAsync(styleId);
    co_return GetTooltipPrefab(styleId);
}

void AddressableTooltipProvider::ReleaseTooltipPrefab(std::string styleId) {
    _loads.erase(styleId);
    if (_loadedAssets.erase(styleId)) Log::Info("Released style assets for {}", styleId);
}

void AddressableTooltipProvider::Cleanup() {
    while (!_loadedAssets.empty())
        ReleaseTooltipPrefab(_loadedAssets.begin()->first);
    Log::Info("AddressableTooltipProvider cleaned up");
}

std::string AddressableTooltipProvider::GetLoadedStylesDebugInfo() const {
    std::string text = fmt::format("Loaded Assets Count: {}", _loadedAssets.size());
    for (const auto& [styleId, assets] : _loadedAssets)
        text += "\n  " + styleId + ": " +
                Summary("Tooltip={0}, TooltipHorizontal={1}, Plus={2}, Text={3}, FullyLoaded={4}", *assets);
    return text;
}

} // namespace pitfold
