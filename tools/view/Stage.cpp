/*
 * Draws one subject and sums up its measures. A sprite is rasterized straight onto a plain card;
 * anything else is spawned as nodes, stepped through the wanted game time, measured and captured.
 * The scene, the lighting and the display are shared by all calls, so one subject must be finished
 * before the next begins. Camera and ground are added only after measuring, which keeps the ground
 * out of the bounds and the triangle count.
 */
#include "view/Stage.h"

#include "core/text/Text.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Sprite.h"
#include "game/levelcontent/items/FallingItemDefinition.h"
#include "view/LevelStage.h"

namespace pitfold {
namespace {

constexpr double FrameSeconds = 1.0 / 60;
// In degrees, for the whole angle; the distance formula uses half of it.
constexpr float FieldOfView = 25;
constexpr Color32 CardColor{255, 245, 224, 255};

Ref<Node> Spawn(const Json& json) {
    return Instantiate(Template::FromJson(json)->Root());
}
bool IsModel(const std::string& key) {
    return key.starts_with("models/") || key.starts_with("shapes/");
}

// The order of the tests matters: a level stays a level even when models are asked for, while any
// other key is then loaded as a mesh.
void SpawnSubject(const std::string& key, const StageOptions& options) {
    if (key.starts_with("levels/")) return SpawnLevel(key, options.FromStart);
    if (options.AsModel || IsModel(key)) {
        Node::Create(key)->Add<MeshRenderer>()->SetMesh(Assets::Load<Mesh>(key));
        return;
    }
    // Loading an item's definition is what fits its model to its size.
    if (key.starts_with("items/")) Assets::Load<FallingItemDefinition>(key);
    // Held here so that the template stays owned while its root is examined and instantiated.
    const std::shared_ptr<Template> loaded = Assets::Load<Template>(key);
    const Ref<Node> root = loaded->Root();
    // A root laid out as a rectangle but without a canvas of its own is put under a canvas spawned
    // for it.
    const bool needsCanvas = root->Get<RectTransform>() && !root->Get<Canvas>();
    const Ref<Node> parent = needsCanvas ? Spawn(Json::Parse(R"({"use": "kit/canvas"})")) : nullptr;
    Instantiate(root, parent)->SetActive(true);
}

// Starts from the first renderer's box, as an empty box would pull in the origin. Without
// renderers there is no result.
std::optional<Bounds> BoundsOfScene() {
    std::optional<Bounds> bounds;
    for (const Ref<Renderer>& renderer : Node::FindAll<Renderer>()) {
        if (!bounds) bounds = renderer->WorldBounds();
        bounds->Encapsulate(renderer->WorldBounds());
    }
    return bounds;
}

void AddCameraAndGround(const Bounds& bounds, Vec2 view) {
    // The lower limit keeps the distance and clip planes above zero for a subject with hardly any
    // size.
    const float radius = std::max(0.1f, glm::length(bounds.Extents) * 0.9f);
    const Ref<Node> ground = Spawn(
        Json::Parse(R"({"MeshRenderer": {"mesh": "shapes/plane", "material": {"ground": true, "tint": "#b4ecd8"}}})"));
    // At height zero, or lower if the subject reaches below it, and a little deeper still so that
    // a flat underside does not coincide with the plane. A lowest point of -0.5 and a radius of 2
    // give -0.504.
    ground->SetPosition({bounds.Center.x, std::min(0.0f, bounds.Min().y) - 0.002f * radius, bounds.Center.z});
    ground->SetLocalScale(radius * 40);

    const Ref<Camera> camera = Node::Create("camera")->Add<Camera>();
    // A sphere touches the view cone at radius / sin(half angle): radius 1 gives about 4.62. A
    // picture taller than wide needs more, so at 540x960 this becomes about 8.21.
    const float distance = radius / std::sin(FieldOfView / 2 * Math::DegToRad) / std::min(1.0f, camera->Aspect());
    camera->FieldOfView = FieldOfView;
    camera->NearClip = distance / 10;
    camera->FarClip = distance * 10;
    // Rotation goes first, since the next line backs away from the centre along the resulting
    // forward direction.
    camera->GetNode()->SetEuler({view, 0});
    camera->GetNode()->SetPosition(bounds.Center - camera->GetNode()->Forward() * distance);
    Lighting::Current().ShadowDistance = distance * 1.5f;
}

StagedPicture StageSprite(const std::string& key, Vec2Int size) {
    const std::shared_ptr<Sprite> sprite = Assets::Load<Sprite>(key);
    // The smaller ratio keeps the sprite's proportions, and 0.9 leaves a margin. A 200x100 sprite
    // on 640x640 is drawn about 576x288, at 32, 176.
    const Vec2 fit = Vec2(size) / sprite->Size();
    const Bitmap drawn = sprite->Rasterize(sprite->Size() * std::min(fit.x, fit.y) * 0.9f);
    Bitmap picture(size.x, size.y, CardColor);
    picture.Blend(drawn, (size.x - drawn.Width) / 2, (size.y - drawn.Height) / 2);
    return {picture, fmt::format("{} x {}", sprite->Size().x, sprite->Size().y)};
}

// A mesh shared by several renderers counts once for each; renderers without a mesh add nothing.
std::string Measure(const Bounds& bounds) {
    int triangles = 0;
    for (const Ref<MeshRenderer>& renderer : Node::FindAll<MeshRenderer>())
        if (const Mesh* mesh = renderer->GetMesh().Get()) triangles += mesh->Data().TriangleCount();
    return fmt::format("{:.2f} x {:.2f} x {:.2f}, {} triangles", bounds.Size().x, bounds.Size().y, bounds.Size().z,
                       triangles);
}

} // namespace

StagedPicture Stage(const std::string& subject, const StageOptions& options) {
    if (options.AsIcon) return StageSprite("icon:" + subject, options.Size);
    const bool isFile = Assets::Exists(subject);
    // The extension is asked only of keys that exist; other keys without a colon go on to be
    // spawned.
    if (subject.find(':') != std::string::npos || (isFile && Assets::ExtensionOf(subject) != ".json"))
        return StageSprite(subject, options.Size);

    FrameLoop::Shutdown();
    // Set before spawning and framing, as the camera distance depends on the aspect.
    Display::SetSize(options.Size);
    for (const std::string& key : Text::Split(subject, '+'))
        SpawnSubject(key, options);
    // Runs at least one step, even for zero seconds, and rounds up: 0.02 seconds take 2 steps.
    for (int frame = 0; frame < std::max(1.0, options.Seconds / FrameSeconds); ++frame)
        FrameLoop::Step(FrameSeconds);

    StagedPicture staged;
    // With nothing to measure, the summary stays empty and no camera is added. A scene that
    // brought its own camera keeps it and gets no ground.
    if (const std::optional<Bounds> bounds = BoundsOfScene()) {
        staged.Summary = Measure(*bounds);
        if (!Camera::Main()) AddCameraAndGround(*bounds, options.View);
    }
    staged.Picture = Display::Capture();
    return staged;
}

} // namespace pitfold
