#include "engine/render/gl/FramePainter.h"

#include <GLES3/gl3.h>

#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/render/gl/BatchPainter.h"
#include "engine/render/gl/FrameSignature.h"
#include "engine/render/gl/MeshPainter.h"

namespace pitfold::FramePainter {
namespace {

constexpr int SmoothingSamples = 4;
constexpr Color EmptyScreen = Color::Hex(0x16296b);
/// A frame that would show what the screen shows already is not drawn, but never more than this many in a row, so
/// that whatever a window system might have done to the picture meanwhile does not last.
constexpr int MostKeptInARow = 60;

/// The screen's picture may have been lost, and whatever shows must be drawn again.
bool lost = false;

/// What lasts as long as a context.
struct Painters {
    int generation = GlContext::Generation();
    DrawStats stats;
    MeshPainter meshes{stats};
    BatchPainter batches{stats};
    std::optional<GpuSurface> drawn;
    std::optional<GpuSurface> resolved;
    /// The signature of what the screen shows.
    std::optional<uint64_t> shown;
    int keptInARow = 0;
};

Painters& GetPainters() {
    static std::unique_ptr<Painters> painters;
    GlContext::Ensure();
    if (!painters || painters->generation != GlContext::Generation()) painters = std::make_unique<Painters>();
    GlContext::CollectGarbage();
    return *painters;
}

const GpuSurface& Fitted(std::optional<GpuSurface>& surface, int samples) {
    if (!surface || surface->Size != Display::Size() || surface->Samples != samples)
        surface.emplace(Display::Size(), samples);
    return *surface;
}

/// Null is the window itself.
void Bind(const GpuSurface* surface) {
    if (surface) return surface->Bind();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Display::Size().x, Display::Size().y);
}

void Clear(std::optional<Color> color) {
    glDepthMask(GL_TRUE);
    if (color) glClearColor(color->r * color->a, color->g * color->a, color->b * color->a, color->a);
    glClear(GL_DEPTH_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
}

void PaintCamera(Painters& painters, const Camera& camera, const GpuSurface* surface, bool isFirst) {
    painters.meshes.PaintShadows(camera);
    Bind(surface);
    Clear(camera.ClearsColor || isFirst ? std::optional(camera.Background) : std::nullopt);
    // A texture's first row is its top, and a framebuffer's its bottom.
    const bool flipped = camera.Target != nullptr;
    const Mat4 flip = Math::Compose({}, {1, 0, 0, 0}, {1, flipped ? -1 : 1, 1});
    const Mat4 viewProjection = flip * camera.ProjectionMatrix() * camera.ViewMatrix();
    glDepthFunc(GL_LEQUAL);
    painters.meshes.Paint(camera, viewProjection, flipped);
    painters.batches.PaintWorld(camera, viewProjection);
}

DrawStats PaintFrame(Painters& painters, const GpuSurface* surface) {
    painters.stats = {};
    const std::vector<Ref<Camera>> cameras = Camera::All();
    for (const Ref<Camera>& camera : cameras)
        if (camera->Target) PaintTarget(*camera);
    // Under a page that fills the screen the cameras would only shade pixels that it then hides.
    const bool hidden = painters.batches.OverlayCoversScreen();
    bool isBlank = true;
    for (const Ref<Camera>& camera : cameras)
        if (camera && !camera->Target && !hidden) PaintCamera(painters, *camera, surface, std::exchange(isBlank, false));
    Bind(surface);
    if (isBlank) Clear(EmptyScreen);
    painters.batches.PaintOverlay(Display::Size());
    return painters.stats;
}

/// A multisampled surface can only be copied to one of its own format, which the window may not have.
const GpuSurface& PaintSmoothly(Painters& painters) {
    const GpuSurface& drawn = Fitted(painters.drawn, SmoothingSamples);
    const GpuSurface& resolved = Fitted(painters.resolved, 0);
    PaintFrame(painters, &drawn);
    drawn.CopyTo(resolved.Framebuffer);
    return resolved;
}

/// What the draw hooks add to each camera's world and to the overlay, for the signature and then for drawing.
void Gather(Painters& painters) {
    painters.batches.Forget();
    for (const Ref<Camera>& camera : Camera::All())
        painters.batches.Gather(DrawPass::World, camera.Get());
    painters.batches.Gather(DrawPass::Overlay, nullptr);
}

} // namespace

void LoseScreen() {
    lost = true;
}

DrawStats PaintScreen() {
    Painters& painters = GetPainters();
    Gather(painters);
    const uint64_t signature = FrameSignature(painters.meshes.Shaders(), painters.batches);
    if (painters.shown == signature && !lost && ++painters.keptInARow < MostKeptInARow) {
        painters.batches.Forget();
        return {.Kept = true};
    }
    painters.keptInARow = 0;
    painters.shown = signature;
    lost = false;
    if (GlContext::IsSoftware() || !Quality::Current().SmoothEdges) {
        PaintFrame(painters, GlContext::Window() ? nullptr : &Fitted(painters.resolved, 0));
    } else {
        const GpuSurface& frame = PaintSmoothly(painters);
        if (GlContext::Window()) frame.CopyTo(0);
    }
    if (!GlContext::Window()) glFinish();
    return painters.stats;
}

DrawStats PaintInto(Bitmap& picture) {
    Painters& painters = GetPainters();
    Gather(painters);
    PaintSmoothly(painters).Bind();
    picture = Bitmap(Display::Size().x, Display::Size().y);
    for (int y = 0; y < picture.Height; ++y)
        glReadPixels(0, picture.Height - 1 - y, picture.Width, 1, GL_RGBA, GL_UNSIGNED_BYTE, &picture.At(0, y));
    for (Color32& pixel : picture.Pixels)
        pixel.a = 255;
    return painters.stats;
}

void PaintTarget(const Camera& camera) {
    Painters& painters = GetPainters();
    const GpuSurface surface(*camera.Target);
    PaintCamera(painters, camera, &surface, false);
}

void CompileShaders(const Material& material) {
    MeshShaders& shaders = GetPainters().meshes.Shaders();
    shaders.ForShadowMap();
    for (const bool shadowed : {false, true})
        shaders.For(material, shadowed);
}

} // namespace pitfold::FramePainter
