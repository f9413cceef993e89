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
/// Whether a frame may be drawn over the kept picture of what stands still under it (`Under`).
bool keepsStill = true;

/// The picture of what lies still under the overlay's pieces that change: the cameras' picture and the overlay's first
/// pieces, drawn once and kept while they stay the same, so that a popup that moves over a still level or page costs
/// only what is drawn from its first moving part on.
struct Under {
    std::optional<GpuSurface> surface;
    /// Of the cameras' picture and the pieces that it holds.
    std::optional<uint64_t> signature;
    size_t pieces = 0;
};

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
    Under under;
    /// The last frame's, drawn or not.
    std::optional<uint64_t> lastScene;
    std::vector<uint64_t> lastPieces;
};

uint64_t Signature(uint64_t scene, std::span<const uint64_t> pieces) {
    FrameHasher hasher;
    hasher.Add(scene);
    hasher.AddAll(pieces);
    return hasher.Value();
}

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

/// What the cameras draw, without the overlay.
void PaintScene(Painters& painters, const GpuSurface* surface) {
    const std::vector<Ref<Camera>> cameras = Camera::All();
    for (const Ref<Camera>& camera : cameras)
        if (camera->Target) PaintTarget(*camera);
    // Under a page that fills the screen the cameras would only shade pixels that it then hides.
    const bool hidden = painters.batches.OverlayCoversScreen();
    bool isBlank = true;
    for (const Ref<Camera>& camera : cameras)
        if (camera && !camera->Target && !hidden)
            PaintCamera(painters, *camera, surface, std::exchange(isBlank, false));
    Bind(surface);
    if (isBlank) Clear(EmptyScreen);
}

DrawStats PaintFrame(Painters& painters, const GpuSurface* surface) {
    painters.stats = {};
    PaintScene(painters, surface);
    painters.batches.PaintOverlay(Display::Size());
    return painters.stats;
}

/// Draws the frame over the kept picture of what lies under the overlay's pieces from `still` on, making or extending
/// that picture first; `still` is how many of the overlay's pieces are as they were in the last frame, over the same
/// cameras' picture, if that is. False when no kept picture fits this frame, which is then left undrawn.
bool PaintOverUnder(Painters& painters, const GpuSurface* target, uint64_t scene, std::span<const uint64_t> pieces,
                    std::optional<size_t> still) {
    Under& under = painters.under;
    const bool fits = under.surface && under.signature && under.pieces <= pieces.size() &&
                      *under.signature == Signature(scene, pieces.first(under.pieces));
    // While the cameras' picture changes from frame to frame, as in play, no picture of it is worth keeping, nor its
    // memory.
    if (!fits && !still) {
        under.surface.reset();
        under.signature.reset();
        under.pieces = 0;
    }
    if (!keepsStill || (!fits && !still)) return false;
    const size_t kept = still && (!fits || *still > under.pieces) ? *still : under.pieces;
    // The kept picture has the colours alone.
    if (painters.batches.OverlayNeedsDepthFrom(kept)) return false;

    painters.stats = {};
    if (!fits) {
        PaintScene(painters, &Fitted(under.surface, 0));
        under.pieces = 0;
        under.signature = Signature(scene, {});
    }
    if (kept > under.pieces) {
        under.surface->Bind();
        painters.batches.PaintOverlay(Display::Size(), under.pieces, kept);
        under.pieces = kept;
        under.signature = Signature(scene, pieces.first(kept));
    }
    under.surface->CopyTo(target ? unsigned(target->Framebuffer) : 0);
    Bind(target);
    painters.batches.PaintOverlay(Display::Size(), kept);
    return true;
}

/// How many of the overlay's pieces are as they were in the last frame, if the cameras' picture is.
std::optional<size_t> StillPieces(const Painters& painters, uint64_t scene, std::span<const uint64_t> pieces) {
    if (painters.lastScene != scene) return std::nullopt;
    const auto [differs, _] = std::ranges::mismatch(pieces, painters.lastPieces);
    return size_t(differs - pieces.begin());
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

/// The bound framebuffer's pixels, top row first.
void ReadPixels(Bitmap& picture) {
    picture = Bitmap(Display::Size().x, Display::Size().y);
    for (int y = 0; y < picture.Height; ++y)
        glReadPixels(0, picture.Height - 1 - y, picture.Width, 1, GL_RGBA, GL_UNSIGNED_BYTE, &picture.At(0, y));
    for (Color32& pixel : picture.Pixels)
        pixel.a = 255;
}

} // namespace

void LoseScreen() {
    lost = true;
}

DrawStats PaintScreen() {
    Painters& painters = GetPainters();
    Gather(painters);
    const uint64_t scene = SceneSignature(painters.meshes.Shaders(), painters.batches);
    std::vector<uint64_t> pieces = painters.batches.OverlayPieceSignatures();
    const uint64_t signature = Signature(scene, pieces);
    const std::optional<size_t> still = StillPieces(painters, scene, pieces);
    painters.lastScene = scene;
    const std::span<const uint64_t> drawn = painters.lastPieces = std::move(pieces);
    if (painters.shown == signature && !lost && ++painters.keptInARow < MostKeptInARow) {
        painters.batches.Forget();
        return {.Kept = true};
    }
    painters.keptInARow = 0;
    painters.shown = signature;
    // The kept picture of what stands still lies off the screen, and is not lost with the screen's.
    lost = false;
    if (GlContext::IsSoftware() || !Quality::Current().SmoothEdges) {
        // A multisampled picture could not be copied back into a multisampled surface, so only this way keeps one.
        const GpuSurface* target = GlContext::Window() ? nullptr : &Fitted(painters.resolved, 0);
        if (!PaintOverUnder(painters, target, scene, drawn, still)) PaintFrame(painters, target);
    } else {
        const GpuSurface& frame = PaintSmoothly(painters);
        if (GlContext::Window()) frame.CopyTo(0);
    }
    painters.batches.Forget();
    if (!GlContext::Window()) glFinish();
    return painters.stats;
}

DrawStats PaintInto(Bitmap& picture) {
    Painters& painters = GetPainters();
    Gather(painters);
    PaintSmoothly(painters).Bind();
    ReadPixels(picture);
    painters.batches.Forget();
    return painters.stats;
}

void KeepStill(bool keep) {
    keepsStill = keep;
}

void ReadScreen(Bitmap& picture) {
    Painters& painters = GetPainters();
    Bind(GlContext::Window() ? nullptr : &Fitted(painters.resolved, 0));
    ReadPixels(picture);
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
