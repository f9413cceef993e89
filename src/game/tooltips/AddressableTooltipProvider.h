#pragma once

#include "engine/scene/Template.h"
#include "game/tooltips/TooltipAxis.h"

namespace pitfold {

class TooltipStyleBundle;

/// A style's templates, as far as they have loaded. Holding one keeps it in memory.
struct LoadedStyleAssets {
    /// The horizontal template is not needed for this.
    bool IsFullyLoaded() const { return TooltipPrefab && PlusSeparatorPrefab && TextItemPrefab; }

    std::shared_ptr<Template> TooltipPrefab;
    std::shared_ptr<Template> TooltipPrefabHorizontal;
    std::shared_ptr<Template> PlusSeparatorPrefab;
    std::shared_ptr<Template> TextItemPrefab;
};

/// Knows each style's bundle, and loads and releases its templates.
class AddressableTooltipProvider final : public Service {
public:
    explicit AddressableTooltipProvider(std::shared_ptr<TooltipStyleBundle> fallbackBundle = {});

    void RegisterStyleConfiguration(const std::string& styleId, std::shared_ptr<TooltipStyleBundle> styleBundle);
    /// These two give null when there is none.
    std::shared_ptr<TooltipStyleBundle> GetStyleBundle(const std::string& styleId) const;
    std::shared_ptr<LoadedStyleAssets> GetLoadedAssets(const std::string& styleId) const;
    bool IsStyleFullyLoaded(const std::string& styleId) const;

    /// Joins a load that is under way. A template that fails leaves the style partly loaded, to be tried again.
    Task<> LoadStyleAssetsAsync(const std::string& styleId);
    void PreloadTooltipPrefab(const std::string& styleId) { LoadStyleAssetsAsync(styleId); }

    /// These fall back to the vertical template, and then to the default style.
    std::shared_ptr<Template> GetTooltipPrefabByAxis(const std::string& styleId, TooltipAxis axis) const;
    std::shared_ptr<Template> GetTooltipPrefab(const std::string& styleId) const;
    Task<std::shared_ptr<Template>> GetTooltipPrefabAsync(std::string styleId);

    void ReleaseTooltipPrefab(std::string styleId);
    void Cleanup();
    std::string GetLoadedStylesDebugInfo() const;

private:
    Task<> Load(std::string styleId, std::shared_ptr<TooltipStyleBundle> bundle);

    std::map<std::string, std::shared_ptr<TooltipStyleBundle>> _styleConfigurations;
    std::map<std::string, std::shared_ptr<LoadedStyleAssets>> _loadedAssets;
    std::map<std::string, Task<>> _loads;
};

} // namespace pitfold
