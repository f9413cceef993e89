#pragma once

#include "engine/scene/Node.h"

namespace pitfold {

class Camera;
class RenderTexture;

/// Draws a new level once from above, off the screen, so that its shaders compile behind the loading view.
class ShaderPrewarmingService {
public:
    static constexpr int RenderResolution = 256;

    static ShaderPrewarmingService& Instance();

    Task<> PrewarmShadersAsync();
    static Bounds CalculateLevelBounds(Ref<Node> levelContainer);
    static Task<> RenderLevelAsync(Bounds bounds);
    static void ConfigureCamera(Ref<Camera> camera, const Bounds& bounds, std::shared_ptr<RenderTexture> renderTexture);

private:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
};

} // namespace pitfold
