#include "game/tooltips/TooltipManager.h"

#include "core/text/Text.h"
#include "engine/ui/Canvas.h"
#include "game/tooltips/AddressableTooltipProvider.h"
#include "game/tooltips/TooltipPool.h"
#include "game/tooltips/TooltipService.h"
#include "game/tooltips/config/TooltipConfig.h"
#include "game/tooltips/config/TooltipLayoutConfig.h"
#include "game/tooltips/config/TooltipStyleConfig.h"
#include "game/tooltips/views/TooltipContentRenderer.h"
#include "game/tooltips/views/TooltipInputHandler.h"

namespace pitfold {

REGISTER_TYPE(TooltipManager);

namespace {

void WarnOfIssues(std::string_view subject, const std::vector<std::string>& issues) {
    if (!issues.empty()) Log::Warning("{} configuration has issues:\n{}", subject, Text::Join("\n", issues));
}

Ref<Node> CreateHolder(std::string name, Ref<Node> parent) {
    const Ref<Node> holder = Node::Create(std::move(name), parent);
    holder->SetActive(false);
    return holder;
}

} // namespace

TooltipManager::TooltipManager() = default;
TooltipManager::~TooltipManager() = default;

void TooltipManager::Describe(Fields& fields) {
    fields("_tooltipCanvas", _tooltipCanvas);
    fields("_tooltipInputHandler", _tooltipInputHandler);
    fields("_tooltipConfig", _tooltipConfig);
    fields("_styleConfig", _styleConfig);
    fields("_layoutConfig", _layoutConfig);
    fields("_preloadAllStyles", _preloadAllStyles);
    fields("_prewarmPools", _prewarmPools);
    fields("_stylesToPreload", _stylesToPreload);
    fields("_stylesToPrewarm", _stylesToPrewarm);
}

Task<> TooltipManager::Initialize() {
    if (_tooltipService) co_return Log::Warning("TooltipService was already initialized");
    if (!CheckConfiguration()) co_return;
    CreatePool();
    CreateProvider();
    CreateService();
    if (_preloadAllStyles) co_await PreloadAllTooltipStyles();
    if (_prewarmPools) PrewarmTooltipPools();
    Log::Info("TooltipService initialized successfully");
}

Ref<ITooltipService> TooltipManager::Service() const {
    return _tooltipService.get();
}

Ref<TooltipPool> TooltipManager::PoolFor(std::string_view action) {
    const Ref<TooltipPool> pool = Instance() ? Instance()->Pool() : nullptr;
    if (!pool) Log::Error("SimpleTooltipPool not found! Cannot {}.", action);
    return pool;
}

void TooltipManager::OnDestroy() {
    if (_addressableProvider) _addressableProvider->Cleanup();
    _tooltipService.reset();
}

bool TooltipManager::CheckConfiguration() const {
    if (!_tooltipConfig.Get() || !_styleConfig.Get()) {
        Log::Error("{} not assigned! Tooltip system cannot function properly.",
                   _tooltipConfig.Get() ? "TooltipStyleConfiguration" : "TooltipConfig");
        return false;
    }
    if (!_layoutConfig.Get()) Log::Warning("TooltipLayoutConfig not assigned! Using default layout settings.");
    WarnOfIssues("Tooltip", _tooltipConfig->ValidateConfiguration());
    WarnOfIssues("Style", _styleConfig->ValidateConfiguration());
    return true;
}

void TooltipManager::CreatePool() {
    const Ref<Node> canvas = _tooltipCanvas->GetNode();
    _tooltipPool = canvas->Add<TooltipPool>();
    _tooltipPool->SetPoolParents(CreateHolder("TooltipPool", canvas), CreateHolder("RewardItemPool", canvas));
    _tooltipPool->SetOnDemandPrefabRegistration([manager = Ref<TooltipManager>(this)](const std::string& styleId) {
        return manager->EnsureTooltipPrefabRegistered(styleId);
    });
    _tooltipPool->RegisterRewardItemPrefab(_styleConfig->SharedRewardItemPrefab.Source.Shared());
    Log::Info("Direct prefabs registered, Addressable prefabs will be registered after loading");
}

void TooltipManager::CreateProvider() {
    _addressableProvider = std::make_shared<AddressableTooltipProvider>(_styleConfig->FallbackStyleBundle.Shared());
    for (const AssetRef<TooltipStyleBundle>& bundle : _styleConfig->StyleBundles)
        if (bundle.Get() && bundle->HasStyleKey())
            _addressableProvider->RegisterStyleConfiguration(bundle->StyleKey, bundle.Shared());
    Log::Info("Created AddressableTooltipProvider");
}

void TooltipManager::CreateService() {
    _tooltipService = std::make_unique<TooltipService>(TooltipService::Collaborators{
        .PositionStrategy = CreatePositionStrategy(),
        .ContentRenderer = std::make_shared<AddressableTooltipContentRenderer>(
            _styleConfig->SharedRewardItemPrefab, _styleConfig->SharedTooltipRewardsRowPrefab, _addressableProvider),
        .TooltipCanvas = _tooltipCanvas,
        .InputHandler = _tooltipInputHandler,
        .Config = _tooltipConfig.Shared(),
        .LayoutConfig = _layoutConfig.Shared(),
        .Pool = _tooltipPool,
    });
}

std::shared_ptr<ITooltipPositionStrategy> TooltipManager::CreatePositionStrategy() const {
    return _tooltipConfig->GetPositionStrategy();
}

Task<> TooltipManager::PreloadAllTooltipStyles() {
    Log::Info("🔥 Starting preload of tooltip styles from pool config...");
    const std::vector<std::string> styleIds = StylesToPreload();
    if (styleIds.empty()) co_return Log::Warning("No tooltip styles found to preload");
    std::vector<Task<>> loads;
    for (const std::string& styleId : styleIds)
        loads.push_back(_addressableProvider->LoadStyleAssetsAsync(styleId));
    co_await WhenAll(std::move(loads));
    Log::Info("Successfully preloaded {} tooltip styles", styleIds.size());
    for (const std::string& styleId : styleIds)
        RegisterLoadedPrefabs(styleId, false);
    LogPreloadResults(styleIds);
}

std::vector<std::string> TooltipManager::StylesToPreload() const {
    std::vector<std::string> styleIds;
    const auto add = [&styleIds](const std::string& styleId, const std::string& what) {
        if (std::ranges::find(styleIds, styleId) != styleIds.end()) return;
        Log::Info("🔥 Preloading {}", what);
        styleIds.push_back(styleId);
    };
    for (const std::string& styleId : GetStyleKeysFromBundles(_stylesToPreload))
        add(styleId, "specified style: " + styleId);
    if (!styleIds.empty()) return styleIds;
    for (const std::string& styleId : GetStyleKeysFromBundles(_styleConfig->StyleBundles))
        add(styleId, "style: " + styleId);
    if (_styleConfig->FallbackStyleBundle.Get()) add(TooltipStyles::DefaultKey, "fallback style bundle (Default)");
    return styleIds;
}

void TooltipManager::LogPreloadResults(const std::vector<std::string>& styleIds) const {
    Log::Info("🔍 Preload Results Summary:");
    for (const std::string& styleId : styleIds) {
        const std::shared_ptr<LoadedStyleAssets> loaded = _addressableProvider->GetLoadedAssets(styleId);
        const LoadedStyleAssets assets = loaded ? *loaded : LoadedStyleAssets();
        Log::Info(Text::Format("  • {0}: FullyLoaded={1}, Tooltip={2}, Plus={3}, Text={4}", styleId,
                               assets.IsFullyLoaded(), bool(assets.TooltipPrefab), bool(assets.PlusSeparatorPrefab),
                               bool(assets.TextItemPrefab)));
    }
}

/// Copies are cheap enough to make when they are first wanted, so this only reports.
void TooltipManager::PrewarmTooltipPools() const {
    Log::Info("Prewarming tooltip pools...");
    const std::vector<std::string> chosen = GetStyleKeysFromBundles(_stylesToPrewarm);
    for (const std::string& styleId : chosen.empty() ? GetStyleKeysFromBundles(_styleConfig->StyleBundles) : chosen)
        Log::Info("🔥 Prewarming tooltip pool for style: {}", styleId);
    if (chosen.empty()) Log::Info("🔥 Prewarming tooltip pool for Default style");
    Log::Info("✅ Prewarmed tooltip pools for configured styles");
}

Task<> TooltipManager::EnsureTooltipPrefabRegistered(std::string styleId) {
    if (HasTooltipPrefabRegistered(styleId)) co_return;
    Log::Info("Loading and registering tooltip prefab for style {}", styleId);
    co_await Require(_addressableProvider, "the tooltip provider")->LoadStyleAssetsAsync(styleId);
    RegisterLoadedPrefabs(styleId, true);
}

bool TooltipManager::HasTooltipPrefabRegistered(const std::string& styleId) const {
    return _tooltipPool && _tooltipPool->HasPrefabRegistered(styleId);
}

void TooltipManager::RegisterSingleLoadedPrefabIfNeeded(const std::string& styleId) {
    if (HasTooltipPrefabRegistered(styleId)) return;
    Log::Info("Registering prefab for style {}", styleId);
    RegisterLoadedPrefabs(styleId, true);
}

void TooltipManager::RegisterLoadedPrefabs(const std::string& styleId, bool onDemand) {
    if (!_addressableProvider)
        return Log::Warning("Cannot register prefab for {} - AddressableProvider not initialized", styleId);
    const std::shared_ptr<TooltipStyleBundle> bundle = _addressableProvider->GetStyleBundle(styleId);
    if (!bundle || !bundle->HasTooltipPrefab()) return;

    const bool isFallback = bundle == _styleConfig->FallbackStyleBundle.Shared();
    const auto describe = [&](std::string_view prefab) {
        return isFallback ? fmt::format("fallback {}", prefab) : fmt::format("{} for style {}", prefab, styleId);
    };
    const char* when = onDemand ? "on-demand " : "";
    const std::shared_ptr<LoadedStyleAssets> assets = _addressableProvider->GetLoadedAssets(styleId);
    if (assets && assets->TooltipPrefab) {
        _tooltipPool->RegisterTooltipPrefab(styleId, assets->TooltipPrefab);
        Log::Info("Registered {}{}", when, describe("tooltip prefab"));
    } else if (onDemand) {
        Log::Warning("Failed to load {}", describe("tooltip prefab"));
    } else {
        Log::Warning("Failed to register {} - prefab not loaded", describe("tooltip prefab"));
    }
    if (assets && assets->TooltipPrefabHorizontal) {
        _tooltipPool->RegisterTooltipPrefabHorizontal(styleId, assets->TooltipPrefabHorizontal);
        Log::Info("Registered {}{}", when, describe("horizontal tooltip prefab"));
    }
}

std::vector<std::string> TooltipManager::GetStyleKeysFromBundles(const Bundles& bundles) {
    std::vector<std::string> keys;
    for (const AssetRef<TooltipStyleBundle>& bundle : bundles)
        if (bundle.Get() && bundle->HasStyleKey()) keys.push_back(bundle->StyleKey);
    return keys;
}

void TooltipManager::DebugLoadedStyles() const {
    if (!_addressableProvider) return Log::Warning("AddressableProvider not initialized yet!");
    Log::Info("🔍 Current Loaded Styles Status:\n{}", _addressableProvider->GetLoadedStylesDebugInfo());
}

void TooltipManager::DebugStyleConfiguration() const {
    constexpr std::array WatchedStyles{"SeasonPassGolden", "SeasonPassPurple"};
    Log::Info("🔍 Style Configuration Debug:");
    Log::Info("--- Registry Status ---");
    for (const char* styleId : WatchedStyles)
        Log::Info(Text::Format(TooltipStyleRegistry::IsStyleRegistered(styleId)
                                   ? "✅ {0} is registered in registry"
                                   : "❌ {0} is NOT registered in registry",
                               styleId));
    Log::Info("--- Style Config Bundles ---");
    if (!_styleConfig.Get()) Log::Info("StyleBundles is NULL");
    for (const AssetRef<TooltipStyleBundle>& bundle : _styleConfig.Get() ? _styleConfig->StyleBundles : Bundles())
        Log::Info(bundle.Get() ? Text::Format("Bundle: {0}, StyleKey: '{1}', HasKey: {2}", bundle.Key(),
                                              bundle->StyleKey, bundle->HasStyleKey())
                               : "Bundle: NULL");
    Log::Info("--- Pool Registration ---");
    if (!_tooltipPool) return Log::Info("TooltipPool is NULL");
    for (const char* styleId : WatchedStyles)
        Log::Info(Text::Format("{0} pool registered: {1}", styleId, HasTooltipPrefabRegistered(styleId)));
}

} // namespace pitfold
