/*
 * Builds a still view of one level from its layout: ground, opening, items, then a camera placed
 * by where the items lie. MountLevels makes the layout files readable under keys that start with
 * "levels/", and has to run before SpawnLevel is given such a key.
 */
#include "view/LevelStage.h"

#include "core/Environment.h"
#include "core/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundOpening.h"
#include "engine/render/Lighting.h"
#include "game/levelcontent/ground/GroundBuilder.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "game/progression/layout/Level.h"

namespace pitfold {
namespace {

constexpr float Pitch = 58;
constexpr float OpeningDistance = 24;
constexpr float HoleRadius = 0.9f;
constexpr float OverviewFieldOfView = 16;
constexpr float OverviewMargin = 5;

// Returns the extent of the positions, not of the models; the overview's margin leaves room for
// what sticks out.
Bounds SpawnItems(const Level& level) {
    Bounds extent;
    for (const LevelItemInstantiateData& group : level.InstantiateData) {
        const Prefab<> item(Require(FallingItemDefinition::Find(group.itemId), group.itemId.c_str())->PrefabReference);
        for (const LevelItemData& placement : group.itemData) {
            item.Instantiate({placement.pos, Math::Euler(placement.rot)});
            extent.Encapsulate(placement.pos);
        }
    }
    return extent;
}

void AddCamera(const Bounds& extent, bool fromStart) {
    const Ref<Camera> camera = Node::Create("camera")->Add<Camera>();
    float distance = OpeningDistance;
    if (!fromStart) {
        const Vec3 half = extent.Extents + OverviewMargin;
        camera->FieldOfView = OverviewFieldOfView;
        // The distance at which both width and depth fit. Depth looks shorter from this pitch, by
        // sin 58° = 0.85: a half depth of 20 needs 20 * 0.85 / tan 8°, about 121.
        distance = std::max(half.x / camera->Aspect(), half.z * std::sin(Pitch * Math::DegToRad)) /
                   std::tan(OverviewFieldOfView / 2 * Math::DegToRad);
    }
    // Scaled with the distance, so that near and overview cameras both keep the level between the
    // planes: 24 gives 6 to 96.
    camera->NearClip = distance / 4;
    camera->FarClip = distance * 4;
    camera->GetNode()->SetEuler({Pitch, 0, 0});
    // Steps back from the target along the view, so the rotation must be set before.
    camera->GetNode()->SetPosition((fromStart ? Math::Forward : Math::Flat(extent.Center)) -
                                   camera->GetNode()->Forward() * distance);
    Lighting::Current().ShadowDistance = distance * 1.5f;
}

} // namespace

void MountLevels() {
    std::vector<AssetFile> files;
    // Only the file name enters the key, whichever folder it is from. Contents are read on demand,
    // through a path that each closure copies.
    for (const char* folder : {"generated/UsedLevels", "served/levels"})
        for (const Files::Path& file : Files::List(Environment::ShareFolder() / folder))
            files.push_back({"levels/" + file.filename().string(), [file] { return Files::Read(file); }});
    Assets::Mount("levels", std::move(files));
}

void SpawnLevel(const std::string& key, bool fromStart) {
    const std::shared_ptr<Level> level = Require(Level::Deserialize(Assets::ReadBytes(key)), "the layout");
    const auto ground =
        Template::FromJson(Json::Parse(R"({"GroundBuilder": {"_shapes": "grounds/shapes", "enabled": false}})"));
    const std::string skin = level->GroundConfig ? level->GroundConfig->GroundSkin : "";
    (void)Instantiate(ground->Root())->Get<GroundBuilder>()->Rebuild(key, level->GroundConfig, {}, skin);
    Node::Create("hole")->Add<GroundOpening>()->Radius = HoleRadius;
    // The items are spawned first, as the argument that gives the camera its extent.
    AddCamera(SpawnItems(*level), fromStart);
}

} // namespace pitfold
