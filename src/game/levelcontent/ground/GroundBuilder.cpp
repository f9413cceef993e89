/*
 * Turns the chosen ground records into placed elements, and shows decorations around the hole as
 * it moves. `Rebuild` picks the records, loads the skin, loads the prefabs that the records name,
 * then places them, noting water outlines and the land's extent on the way. A routine started on
 * enabling waits for the decorations and the hole, then runs passes as the hole moves.
 * `OnHoleChanged` ties the two together by making the next pass due at once.
 */
#include "game/levelcontent/ground/GroundBuilder.h"

#include "core/text/Text.h"
#include "engine/render/MeshRenderer.h"
#include "game/config/AssetsManager.h"
#include "game/levelcontent/RunningLevel.h"
#include "game/levelcontent/ground/GroundChoice.h"
#include "game/levelcontent/ground/GroundDecorations.h"
#include "game/levelcontent/ground/GroundElement.h"
#include "game/levelcontent/ground/GroundShapePresetList.h"
#include "game/levelcontent/ground/GroundSkinParameters.h"

namespace pitfold {

REGISTER_TYPE(GroundBuilder);

namespace {

constexpr float DecorationPassSeconds = 0.5f;
constexpr float MinSquaredMoveForPass = 0.5f;
constexpr float ItemWallHeight = 20;
constexpr float ItemWallThicknessPerLevel = 0.2f;

} // namespace

// The constructor and destructor are defined here because `_decorations` is a `unique_ptr` to a
// type that the header only declares, and deleting it needs the full type.
GroundBuilder::GroundBuilder() = default;
GroundBuilder::~GroundBuilder() = default;

void GroundBuilder::Describe(Fields& fields) {
    fields("_shapes", _shapes);
    fields("_itemWalls", _itemWalls);
    fields("_cellSize", _cellSize);
}

// The parameters are taken by value because this coroutine outlives the caller's statement:
// references to temporaries would dangle after the first wait.
Task<> GroundBuilder::Rebuild(std::string levelJsonDataPath, std::optional<GroundConfig> groundConfig, std::string grid,
                              std::string skinId) {
    // `PlaceElement` only adds to these two, so the water and land of an earlier ground would
    // linger if they weren't emptied first.
    _boundsList.clear();
    _landArea.reset();
    const GroundData::Elements elements = GroundChoice(*_shapes, levelJsonDataPath, grid).ElementsFor(groundConfig);

    // The skin has to be in place before any element is resolved. Without one, each id resolves to
    // nothing and is skipped with a warning, so no element is placed.
    _currentSkin = co_await LoadGroundSkin(skinId);
    if (!_currentSkin) Log::Error("Could not load ground skin {}, level data path: {}", skinId, levelJsonDataPath);

    PlaceElements(elements, co_await LoadElements(elements));
    if (!_decorations) InitializeDecorations();
}

// An empty id gives "FruitsSkin", from the default.
Task<std::shared_ptr<GroundSkinParameters>> GroundBuilder::LoadGroundSkin(const std::string& skinId) {
    const std::string name = fmt::format("{}Skin", skinId.empty() ? DefaultSkin : skinId);
    return AssetsManager::LoadLevelBoundAssetAsync<GroundSkinParameters>(AssetsManager::FindAddress("grounds/", name));
}

Task<Ref<GroundElement>> GroundBuilder::LoadGroundElement(Prefab<GroundElement> reference) {
    // One that is written inside its skin came with the skin.
    if (reference && !Assets::Exists(reference.Key())) return Task<Ref<GroundElement>>::Completed(reference.Original());
    return AssetsManager::LoadLevelBoundAssetAsync(reference);
}

Prefab<GroundElement> GroundBuilder::GetAssetReferenceForGroundElement(const std::string& key) const {
    // An empty key must leave here, since `key.back()` below is undefined for an empty string.
    if (!_currentSkin || key.empty()) return {};
    if (_currentSkin->HasGroundWithId(key)) return _currentSkin->GetGroundWithId(key);
    // Only a last digit from 2 to 9 marks a variant that may fall back. An unknown "S1" gives an
    // empty reference.
    if (key.back() < '2' || key.back() > '9') return {};
    return _currentSkin->GetGroundWithId(Text::Replace(key, key.substr(key.size() - 1), ""));
}

Prefab<GroundElement> GroundBuilder::ResolveOrWarn(const std::string& id) const {
    Prefab<GroundElement> reference = GetAssetReferenceForGroundElement(id);
    if (!reference) Log::Warning("Could not find ground element {}", id);
    return reference;
}

Task<GroundBuilder::LoadedElements> GroundBuilder::LoadElements(GroundData::Elements elements) {
    LoadedElements loaded;
    std::vector<Task<>> loads;
    for (const auto& [id, records] : elements) {
        const Prefab<GroundElement> reference = ResolveOrWarn(id);
        // Two ids can lead to one prefab, as "S" and "S2" do when the skin has only "S". It is
        // loaded once.
        if (!reference || loaded.contains(reference)) continue;
        // The map keeps the typed task for its result, and the list is there to wait on. At most
        // one load starts per frame.
        loads.push_back(loaded[reference] = LoadGroundElement(reference));
        co_await NextFrame();
    }
    // `PlaceElements` reads the results without waiting, so all loads must have finished before
    // the map is handed on.
    co_await WhenAll(std::move(loads));
    co_return loaded;
}

void GroundBuilder::PlaceElements(const GroundData::Elements& elements, const LoadedElements& loaded) {
    for (const auto& [id, records] : elements) {
        const Prefab<GroundElement> reference = ResolveOrWarn(id);
        // `at` finds each reference because the ids resolve against the same skin as during
        // loading; changing `_currentSkin` between the two steps would break that. A load that
        // gave null skips the whole id.
        const Ref<GroundElement> original = reference ? loaded.at(reference).Result() : nullptr;
        if (!original) continue;
        for (const std::optional<GroundElementData>& record : records) {
            if (record)
                PlaceElement(original, *record);
            else
                Log::Warning("Ground element {} has a null elt!", id);
        }
    }
}

void GroundBuilder::PlaceElement(Ref<GroundElement> original, const GroundElementData& data) {
    // The record is flat: its y becomes the world's z, and the turn is in degrees about the
    // vertical axis.
    const Ref<GroundElement> element =
        Instantiate(original, {{data.p.x, 0, data.p.y}, Math::Euler(0, data.r, 0), GetNode()});
    // The scale comes before the steps below, as the water's world bounds depend on it.
    element->GetNode()->SetLocalScale({data.s.x, 1, data.s.y});

    if (element->Id == GroundData::EdgeId) {
        if (const auto detail = element->Get<GroundElement_SideEdgeDetailMaterial>()) detail->UpdateEdgeTiling();
        if (const auto wall = element->Get<GroundElement_SideEdgeWall>()) wall->UpdateEdgeWall();
    } else if (element->Id == GroundData::WaterId) {
        if (const auto darkness = element->Get<GroundElement_Darkness>()) darkness->UpdateDarkness();
        if (const auto surface = element->GetInChildren<MeshRenderer>()) {
            const Bounds bounds = surface->WorldBounds();
            _boundsList.push_back({bounds.Min().x, bounds.Max().x, bounds.Min().z, bounds.Max().z});
        }
        // Water leaves here and so isn't counted as land, while edges go on and are.
        return;
    }
    // From the record, which holds whatever the element's meshes have loaded yet: a quarter turn swaps its sides.
    const bool turned = Math::RoundToInt(data.r / 90) % 2 != 0;
    // With a size of 4 by 2 at (10, 0) and a turn of 90, the half size is (1, 2) and the rectangle
    // runs from (9, -2) to (11, 2). A turn of -90 leaves a remainder of -1, which the test against
    // 0 also catches.
    const Vec2 half = (turned ? Vec2(data.s.y, data.s.x) : data.s) / 2.0f;
    const Rect placed = Rect::FromMinMax(data.p - half, data.p + half);
    _landArea =
        _landArea ? Rect::FromMinMax(glm::min(_landArea->Min(), placed.Min()), glm::max(_landArea->Max(), placed.Max()))
                  : placed;
}

// Height is ignored. Take two waters over x 0 to 10 and 20 to 30, both over z 0 to 10: (15, 5)
// lies between them and is land, while (35, 5) is outside the box around both and counts as water.
// With no water at all, nothing does.
bool GroundBuilder::CheckIfCoordinateAboveWater(Vec3 position) const {
    if (_boundsList.empty()) return false;
    RendererBounds all = _boundsList.front();
    for (const RendererBounds& water : _boundsList) {
        if (water.Contains(position)) return true;
        all = {std::min(all.MinX, water.MinX), std::max(all.MaxX, water.MaxX), std::min(all.MinZ, water.MinZ),
               std::max(all.MaxZ, water.MaxZ)};
    }
    return !all.Contains(position);
}

void GroundBuilder::InitializeDecorations() {
    if (_currentSkin && _currentSkin->Decorations) _currentSkin->Decorations.Instantiate(GetNode());
    // Made even when there is no skin, since the routine below waits for it.
    _decorations = std::make_unique<GroundDecorations>(GetNode(), _cellSize);
}

void GroundBuilder::OnEnable() {
    _decorationRoutine = StartRoutine(ShowDecorationsNearHole());
}

Routine GroundBuilder::ShowDecorationsNearHole() {
    co_await WaitUntil([this] { return _decorations && RunningLevel::Player(); });
    const Ref<IPlayerHole> hole = RunningLevel::Player();
    hole->OnHoleChanged.Subscribe(this, &GroundBuilder::OnHoleChanged);
    _lastUpdatePosition.reset();

    while (hole) {
        if (!_lastUpdatePosition ||
            Math::SquaredLength(hole->Position() - *_lastUpdatePosition) >= MinSquaredMoveForPass) {
            // Kept from the last pass and not from the last check, so slow movement adds up until
            // it is far enough.
            _lastUpdatePosition = hole->Position();
            _decorations->ShowAround(hole->Position(), hole->Level());
        }
        co_await WaitSeconds(DecorationPassSeconds);
    }
}

// At level 5 the walls are 1 thick.
void GroundBuilder::OnHoleChanged(int level) {
    if (_decorations) _decorations->Rescale(level);
    for (const Ref<Node>& wall : _itemWalls)
        wall->SetLocalScale({1, ItemWallHeight, ItemWallThicknessPerLevel * float(level)});
    // Without this, a hole that grows while standing still would get no new pass.
    _lastUpdatePosition.reset();
}

} // namespace pitfold
