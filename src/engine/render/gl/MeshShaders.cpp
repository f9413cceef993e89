/*
 * Puts together the shader programs for meshes from pieces of source text. DefinesFor writes a
 * material's features as #define lines and Compile sets them before the shared pieces, so each
 * combination becomes a program of its own. For looks a program up by those lines and the
 * material's shader, compiles it if it is missing, and drops the ones that have gone unused for
 * too many scenes. NextScene only advances a counter that all instances share; each instance acts
 * on it at its next For.
 */
#include "engine/render/gl/MeshShaders.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace pitfold {
namespace {

// Both the shadow map and the picture place their points with this. A vector times a mat3x4 is its
// dot product with each of the three rows: a row of (1, 0, 0, 5) takes x = 2 to 7. The locations
// here and in the mesh shader have to match MeshShaders::Attribute.
constexpr const char* PlacedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aRow0;
layout(location = 2) in vec4 aRow1;
layout(location = 3) in vec4 aRow2;
uniform mat4 uViewProjection;
vec3 World() { return vec4(aPosition, 1.0) * mat3x4(aRow0, aRow1, aRow2); }
)";

constexpr const char* ShadowVertex = "void main() { gl_Position = uViewProjection * vec4(World(), 1.0); }";

// Each stage defines PASS as `out` or `in`. The linker drops whatever a variant does not read.
constexpr const char* Shared = R"(
PASS vec4 vColor;
PASS vec3 vNormal;
PASS vec3 vWorld;
PASS vec3 vLocal;
PASS vec2 vUv;
PASS vec4 vShadow;
PASS float vDepthShade;
uniform vec3 uEye;
uniform vec3 uSun;
// The centre of the opening and its radius, which is zero if there is none.
uniform vec4 uOpening;
)";

// Dividing the normal by the squared scale before the matrix applies the scale leaves its inverse:
// at scale 2 a component of 1 becomes 1 / 4 * 2 = 0.5, which keeps normals upright on stretched
// things. The shadow's weight falls to zero at 1.15 times the shadow distance, the same share as
// FadeEnd in the shadow map. The depth shade is 1 level with the opening and 0 at its full depth,
// and counts only within 1.5 radii of its centre.
constexpr const char* MeshVertexSource = R"(
layout(location = 4) in vec3 aNormal;
layout(location = 5) in vec2 aUv;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aTint;
uniform vec4 uTiling;
uniform mat4 uToShadow;
uniform float uShadowDistance;
uniform float uShadowOffset;
uniform float uOpeningDepth;

void main() {
    vec3 world = World();
    gl_Position = uViewProjection * vec4(world, 1.0);
    vec3 squaredScale = aRow0.xyz * aRow0.xyz + aRow1.xyz * aRow1.xyz + aRow2.xyz * aRow2.xyz;
    vNormal = normalize(aNormal / max(squaredScale, 1e-8) * mat3(aRow0.xyz, aRow1.xyz, aRow2.xyz));
    vColor = aColor * aTint;
    vWorld = world;
    vLocal = aPosition;
#ifdef WORLD_UV
    vUv = vec2(world.x, -world.z) * uTiling.xy + uTiling.zw;
#else
    vUv = aUv * uTiling.xy + uTiling.zw;
#endif
    vShadow.xyz = (uToShadow * vec4(world + vNormal * uShadowOffset, 1.0)).xyz;
    vShadow.w = (1.15 - gl_Position.w / uShadowDistance) * 6.0;
    float inShaft = 1.0 - step(uOpening.w * 1.5, distance(world.xz, uOpening.xz));
    vDepthShade = 1.0 - inShaft * (uOpening.y - world.y) / uOpeningDepth;
})";

// A material's own shader text is pasted right after this, so it can use Point, uTime and the
// shared inputs. It has to define Surface, and the main function reads the colour, emission and
// normal back from the point.
constexpr const char* FragmentHead = R"(
struct Point { vec4 color; vec3 emission; vec3 local; vec3 world; vec3 normal; vec3 toEye; vec2 uv; };
uniform float uTime;
)";

// A blended texture is divided by its alpha first, so that Surface and the light work on the plain
// colour, and the last step multiplies again: 0.3 at alpha 0.5 becomes 0.6 and ends as 0.3. The
// minimum of 0.004 avoids a division by zero. On level lit ground the dot product over uSun.y is
// 1, so lit is 0.5 + 0.5 = 1 in full sun. Squaring the glint five times raises it to the 32nd
// power.
constexpr const char* FragmentMain = R"(
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uSunlight;
uniform vec3 uShade;
uniform vec3 uHalfway;
uniform vec3 uToEye;
uniform vec3 uEmission;
uniform float uGloss;
out vec4 oColor;

float InSun() {
#if !defined(SHADOWED)
    return 1.0;
#else
#ifdef SOFT_SHADOWS
    float sun = 0.0;
    for (int i = 0; i < 9; ++i)
        sun += texture(uShadowMap, vShadow.xyz + vec3(i % 3 - 1, i / 3 - 1, 0) * uShadowTexel * 1.3) / 9.0;
#else
    float sun = texture(uShadowMap, vShadow.xyz);
#endif
    return mix(1.0, sun, clamp(vShadow.w, 0.0, 1.0));
#endif
}

