#pragma once

#include "engine/assets/AssetRef.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

class AddressableTooltipProvider;
class Canvas;
class ITooltipPositionStrategy;
class ITooltipService;
class TooltipConfig;
class TooltipInputHandler;
class TooltipLayoutConfig;
class TooltipPool;
class TooltipService;
class TooltipStyleBundle;
class TooltipStyleConfig;

/// Owns the game scene's tooltips: it builds the service, and gets each style's templates into the pool. The service
/// ends with it, and so leaves `TooltipProxy`.
class TooltipManager final : public SingletonMB<TooltipManager> {
public:
    TooltipManager();
    ~TooltipManager() override;
    void Describe(Fields& fields) override;

    /// `Service` is there when this returns; the task goes on to load the styles.
    Task<> Initialize();
    Ref<ITooltipService> Service() const;
    Ref<TooltipPool> Pool() const { return _tooltipPool; }
    /// The instance's pool; without one it logs that `action` cannot be done.
    static Ref<TooltipPool> PoolFor(std::string_view action);

    Task<> PreloadAllTooltipStyles();
    Task<> EnsureTooltipPrefabRegistered(std::string styleId);
    bool HasTooltipPrefabRegistered(const std::string& styleId) const;
    void RegisterSingleLoadedPrefabIfNeeded(const std::string& styleId);
    std::shared_ptr<ITooltipPositionStrategy> CreatePositionStrategy() const;

    /// These write the state of the styles to the log.
    void DebugLoadedStyles() const;
    void DebugStyleConfiguration() const;

private:
    using Bundles = std::vector<AssetRef<TooltipStyleBundle>>;

    void OnCreate() override { InitializeSingleton(false); }
    void OnDestroy() override;

    bool CheckConfiguration() const;
    void CreatePool();
    void CreateProvider();
    void CreateService();
    std::vector<std::string> StylesToPreload() const;
    void LogPreloadResults(const std::vector<std::string>& styleIds) const;
    void PrewarmTooltipPools() const;
    void RegisterLoadedPrefabs(const std::string& styleId, bool onDemand);
    static std::vector<std::string> GetStyleKeysFromBundles(const Bundles& bundles);

    Ref<Canvas> _tooltipCanvas;
    Ref<TooltipInputHandler> _tooltipInputHandler;
    AssetRef<TooltipConfig> _tooltipConfig;
    AssetRef<TooltipStyleConfig> _styleConfig;
    AssetRef<TooltipLayoutConfig> _layoutConfig;
    bool _preloadAllStyles = true;
    bool _prewarmPools = true;
    /// Empty for all.
    Bundles _stylesToPreload;
    Bundles _stylesToPrewarm;

    std::unique_ptr<TooltipService> _tooltipService;
    Ref<TooltipPool> _tooltipPool;
    std::shared_ptr<AddressableTooltipProvider> _addressableProvider;
};

} // namespace pitfold
