/*
 * Makes the level visible for a moment, measures a box around its renderers and draws it once into
 * a small square texture with a temporary camera. PrewarmShadersAsync leads through these steps
 * and gives up with a log line when the feature is off, the level is missing or the box has no
 * size. An Exposure object holds the changed scene state and puts it back on the way out.
 */
#include "game/gameflow/ShaderPrewarmingService.h"

#include "core/async/Wait.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/config/tunables/DVR.h"
#include "game/levelplay/level/LevelManager.h"

namespace pitfold {
namespace {

constexpr float PrewarmShadowDistance = 100;
constexpr float FarClipMargin = 10;

/// Shows the level, with far shadows, for as long as it exists.
class Exposure {
public:
    // Both old values are read in the initializers, before the body activates the container, so
    // the destructor has the true ones to restore.
    explicit Exposure(Ref<Node> container)
        : _container(container),
          _wasActive(container->IsActiveSelf()),
          _shadowDistance(std::exchange(Lighting::Current().ShadowDistance, PrewarmShadowDistance)) {
        container->SetActive(true);
    }
    Exposure(const Exposure&) = delete;
    ~Exposure() {
        // The level may be gone by now, so its node is checked; the shadow distance is global and
        // goes back regardless.
        if (_container) _container->SetActive(_wasActive);
        Lighting::Current().ShadowDistance = _shadowDistance;
    }

private:
    Ref<Node> _container;
    bool _wasActive;
    float _shadowDistance;
};

} // namespace

ShaderPrewarmingService& ShaderPrewarmingService::Instance() {
    static ShaderPrewarmingService instance;
    return instance;
}

Task<> ShaderPrewarmingService::PrewarmShadersAsync() {
    if (!DVR::ShaderPrewarmingEnabled().Value()) co_return Log("Prewarming shaders per level is disabled");
    co_await NextFrame();

    const Ref<LevelManager> levelManager = LevelManager::Instance();
    const Ref<Node> container = levelManager ? levelManager->LevelContainer : nullptr;
    if (!container) co_return LogWarning("LevelContainer is null, skipping shader prewarming");

    // Lives in the coroutine, so the level stays shown across the co_await below, and an early
    // return restores it too.
    const Exposure exposure(container);
    const Bounds bounds = CalculateLevelBounds(container);
    if (bounds.Size() == Vec3(0)) co_return LogWarning("Level bounds are empty, skipping shader prewarming");
    co_await RenderLevelAsync(bounds);
}

Bounds ShaderPrewarmingService::CalculateLevelBounds(Ref<Node> levelContainer) {
    const auto renderers = levelContainer->GetAllInChildren<Renderer>(Search::IncludeInactive);
    if (renderers.empty()) return {};
    // Starts from a real box, because growing a default one could pull an unrelated point into the
    // level's bounds.
    Bounds bounds = renderers.front()->WorldBounds();
    for (const Ref<Renderer>& renderer : renderers)
        bounds.Encapsulate(renderer->WorldBounds());
    return bounds;
}

Task<> ShaderPrewarmingService::RenderLevelAsync(Bounds bounds) {
    Log("Rendering frame to trigger shader prewarming");
    const Ref<Node> node = Node::Create("ShaderPrewarmCamera");
    const Ref<Camera> camera = node->Add<Camera>();
    // The camera holds the texture, so both go at the end of this frame whatever happens below.
    node->Destroy();
    ConfigureCamera(camera, bounds, std::make_shared<RenderTexture>(RenderResolution, RenderResolution));
    camera->Render();
    co_await NextFrame();
}

void ShaderPrewarmingService::ConfigureCamera(Ref<Camera> camera, const Bounds& bounds,
                                              std::shared_ptr<RenderTexture> renderTexture) {
    const Vec3 size = bounds.Size();
    camera->SetEnabled(false);
    // Puts the camera on the top face of the box, looking straight down: centre height 2 and
    // extent 3 give 5.
    camera->GetNode()->SetPose(bounds.Center + Math::Up * bounds.Extents.y, Math::Euler(90, 0, 0));
    camera->Orthographic = true;
    camera->OrthographicSize = std::max(bounds.Extents.x, bounds.Extents.z);
    camera->Background = Color::Black();
    camera->CullingMask = LayerMask::All();
    // A box of 10 by 6 by 20 gives 30, well past the 6 needed to reach its floor.
    camera->FarClip = std::max({size.x, size.y, size.z}) + FarClipMargin;
    camera->Target = std::move(renderTexture);
}

void ShaderPrewarmingService::Log(std::string_view text) {
    Log::Info("ShaderPrewarmingService {}", text);
}

void ShaderPrewarmingService::LogWarning(std::string_view text) {
    Log::Warning("ShaderPrewarmingService {}", text);
}

} // namespace pitfold