void main() {
#ifdef GROUND
    vec2 fromOpening = vWorld.xz - uOpening.xz;
    if (dot(fromOpening, fromOpening) < uOpening.w * uOpening.w) discard;
#endif
    Point p = Point(vColor, uEmission, vLocal, vWorld, normalize(vNormal), normalize(uEye - vWorld), vUv);
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
#ifdef BLENDED
    texel.rgb /= max(texel.a, 0.004);
#endif
    p.color *= texel;
#endif
#ifdef SURFACE
    Surface(p);
#endif

    vec3 color = p.color.rgb;
#if defined(LIT) && defined(GROUND)
    // Level ground in the sun shows exactly its own colour.
    float lit = clamp(0.5 + 0.5 * dot(vNormal, uSun) / uSun.y, 0.0, 1.0) * InSun();
    color *= mix(uShade * 1.24, vec3(1.0), lit);
#elif defined(LIT)
    // The side that faces away is dark already, and the map is ragged where it begins.
    float sun = mix(1.0, InSun(), clamp(dot(p.normal, uSun) * 3.0, 0.0, 1.0));
    float lit = clamp(dot(p.normal, uSun) * 0.6 + 0.45, 0.0, 1.0) * (0.4 + 0.6 * sun);
    // Edges that turn from the eye are a little darker, which keeps the things in a heap apart.
    lit *= min(0.5 + 0.8 * dot(p.normal, uToEye), 1.0);
    float glint = max(dot(p.normal, uHalfway), 0.0);
    for (int i = 0; i < 5; ++i) glint *= glint;
    // A flat top would be one big highlight.
    glint *= 1.0 - smoothstep(0.96, 1.0, p.normal.y);
    color = (color * mix(uShade, uSunlight, lit) + glint * uGloss * sun) * clamp(vDepthShade, 0.0, 1.0);
#endif
    color += p.emission;

#ifdef BLENDED
    oColor = vec4(color * p.color.a, p.color.a);
#else
    oColor = vec4(color, 1.0);
#endif
})";

/// Counts the changes of scene.
int scene = 0;
/// The scenes besides the one drawn now whose programs stay: a level's, across the home page that follows it, which
/// draws no meshes.
constexpr int KeptScenes = 2;

// The result is both the head of the source and part of the key in For, so whatever changes the
// program's text has to show up here.
std::string DefinesFor(const Material& material, bool shadowed) {
    std::string defines;
    const auto define = [&](std::string_view name, bool on) {
        if (on) defines.append("#define ").append(name).append("\n");
    };
    define("LIT", material.Lit);
    define("GROUND", material.Ground);
    define("TEXTURED", material.MainTexture.Get());
    define("WORLD_UV", material.WorldUv);
    define("BLENDED", material.Blend != BlendMode::Opaque);
    // Unlit materials never ask for shadows, so they do not get a second program that would draw
    // the same.
    define("SHADOWED", shadowed && material.Lit);
    define("SOFT_SHADOWS", !GlContext::IsSoftware());
    // Keywords count only along with a shader. Otherwise materials that differ in nothing else
    // would each compile a program.
    if (!material.Shader.empty())
        for (const std::string& keyword : material.Keywords)
            define(keyword, true);
    return defines;
}

std::unique_ptr<GpuProgram> Compile(const std::string& defines, const std::string& surface) {
    auto program =
        std::make_unique<GpuProgram>(defines + "#define PASS out\n" + PlacedVertex + Shared + MeshVertexSource,
                                     defines + "#define PASS in\n" + Shared + FragmentHead + surface + FragmentMain);
    // GL sets uniforms on the program in use, so this comes first. The shadow unit never changes
    // and is set just once; uTexture keeps GL's initial unit 0.
    program->Use();
    program->Set("uShadowMap", float(MeshShaders::ShadowUnit));
    return program;
}

} // namespace

// Searches the shader's text for the name uTime, so even a mention in a comment counts. The answer
// is kept for each shader, also when reading failed, and the file is not read again.
bool MeshShaders::MovesWithTime(const Material& material) {
    if (material.Shader.empty()) return false;
    if (const auto known = _movesWithTime.find(material.Shader); known != _movesWithTime.end()) return known->second;
    bool moves = false;
    // A shader that cannot be read is drawn without, and `For` says so.
    try {
        moves = Assets::ReadBytes(material.Shader).find("uTime") != std::string::npos;
    } catch (const std::exception&) {
    }
    return _movesWithTime[material.Shader] = moves;
}

void MeshShaders::NextScene() {
    ++scene;
}

// The reference stays good until a later call, after a change of scene, drops the program.
const GpuProgram& MeshShaders::For(const Material& material, bool shadowed) {
    // Before any program of this drawing is handed out, so that none in use goes.
    if (std::exchange(_trimmedAt, scene) != scene)
        std::erase_if(_programs, [](const auto& entry) { return entry.second.scene + KeptScenes < scene; });
    const std::string defines = DefinesFor(material, shadowed);
    Kept& kept = _programs[defines + material.Shader];
    kept.scene = scene;
    std::unique_ptr<GpuProgram>& program = kept.program;
    // If this fails, the program stays empty and the plain one below is stored under the same key.
    // The broken shader is therefore not tried again until its entry is dropped.
    if (!program && !material.Shader.empty())
        Log::Guarded([&] { program = Compile(defines, "#define SURFACE\n" + Assets::ReadBytes(material.Shader)); },
                     material.Shader);
    if (!program) program = Compile(defines, {});
    return *program;
}

// Kept apart from the other programs, so the trimming never touches it. Its fragment stage is
// empty because the map takes only depth.
const GpuProgram& MeshShaders::ForShadowMap() {
    if (!_shadowProgram)
        _shadowProgram = std::make_unique<GpuProgram>(std::string(PlacedVertex) + ShadowVertex, "void main() {}");
    return *_shadowProgram;
}

} // namespace pitfold
