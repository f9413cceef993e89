#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/levelcontent/ground/GroundData.h"
#include "game/progression/layout/LevelRecords.h"

namespace pitfold {

class GroundDecorations;
class GroundElement;
class GroundShapePresetList;
class GroundSkinParameters;

/// The outline of a renderer on the ground plane.
struct RendererBounds {
    float MinX = 0;
    float MaxX = 0;
    float MinZ = 0;
    float MaxZ = 0;

    bool Contains(Vec3 point) const { return point.x >= MinX && point.x <= MaxX && point.z >= MinZ && point.z <= MaxZ; }
};

/// Builds a level's ground from its document and its skin, and knows where the water is.
class GroundBuilder final : public Component {
public:
    static constexpr std::string_view DefaultSkin = "Fruits";

    GroundBuilder();
    ~GroundBuilder() override;
    void Describe(Fields& fields) override;

    /// Whatever is wrong with the ground is logged with `levelJsonDataPath`, and the rest is built.
    Task<> Rebuild(std::string levelJsonDataPath, std::optional<GroundConfig> groundConfig, std::string grid,
                   std::string skinId);
    /// Null when the skin could not be loaded.
    const std::shared_ptr<GroundSkinParameters>& CurrentSkin() const { return _currentSkin; }

    /// "S2" falls back to "S".
    Prefab<GroundElement> GetAssetReferenceForGroundElement(const std::string& key) const;
    static Task<std::shared_ptr<GroundSkinParameters>> LoadGroundSkin(const std::string& skinId);
    static Task<Ref<GroundElement>> LoadGroundElement(Prefab<GroundElement> reference);

    /// Everything beyond the outermost water counts as water too.
    bool CheckIfCoordinateAboveWater(Vec3 position) const;
    /// What the land and its edges cover, on the ground plane (x and z); unset before the first rebuild.
    const std::optional<Rect>& LandArea() const { return _landArea; }
    void OnHoleChanged(int level);

private:
    using LoadedElements = OrderedMap<Prefab<GroundElement>, Task<Ref<GroundElement>>>;

    void OnEnable() override;
    void OnDisable() override { _decorationRoutine.Stop(); }

    Prefab<GroundElement> ResolveOrWarn(const std::string& id) const;
    Task<LoadedElements> LoadElements(GroundData::Elements elements);
    void PlaceElements(const GroundData::Elements& elements, const LoadedElements& loaded);
    void PlaceElement(Ref<GroundElement> original, const GroundElementData& data);
    void InitializeDecorations();
    Routine ShowDecorationsNearHole();

    AssetRef<GroundShapePresetList> _shapes;
    /// They thicken with the hole's level.
    std::vector<Ref<Node>> _itemWalls;
    float _cellSize = 10;

    std::shared_ptr<GroundSkinParameters> _currentSkin;
    std::vector<RendererBounds> _boundsList;
    std::optional<Rect> _landArea;
    /// Null until the first rebuild has scattered them.
    std::unique_ptr<GroundDecorations> _decorations;
    RoutineHandle _decorationRoutine;
    /// Unset when the next pass is due wherever the hole is.
    std::optional<Vec3> _lastUpdatePosition;
};

} // namespace pitfold
