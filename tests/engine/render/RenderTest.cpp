/*
 * Spawns small scenes from JSON, runs them through the engine and checks the pixels, draw counts
 * and memory that come of it, besides the models, camera rigs and particles behind them. A test
 * that needs a view calls SpawnStage and adds its nodes. It then takes statistics from
 * Display::DrawFrame or a bitmap from Display::Capture, in which SeenAt finds the pixel of a world
 * point. What lies over the scene comes from one shared function, which a hook calls in the
 * overlay pass. The display is shared as well, so the fixture sets its size before each test and
 * closes it afterwards.
 */
#include <gmock/gmock.h>

#include "engine/render/Batch.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Display.h"
#include "engine/render/Lighting.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelIcon.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/Texture.h"
#include "engine/render/VisibilityWatcher.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/render/model/Model.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

// Shared by the tests that paint an overlay. They assign a lambda that captures their locals by
// reference, so a later change to a local shows in the next drawing without registering anything
// again.
std::function<void(Batch&)> paintOverlay;
const DrawHook overlayHook(DrawPass::Overlay, [](Batch& batch) {
    // The hook stays registered in tests that paint nothing too, and calling an empty
    // std::function throws, hence the check.
    if (paintOverlay) paintOverlay(batch);
});

// Both sides are converted to Vec3 and compared by the distance between them, so small errors on
// several axes add up towards the one limit of 0.01.
MATCHER_P(IsNear, expected, "") {
    return glm::distance(Vec3(arg), Vec3(expected)) < 0.01f;
}
// Compares all four channels at once, alpha included. With channels from 0 to 1, a single channel
// may be off by 15 steps of 255 (0.059) but not by 16 (0.063), which leaves room for rounding and
// smoothing.
MATCHER_P(Shows, rgb, "") {
    return glm::distance(arg.ToColor().ToVec4(), Color::Hex(rgb).ToVec4()) < 0.06f;
}

// The name "test" is what the test of malformed models looks for in the error's message, so the
// two must stay the same.
MeshData Build(std::string_view model, MeshDetail detail = MeshDetail::Normal) {
    return BuildModel(Json::Parse(model), detail, "test");
}

/// Positive only if the surface is closed and faces outwards.
float Volume(const MeshData& mesh) {
    // Adds up the signed volumes of the tetrahedra between the origin and each triangle. Triangles
    // wound the other way count as negative.
    float volume = 0;
    // Moving the mesh off the origin makes holes show. A face whose plane passes through the
    // origin adds nothing, so without the shift its absence would go unnoticed. For a closed
    // surface the shift cancels out.
    const auto corner = [&](size_t i) { return mesh.Vertices[mesh.Indices[i]].Position + Vec3(3, 5, 7); };
    for (size_t i = 0; i < mesh.Indices.size(); i += 3)
        volume += glm::dot(corner(i), glm::cross(corner(i + 1), corner(i + 2))) / 6;
    return volume;
}

class RenderTest : public EngineTest {
protected:
    // Some tests resize the screen, so the size is set anew for each. The pixel positions in the
    // tests count on 200 by 200.
    RenderTest() { Display::SetSize({200, 200}); }
    ~RenderTest() override {
        // The switch belongs to the display and not to the test, and some tests turn it off.
        // Turning it on again here keeps that from reaching the next test.
        Display::DrawOverStillPicture(true);
        CloseDisplay();
    }

    /// Looks straight down on white ground, 20 units across.
    static Ref<Camera> SpawnStage() {
        // The orthographic size is half the view's height, so 20 units fill 200 pixels, at 10
        // pixels a unit. The camera looks down with +z towards the top of the picture: world (3,
        // 4, -4) is seen at column 130, 60 pixels up from the bottom.
        Spawn(R"({"scale": 100, "MeshRenderer": {"mesh": "shapes/plane", "material": {"ground": true}}})");
        return Spawn(R"({"position": [0, 20, 0], "rotation": [90, 0, 0],
                         "Camera": {"orthographic": true, "orthographicSize": 10}})")
            ->Get<Camera>();
    }
    // Needs a main camera that still stands as it did when the picture was taken, and a point that
    // lies in its view.
    static Color32 SeenAt(const Bitmap& picture, Vec3 world) {
        const Vec3 point = Camera::Main()->WorldToScreenPoint(world);
        // Screen points count up from the bottom and bitmap rows down from the top. In a picture
        // 200 high, a point at height 60 is in row 139.
        return picture.At(int(point.x), picture.Height - 1 - int(point.y));
    }
};

TEST_F(RenderTest, EveryShapeIsClosedAndFacesOutwards) {
    // The volumes follow from the shapes' formulas. The first sphere is 4/3 π × 1 × 2 × 1 = 8.378,
    // the lathe a quarter of a cylinder, π / 4 = 0.785, and the extruded L an area of 3 times a
    // height of 2. The last case makes two boxes in a row and mirrors them over two axes, 2 × 4 =
    // 8.
    const std::pair<const char*, float> cases[] = {
        {R"({"sphere": [1, 2, 1], "sides": 40})", 8.378f},
        {R"({"dome": 1, "sides": 40})", 2.094f},
        {R"({"box": [1, 2, 3]})", 6},
        {R"({"box": [2, 2, 2], "round": 0.05})", 8},
        {R"({"cylinder": [1, 2], "sides": 40, "round": 0.05, "stripes": [4, "#f00"]})", 6.283f},
        {R"({"cone": [1, 3], "sides": 40})", 3.142f},
        {R"({"lathe": [[0, 0], [1, 0], [1, 1], [0, 1]], "arc": 90})", 0.785f},
        {R"({"tube": [[0, 0, 0, 1], [0, 2, 0]], "sides": 40})", 6.283f},
        {R"({"extrude": [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]], "height": 2})", 6},
        {R"({"box": 1, "at": [2, 0, 2], "row": [2, 0, 2, 0], "mirror": "xz"})", 8},
    };
    // Flat sides and rounded edges cut a little off the ideal volume: a polygon of 40 sides covers
    // about 99.6 per cent of its circle. The 5 per cent allow for that at each detail, while a
    // missing or inverted face would change the sum by more.
    for (const auto& [model, volume] : cases)
        for (MeshDetail detail : {MeshDetail::Rough, MeshDetail::Coarse, MeshDetail::Normal, MeshDetail::Fine})
            EXPECT_NEAR(Volume(Build(model, detail)), volume, volume * 0.05f) << model << int(detail);
}

TEST_F(RenderTest, AStandInFillsTheBoxFacesOutwardsAndTakesTheColoursOfItsSides) {
    const MeshData model = Build(
        R"({"parts": [{"box": [2, 1, 1], "color": "#f00"}, {"box": [2, 1, 1], "at": [0, 1.5, 0], "color": "#0f0"}]})");
    const MeshData standIn = model.StandIn();
    // Eight triangles are what an octahedron has. The positive volume checked next shows that they
    // close and face outwards.
    EXPECT_EQ(standIn.TriangleCount(), 8);
    EXPECT_GT(Volume(standIn), 0);
    const Bounds bounds = standIn.ComputeBounds();
    EXPECT_THAT(bounds.Center, IsNear(model.ComputeBounds().Center));
    EXPECT_THAT(bounds.Extents, IsNear(model.ComputeBounds().Extents * 1.2f));
    // The top is green, the bottom red, and the sides between the two.
    const auto colorAt = [&](Vec3 direction) {
        return std::ranges::find(standIn.Vertices, direction, &MeshVertex::Normal)->Color;
    };
    EXPECT_THAT(colorAt({0, 1, 0}), Shows(0x00ff00));
    EXPECT_THAT(colorAt({0, -1, 0}), Shows(0xff0000));
    // Half of the red below and half of the green above.
    EXPECT_THAT(colorAt({1, 0, 0}), Shows(0x808000));
    EXPECT_EQ(MeshData().StandIn().TriangleCount(), 0);
}

TEST_F(RenderTest, MalformedModelsAreRefusedByName) {
    // This model includes itself, so building it must end in an error instead of recursing without
    // end.
    MountFiles({{"models/loop.json", R"({"model": "models/loop"})"}});
    // One case for each way to be wrong: an unknown shape, too few numbers, a profile of one
    // point, points that are not lists, an unknown axis and a loop. In the last, the ring and the
    // row are each 256, but together they ask for 256 × 256 = 65,536 spheres.
    for (const char* model : {R"({"sphear": 1})", R"({"cylinder": [1]})", R"({"lathe": [[0, 0]]})",
                              R"({"tube": [1, 2]})", R"({"box": 1, "mirror": "q"})", R"({"model": "models/loop"})",
                              R"({"sphere": 1, "ring": 256, "row": [256, 1, 0, 0]})"})
        EXPECT_THAT([&] { Build(model); }, testing::ThrowsMessage<JsonError>(testing::HasSubstr("test"))) << model;
}

TEST_F(RenderTest, TheOpeningCutsTheGroundAndThingsCastShadows) {
    SpawnStage();
    Spawn(R"({"position": [-5, 0, 5], "scale": 4, "GroundOpening": {}})");
    const Ref<Node> ball =
        Spawn(R"({"position": [3, 4, -4], "scale": 2, "MeshRenderer": {"mesh": "shapes/sphere", "tint": "#f00"}})");
    // The shadow falls 2 units along x and 1.5 along z from the ball, 2.5 in all, so that the ball
    // does not cover it when seen from above.
    const Vec3 shadow(5, 0, -2.5f);

    Bitmap picture = Display::Capture();
    EXPECT_THAT(SeenAt(picture, {-5, 0, 5}), Shows(0x000000));
    // A point 2.5 units from the opening's middle is ground again, so the cut is not larger than
    // it should be.
    EXPECT_THAT(SeenAt(picture, {-5, 0, 2.5f}), Shows(0xffffff));
    EXPECT_THAT(SeenAt(picture, ball->Position()), Shows(0xff0000));
    EXPECT_LT(SeenAt(picture, shadow).g, 190);

    // The same spot turns white once the ball casts no shadow, which proves that the ball was what
    // darkened it.
    ball->Get<Renderer>()->CastShadows = false;
    EXPECT_THAT(SeenAt(Display::Capture(), shadow), Shows(0xffffff));
}

TEST_F(RenderTest, AThousandItemsOfTenKindsTakeFewCallsAndThoseOutOfViewNone) {
    SpawnStage();
    const Ref<Node> items = Node::Create("items");
    for (int kind = 0; kind < 10; ++kind) {
        // Each kind has its own number of sides, 5 to 14, and so its own mesh, which its hundred
        // items share.
        const auto mesh = Mesh::FromJson(Json::Object({{"sphere", 0.2}, {"sides", 5 + kind}}), "kind");
        for (int i = 0; i < 100; ++i) {
            const Ref<MeshRenderer> renderer = Node::Create("item", items)->Add<MeshRenderer>();
            renderer->SetMesh(mesh);
            // Each item of a kind has a different tint, so items have to be drawn together in
            // spite of their differing colours.
            renderer->Tint = Color::FromHsv(float(i) / 100, 1, 1);
            // The float divisor keeps the items apart, where a whole one would stack them by
            // sixes. They spread from -8 to 8.5 along x and from -5 to 4 along z, all within the
            // 20 units in view.
            renderer->GetNode()->SetPosition({i / 6.0f - 8, 1, kind - 5});
        }
    }
    const DrawStats stats = Display::DrawFrame();
    // At most three calls a kind, with the ground's among them, where drawing one by one would
    // take over a thousand. The triangles, more than 20 an item, show that the items were not
    // simply left out.
    EXPECT_LE(stats.DrawCalls, 30);
    EXPECT_GT(stats.Triangles, 2 * 1000 * 10);

    // Moving the parent takes all thousand out of view at once. The one call left is the ground's.
    items->SetPosition({500, 0, 0});
    EXPECT_EQ(Display::DrawFrame().DrawCalls, 1);
}

TEST_F(RenderTest, ShadersTakePropertiesOverridesAndKeywords) {
    MountFiles({{"shaders/test.glsl", "uniform vec4 _Paint;\nvoid Surface(inout Point p) {\np.color = _Paint;\n"
                                      "#ifdef BLUE\np.color.b = 1.0;\n#endif\n}"},
                {"shaders/broken.glsl", "nonsense"}});
    SpawnStage();
    const Ref<Node> first = Spawn(R"({"scale": 2, "MeshRenderer": {"mesh": "shapes/cube",
        "material": {"lit": false, "shader": "shaders/test", "properties": {"_Paint": "#f00"}}}})");
    // Each copy is changed in a different way, and the first cube stays as it was. It must still
    // show red at the end, so neither an override nor an own material may reach the renderers it
    // was copied from.
    const auto copyAt = [&](float x) { return Instantiate(first, Vec3(x, 0, 0))->Get<Renderer>(); };
    copyAt(-6)->Overrides().SetColor("_Paint", Color::Hex(0x00ff00));
    copyAt(-3)->OwnMaterial().EnableKeyword("BLUE");
    copyAt(3)->OwnMaterial().Shader = "shaders/broken";

    // The frame before the capture has the broken shader drawn with twice. The single error
    // expected below shows that it is reported once and not at each drawing.
    Display::DrawFrame();
    const Bitmap picture = Display::Capture();
    for (const auto& [x, rgb] : {std::pair(-6, 0x00ff00), {-3, 0xff00ff}, {0, 0xff0000}, {3, 0xffffff}})
        EXPECT_THAT(SeenAt(picture, {x, 0, 0}), Shows(rgb)) << x;
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("shaders/broken")));
}

TEST_F(RenderTest, AShaderThatTwoChangesOfSceneDidNotDrawWithGoesAndIsCompiledAgainWhenDrawnAgain) {
    SpawnStage();
    // Casts a shadow throughout, so that the ground is drawn the same way all along.
    Spawn(R"({"position": [6, 0, 0], "MeshRenderer": {"mesh": "shapes/cube"}})");
    const Ref<Node> cube = Spawn(R"({"scale": 4, "MeshRenderer": {"mesh": "shapes/cube",
        "material": {"lit": false, "tint": "#00f"}}})");
    Display::Capture();
    // Counted after a capture, as programs are compiled when something is first drawn with them.
    const int withCube = GpuProgram::Live().Count;

    // The next two scenes do not show the unlit cube, and its program stays through them.
    cube->SetActive(false);
    // The first trim follows a picture that showed the cube, and the second a picture without it.
    // The program outlives both and goes at the third, after two pictures that did not use it.
    for (int change = 0; change < 2; ++change) {
        Display::TrimBetweenScenes();
        // Drawing between the trims keeps the ground's and the other cube's programs in use, so
        // that the unlit one is the single program to go.
        Display::Capture();
        EXPECT_EQ(GpuProgram::Live().Count, withCube) << change;
    }
    Display::TrimBetweenScenes();
    Display::Capture();
    EXPECT_EQ(GpuProgram::Live().Count, withCube - 1);

    cube->SetActive(true);
    EXPECT_THAT(SeenAt(Display::Capture(), {0, 0, 0}), Shows(0x0000ff));
    EXPECT_EQ(GpuProgram::Live().Count, withCube);
}

TEST_F(RenderTest, TheOverlayShowsClippedTexturesUprightAndTheirLaterChanges) {
    const Ref<Camera> camera = SpawnStage();
    Spawn(
        R"({"position": [0, 0, 5], "scale": 6, "MeshRenderer": {"mesh": "shapes/cube", "material": {"lit": false, "tint": "#00f"}}})");
    // The camera now draws into this texture instead of the screen, so the scene reaches the
    // screen through the overlay alone.
    camera->Target = std::make_shared<RenderTexture>(64, 64);
    Texture written(Bitmap(8, 8, {255, 0, 0, 255}));
    const Texture* shown = camera->Target.get();
    paintOverlay = [&](Batch& batch) {
        batch.SetClip(Rect{0, 0, 150, 200});
        // Overlay positions count up from the bottom of the screen while texture rows count down
        // from the top, so the corners at y = 0 take v = 1.
        const BatchVertex quad[] = {{{0, 0}, {0, 1}}, {{0, 200}, {0, 0}}, {{200, 200}, {1, 0}}, {{200, 0}, {1, 1}}};
        batch.AddQuads(shown, quad);
    };
    Bitmap picture = Display::Capture();
    // The blue cube lies towards +z and so in the upper half. An upside-down picture would swap
    // this colour with the white of the next check. Column 180 is beyond the clip, which ends at
    // 150.
    EXPECT_THAT(picture.At(100, 50), Shows(0x0000ff));
    EXPECT_THAT(picture.At(100, 180), Shows(0xffffff));
    EXPECT_THAT(picture.At(180, 180), testing::Not(Shows(0xffffff)));

    shown = &written;
    // Puts the red pixels on the GPU first, so that the write below has to change a texture
    // already there.
    Display::DrawFrame();
    // The patch sticks out on three sides and is cut to the texture: all eight columns, rows 4 to
    // 7. Screen row 20 shows texture row 0, still red, and screen row 180 shows row 7, now green.
    written.Write(-2, 4, Bitmap(20, 20, {0, 255, 0, 255}));
    picture = Display::Capture();
    EXPECT_THAT(picture.At(100, 20), Shows(0xff0000));
    EXPECT_THAT(picture.At(100, 180), Shows(0x00ff00));

    // The new context has none of the old textures, so the picture must be uploaded again with the
    // written part in it.
    CloseDisplay();
    EXPECT_THAT(Display::Capture().At(100, 180), Shows(0x00ff00));
}

TEST_F(RenderTest, AFrameThatShowsNothingNewIsKeptAndEveryKindOfChangeIsDrawnAgain) {
    MountFiles({{"shaders/paint.glsl", "uniform vec4 _Paint;\nvoid Surface(inout Point p) { p.color = _Paint; }"}});
    const Ref<Camera> camera = SpawnStage();
    const Ref<Node> cube = Spawn(R"({"position": [2, 1, 0], "MeshRenderer": {"mesh": "shapes/cube",
        "material": {"lit": false, "shader": "shaders/paint", "properties": {"_Paint": "#f00"}}}})");
    const Ref<Renderer> renderer = cube->Get<Renderer>();
    // A line is made anew for each camera that draws it, the same while nothing about it changes.
    const Ref<LineRenderer> line =
        Spawn(R"({"LineRenderer": {"points": [[-4, 1, 0], [4, 1, 0]], "startWidth": 0.5, "endWidth": 0.5}})")
            ->Get<LineRenderer>();
    Texture picture(Bitmap(4, 4, {0, 0, 255, 255}));
    Vec2 corner{10, 10};
    paintOverlay = [&](Batch& batch) {
        const BatchVertex quad[] = {{corner, {0, 1}},
                                    {corner + Vec2(0, 20), {0, 0}},
                                    {corner + Vec2(20, 20), {1, 0}},
                                    {corner + Vec2(20, 0), {1, 1}}};
        batch.AddQuads(&picture, quad);
    };
    // The changes run in this order and add up, so each must differ from what the ones before it
    // left. The renderer can come back because the entry before switched it off.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a node moves", [&] { cube->SetPosition({3, 1, 0}); }},
        {"a renderer's tint", [&] { renderer->Tint = Color::Hex(0x00ff00); }},
        {"a material's own value", [&] { renderer->SharedMaterial().Tint = Color::Hex(0x808080); }},
        {"a material's property", [&] { renderer->SharedMaterial().SetColor("_Paint", Color::Hex(0x0000ff)); }},
        {"a renderer's override", [&] { renderer->Overrides().SetColor("_Paint", Color::Hex(0xffff00)); }},
        {"a renderer that goes", [&] { renderer->SetEnabled(false); }},
        {"a renderer that comes back", [&] { renderer->SetEnabled(true); }},
        {"the camera's background", [&] { camera->Background = Color::Hex(0x102030); }},
        {"the camera's place", [&] { camera->GetNode()->SetPosition({1, 20, 0}); }},
        {"the sun", [&] { Lighting::Current().SunDirection = Math::Normalized(Vec3(0.3f, 1, 0.2f)); }},
        {"the overlay's vertices", [&] { corner = {30, 10}; }},
        {"the pixels of an overlay's texture", [&] { picture.Write(0, 0, Bitmap(2, 2, {255, 0, 0, 255})); }},
        {"the quality", [&] { Quality::Current().Shadows = !Quality::Current().Shadows; }},
        {"the size of the screen", [&] { Display::SetSize({200, 180}); }},
        {"a lost picture", [&] { Display::LoseScreen(); }},
        {"a line's point", [&] { line->SetPoint(1, {4, 1, 2}); }},
    };
    EXPECT_FALSE(Display::DrawFrame().Kept);
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        // Time passes here without any change to the scene, and that alone must not cause a new
        // drawing.
        RunFrames(2);
        EXPECT_TRUE(Display::DrawFrame().Kept);
        make();
        EXPECT_FALSE(Display::DrawFrame().Kept);
    }

    // However still the screen, it is drawn again now and then.
    int kept = 0;
    while (Display::DrawFrame().Kept)
        ++kept;
    // Counted from the drawing that the last change caused: 59 frames are kept and the 60th, which
    // ends the loop, is drawn.
    EXPECT_EQ(kept, 59);
}

TEST_F(RenderTest, UnderAMovingOverlayOnlyWhatMovesIsDrawnAndEveryFrameShowsWhatAWholeDrawingWould) {
    SpawnStage();
    const Ref<Node> cube = Spawn(R"({"position": [0, 1, 0], "scale": 4, "MeshRenderer": {"mesh": "shapes/cube",
        "material": {"lit": false, "tint": "#f00"}}})");
    Texture badge(Bitmap(4, 4, {0, 0, 255, 255}));
    Color32 label{0, 0, 255, 255};
    Vec2 moving{160, 150};
    // As a page with a picture and a label, a popup's translucent shade over it, a part of the popup that moves, and
    // one that lies over that.
    paintOverlay = [&](Batch& batch) {
        // Vec2(side) sets both parts, which gives the corner opposite the first. Squares without a
        // texture show their plain colour.
        const auto square = [&](const Texture* texture, Vec2 corner, float side, Color32 color) {
            const BatchVertex quad[] = {{corner, {0, 1}, color},
                                        {corner + Vec2(0, side), {0, 0}, color},
                                        {corner + Vec2(side), {1, 0}, color},
                                        {corner + Vec2(side, 0), {1, 1}, color}};
            batch.AddQuads(texture, quad);
        };
        square(&badge, {10, 10}, 20, {255, 255, 255, 255});
        square(nullptr, {40, 10}, 20, label);
        square(nullptr, {0, 0}, 200, {0, 0, 0, 100});
        square(nullptr, moving, 20, {0, 255, 0, 255});
        square(nullptr, {60, 140}, 30, {255, 255, 255, 150});
    };
    // The picture that the last frame left, against that of the same frame drawn whole.
    const auto drawnAsWhole = [] {
        // The order matters: the picture is read before anything is redrawn, then losing the
        // screen keeps the frame from being kept, and the switch is turned on again for the frames
        // after. No time passes in between, so the two pictures must match to the last byte.
        const Bitmap over = Display::Shown();
        Display::DrawOverStillPicture(false);
        Display::LoseScreen();
        Display::DrawFrame();
        const Bitmap whole = Display::Shown();
        Display::DrawOverStillPicture(true);
        return over.Pixels == whole.Pixels;
    };
    const auto moveOn = [&] {
        // The step makes each frame differ from the last. After the 24 moves of the whole test the
        // square has gone from 160 to 88, under the edge of the translucent one that ends at 90,
        // so their blending is compared as well.
        moving.x -= 3;
        RunFrames(1);
        return Display::DrawFrame();
    };
    // A whole drawing's count, printed beside the 1 if the check below fails.
    const int wholeCalls = Display::DrawFrame().DrawCalls;
    // Two frames for the display to find out which parts stand still. The third is the one held to
    // a single call.
    moveOn();
    moveOn();
    // Only the moving square and the one over it, in one call, over the picture of the rest.
    EXPECT_EQ(moveOn().DrawCalls, 1) << "of " << wholeCalls;
    EXPECT_TRUE(drawnAsWhole());
    const Color32 green{0, 255, 0, 255};
    EXPECT_EQ(Display::Shown().At(int(moving.x) + 10, 199 - int(moving.y) - 10), green);
    EXPECT_NE(Display::Shown().At(int(moving.x) + 30, 199 - int(moving.y) - 10), green) << "where it was";

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"the scene", [&] { cube->SetPosition({-5, 1, 0}); }},
        {"a label under the shade", [&] { label = {255, 255, 0, 255}; }},
        {"the pixels of a picture under the shade", [&] { badge.Write(0, 0, Bitmap(2, 2, {255, 0, 255, 255})); }},
        {"the quality", [] { Quality::Current().Shadows = !Quality::Current().Shadows; }},
        {"the size of the screen", [] { Display::SetSize({180, 200}); }},
        {"a lost picture", [] { Display::LoseScreen(); }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        make();
        // Right after a change a frame may take more calls, but it must look right at once. By the
        // third, drawing must be back to what moves. The case in which nothing changes shows that
        // the comparisons themselves do not upset this.
        for (int frame = 0; frame < 3; ++frame) {
            const DrawStats stats = moveOn();
            EXPECT_FALSE(stats.Kept);
            EXPECT_TRUE(drawnAsWhole()) << frame;
            if (frame == 2) EXPECT_EQ(stats.DrawCalls, 1);
        }
    }
}

TEST_F(RenderTest, AShaderThatMovesWithTheTimeHasEveryFrameDrawn) {
    MountFiles({{"shaders/pulse.glsl", "void Surface(inout Point p) { p.color.r = fract(uTime); }"}});
    SpawnStage();
    Spawn(R"({"MeshRenderer": {"mesh": "shapes/cube", "material": {"lit": false, "shader": "shaders/pulse"}}})");
    Display::DrawFrame();
    for (int frame = 0; frame < 3; ++frame) {
        // Moves the time on. Nothing else differs between these frames, so the shader's use of
        // uTime is the one reason to draw them.
        RunFrames(1);
        EXPECT_FALSE(Display::DrawFrame().Kept);
    }
}

TEST_F(RenderTest, AnOpaquePictureThatFillsTheScreenLeavesTheCamerasUndrawnAndThePictureAsItWas) {
    SpawnStage();
    Spawn(R"({"MeshRenderer": {"mesh": "shapes/cube", "material": {"lit": false, "tint": "#f00"}}})");
    const Texture opaque(Bitmap(4, 4, {0, 128, 0, 255}));
    std::vector<Vec2> corners;
    Rect clip{0, 0, 200, 200};
    paintOverlay = [&](Batch& batch) {
        std::vector<BatchVertex> polygon;
        for (Vec2 corner : corners)
            polygon.push_back({.Position = corner, .Uv = corner / 200.0f, .Color = {}});
        batch.SetClip(clip);
        // Two triangles that share the diagonal from corner 0 to corner 2.
        batch.AddOpaque(&opaque, polygon, std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3});
    };
    struct Case {
        const char* name;
        std::vector<Vec2> corners;
        Rect clip;
        // Whether the polygon covers the whole screen, so that the cameras need not be drawn. It
        // can be false while the middle is covered, as when a corner is left out.
        bool hides;
        /// In the middle, where the cube is.
        uint32_t seen;
    };
    // The second case turns the other way, which must hide just as well. The two shrunk ones have
    // four corners but no area, so they cover nothing. In the last, the clip ends before column
    // 100, and the pixel looked at is the first one outside it.
    const Case cases[] = {
        {"the screen", {{0, 0}, {0, 200}, {200, 200}, {200, 0}}, {0, 0, 200, 200}, true, 0x008000},
        {"beyond it, the other way round",
         {{-5, -5}, {205, -5}, {205, 205}, {-5, 205}},
         {0, 0, 200, 200},
         true,
         0x008000},
        {"all but a corner", {{0, 1}, {0, 200}, {200, 200}, {200, 0}}, {0, 0, 200, 200}, false, 0x008000},
        {"shrunk to a line", {{0, 0}, {200, 200}, {200, 200}, {0, 0}}, {0, 0, 200, 200}, false, 0xff0000},
        {"shrunk to a point", {{100, 100}, {100, 100}, {100, 100}, {100, 100}}, {0, 0, 200, 200}, false, 0xff0000},
        {"clipped to a part", {{0, 0}, {0, 200}, {200, 200}, {200, 0}}, {0, 0, 100, 200}, false, 0xff0000},
    };
    // Each frame drawn whole, rather than over a kept picture of the cameras' from the frame before.
    Display::DrawOverStillPicture(false);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        corners = test.corners;
        clip = test.clip;
        // Only the overlay's one call, or the ground's, the cube's and its shadow's too.
        EXPECT_EQ(Display::DrawFrame().DrawCalls, test.hides ? 1 : 4);
        EXPECT_THAT(Display::Capture().At(100, 100), Shows(test.seen));
    }
}

TEST_F(RenderTest, TheHeldMemoryCountsEachPictureWhileItLivesAndTheDrawingSurfacesAtTheirSize) {
    SpawnStage();
    Display::DrawFrame();
    // Taken after a frame, so that what the display makes for itself on its first drawing is not
    // counted as the pictures'.
    const Display::HeldMemory before = Display::Held();
    auto picture = std::make_unique<Texture>(Bitmap(64, 32, {255, 0, 0, 255}));
    auto mipmapped = std::make_unique<Texture>(Bitmap(64, 64, {0, 255, 0, 255}), Texture::Options{.Mipmaps = true});
    paintOverlay = [&](Batch& batch) {
        const BatchVertex quad[] = {{{0, 0}, {0, 1}}, {{0, 20}, {0, 0}}, {{20, 20}, {1, 0}}, {{20, 0}, {1, 1}}};
        // The checks are needed because the hook still runs in the frame after both pictures are
        // gone.
        if (picture) batch.AddQuads(picture.get(), quad);
        if (mipmapped) batch.AddQuads(mipmapped.get(), quad);
    };
    Display::DrawFrame();
    // Four bytes a pixel: 8,192 for the plain picture, and a third more than 16,384 for the
    // smaller levels of the other, 21,845 in whole numbers.
    EXPECT_EQ(Display::Held().Textures - before.Textures, 64 * 32 * 4 + 64 * 64 * 4 * 4 / 3);
    EXPECT_GT(Display::Held().Buffers, 0u);

    picture.reset();
    mipmapped.reset();
    Display::DrawFrame();
    EXPECT_EQ(Display::Held().Textures, before.Textures);

    // A picture taken is drawn with smooth edges, into a colour and a depth surface four samples deep, and read back
    // from one of one sample; the screen's frames are drawn into one of one sample, over the kept picture of what
    // stood still, in a colour and a depth surface of one sample.
    Display::Capture();
    // 160,000 bytes for one sample of each pixel, times 12, makes 1,920,000. The terms follow the
    // order of the comment above: two surfaces of four samples, then four of one.
    EXPECT_EQ(Display::Held().Surfaces, 200 * 200 * 4 * (4 + 4 + 1 + 1 + 1 + 1));
}

TEST_F(RenderTest, APictureThatLivesOnTheGpuLetsGoOfItsPixelsOnceThereAndOneThatKeepsThemKeepsThem) {
    SpawnStage();
    Display::DrawFrame();
    // The count spans all textures alive in the program, so the checks compare differences from
    // this point.
    const size_t before = Texture::CpuBytes().Now;
    auto kept = std::make_unique<Texture>(Bitmap(64, 32, {255, 0, 0, 255}));
    auto onGpu = std::make_unique<Texture>(Bitmap(64, 64, {0, 255, 0, 255}), Texture::Options{.KeepPixels = false});
    // Nothing is drawn yet, so both still hold their pixels: (2,048 + 4,096) × 4 = 24,576 bytes.
    EXPECT_EQ(Texture::CpuBytes().Now - before, (64 * 32 + 64 * 64) * 4);
    paintOverlay = [&](Batch& batch) {
        const BatchVertex left[] = {{{0, 0}, {0, 1}}, {{0, 20}, {0, 0}}, {{20, 20}, {1, 0}}, {{20, 0}, {1, 1}}};
        const BatchVertex right[] = {{{30, 0}, {0, 1}}, {{30, 20}, {0, 0}}, {{50, 20}, {1, 0}}, {{50, 0}, {1, 1}}};
        batch.AddQuads(kept.get(), left);
        batch.AddQuads(onGpu.get(), right);
    };
    const Bitmap picture = Display::Capture();
    EXPECT_THAT(picture.At(10, picture.Height - 10), Shows(0xff0000));
    EXPECT_THAT(picture.At(40, picture.Height - 10), Shows(0x00ff00));
    EXPECT_EQ(Texture::CpuBytes().Now - before, 64 * 32 * 4);
    // Checks the capacity because a vector that is merely cleared keeps its memory.
    EXPECT_EQ(onGpu->Pixels().Pixels.capacity(), 0u);
    // The highest count stays after the pixels are let go, so it still includes both pictures.
    EXPECT_GE(Texture::CpuBytes().Most - before, (64 * 32 + 64 * 64) * 4);

    // A texture that keeps its pixels is drawn again in a new context.
    CloseDisplay();
    EXPECT_THAT(Display::Capture().At(10, picture.Height - 10), Shows(0xff0000));
    // The painter goes before the pictures, as it reads both pointers without a check.
    paintOverlay = nullptr;
    kept.reset();
    onGpu.reset();
    EXPECT_EQ(Texture::CpuBytes().Now, before);
}

TEST_F(RenderTest, BadInputDrawsNothingAndBreaksNothing) {
    SpawnStage();
    // Everything sits at the origin, the middle of the view, so whatever was drawn by mistake
    // would show at pixel (100, 100). The particle rate is far beyond what any counter holds, and
    // the lifetime, duration and lists are zero or empty.
    Spawn(R"({"children": [{"MeshRenderer": {}}, {"MeshRenderer": {"mesh": {}}}, {"LineRenderer": {"points": [0, 0]}},
        {"scale": 0, "MeshRenderer": {"mesh": "shapes/cube"}, "GroundOpening": {}}, {"SpriteRenderer": {}},
        {"ParticleSystem": {"playOnEnable": true, "loop": true, "duration": 0, "rate": 1e30, "lifetime": 0, "colors": [],
                            "size": 0, "sizeOverLife": []}}]})");
    RunFrames(3);
    EXPECT_THAT(Display::Capture().At(100, 100), Shows(0xffffff));
}

TEST_F(RenderTest, TheRigFollowsBlendsAndShakesWithoutAGraphicsContext) {
    const Ref<Node> scene = Spawn(R"({"children": [
        {"name": "hole", "position": [4, 0, 0], "MeshRenderer": {"mesh": "shapes/cube"}, "VisibilityWatcher": {}},
        {"name": "main", "Camera": {}, "CameraRig": {}, "ImpulseSource": {}},
        {"name": "game", "rotation": [90, 0, 0], "VirtualCamera": {"follow": "hole", "distance": 12}},
        {"name": "home", "position": [0, 50, 0], "VirtualCamera": {"priority": 1}}]})");
    const Ref<Node> main = scene->Find("main");
    const Ref<Node> hole = scene->Find("hole");
    RunFrames(2);
    // Both virtual cameras are active, and the one with the higher priority holds the view. It
    // looks level from a height of 50, so the hole is out of sight.
    EXPECT_THAT(main->Position(), IsNear(Vec3(0, 50, 0)));
    EXPECT_FALSE(hole->Get<VisibilityWatcher>()->IsVisible());

    scene->Find("home")->SetActive(false);
    RunSeconds(0.5);
    // Half a second in, the view is midway between the heights of 50 and 12: (50 + 12) / 2 = 31.
    EXPECT_NEAR(main->Position().y, 31, 1);
    // The target moves while the view is still blending, and the rig must end above its new place.
    hole->SetPosition({4, 0, 3});
    RunSeconds(2);
    EXPECT_THAT(main->Position(), IsNear(Vec3(4, 12, 3)));
    EXPECT_TRUE(hole->Get<VisibilityWatcher>()->IsVisible());

    const Vec3 onScreen = Camera::Main()->WorldToScreenPoint({5, 0, 5});
    // The point is 1 unit right of the view's middle and 2 units up from it, so both coordinates
    // pass 100 and y is the greater.
    EXPECT_GT(onScreen.y, onScreen.x);
    EXPECT_GT(onScreen.x, 100);
    EXPECT_THAT(Camera::Main()->ScreenToWorldPoint(onScreen), IsNear(Vec3(5, 0, 5)));

    main->Get<ImpulseSource>()->GenerateImpulse();
    RunFrames();
    EXPECT_THAT(main->Position(), testing::Not(IsNear(Vec3(4, 12, 3))));
    RunSeconds(1);
    EXPECT_THAT(main->Position(), IsNear(Vec3(4, 12, 3)));
    // Nothing in this test draws or captures, so following, visibility and screen points must all
    // work from the numbers alone.
    EXPECT_EQ(GlContext::Generation(), 0);
}

TEST_F(RenderTest, AConfinedViewStaysOverItsAreaAndCentresOneTooSmallForIt) {
    const Ref<Node> scene = Spawn(R"({"children": [
        {"name": "hole", "MeshRenderer": {"mesh": "shapes/cube"}, "VisibilityWatcher": {}},
        {"name": "main", "Camera": {}, "CameraRig": {}},
        {"name": "game", "rotation": [58, 0, 0], "VirtualCamera": {"follow": "hole", "distance": 20}}]})");
    const Ref<Node> hole = scene->Find("hole");
    const Ref<VirtualCamera> view = scene->Find("game")->Get<VirtualCamera>();
    struct Case {
        Rect area;
        // Where the hole stands along x, and below it the range in which the camera's x must come
        // to rest.
        float holeX;
        float lowest, highest;
    };
    // In the wide area the view centres on the hole. In the one from -10 to 10 it must stop short
    // of 9.5 so as not to show what lies beyond. The one from -2 to 2 is narrower than the view,
    // which then stays at the area's middle, 0, wherever the hole is.
    for (const Case& c : std::initializer_list<Case>{{{-100, -100, 200, 200}, 9.5f, 9.4f, 9.6f},
                                                     {{-10, -100, 20, 200}, 9.5f, 0.5f, 9},
                                                     {{-2, -100, 4, 200}, 1.5f, -0.1f, 0.1f}}) {
        view->Confinement = c.area;
        hole->SetPosition({c.holeX, 0, 0});
        RunSeconds(3);
        // The view is tilted about the x axis alone, so the camera's own x is also that of the
        // point it looks at.
        const float focusX = scene->Find("main")->Position().x;
        EXPECT_GE(focusX, c.lowest) << c.area.width;
        EXPECT_LE(focusX, c.highest) << c.area.width;
        EXPECT_TRUE(hole->Get<VisibilityWatcher>()->IsVisible());
    }
}

/// Bars cover the top and the bottom of the view: with the target at an edge of the area, that edge, straight out from
/// the target, shows just inside the clear band between them, and at the sides just inside the view, however far the
/// view stands off.
TEST_F(RenderTest, AConfinedViewStopsWithTheEdgesOfItsAreaJustInsideTheClearPartOfTheView) {
    const Ref<Node> scene = Spawn(R"({"children": [
        {"name": "hole", "MeshRenderer": {"mesh": "shapes/cube"}},
        {"name": "main", "Camera": {}, "CameraRig": {}},
        {"name": "game", "rotation": [58, 0, 0],
         "VirtualCamera": {"follow": "hole", "followOffset": [0, 0, 1.2], "distance": 22.5}}]})");
    const Ref<Node> hole = scene->Find("hole");
    const Ref<VirtualCamera> view = scene->Find("game")->Get<VirtualCamera>();
    view->Confinement = Rect{-60, -60, 120, 120};
    // In parts of the view: the clear band starts at 0.12 and ends at 0.12 + 0.68 = 0.8. These are
    // the limits that the cases for the far and the near edge come up against.
    view->ClearView = [] { return Rect{0, 0.12f, 1, 0.68f}; };
    struct Case {
        Vec3 hole, edge;
        // Indexes the viewport point: 0 for across, 1 for up.
        int axis;
        float lowest, highest;
    };
    for (const float distance : {22.5f, 60.0f})
        for (const Case& c : std::initializer_list<Case>{{{0, 0, 60}, {0, 0, 60}, 1, 0.75f, 0.8f},
                                                         {{0, 0, -60}, {0, 0, -60}, 1, 0.12f, 0.17f},
                                                         {{60, 0, 0}, {60, 0, 0}, 0, 0.85f, 1},
                                                         {{-60, 0, 0}, {-60, 0, 0}, 0, 0, 0.15f}}) {
            view->Distance = distance;
            hole->SetPosition(c.hole);
            // Long enough for the view to come to rest after a jump across the whole area.
            RunSeconds(4);
            const Vec3 edge = Camera::Main()->WorldToViewportPoint(c.edge);
            EXPECT_GE(edge[c.axis], c.lowest) << distance << " at " << c.hole.x << ", " << c.hole.z;
            EXPECT_LE(edge[c.axis], c.highest) << distance << " at " << c.hole.x << ", " << c.hole.z;
        }
}

TEST_F(RenderTest, AnEffectWaitsToBePlayedAndGoesWhenItsLastParticleHas) {
    const Ref<Node> effect =
        Spawn(R"({"ParticleSystem": {"burst": 5, "duration": 0.1, "lifetime": 0.2, "destroyWhenDone": true},
        "children": [{"name": "smoke", "ParticleSystem": {"rate": 20, "duration": 1, "lifetime": 0.5}}]})");
    // Nothing has started the effect, so this second must not count towards its duration or
    // release the burst.
    RunSeconds(1);
    effect->Get<ParticleSystem>()->Play();
    RunFrames();
    EXPECT_EQ(effect->Get<ParticleSystem>()->ParticleCount(), 5);
    RunSeconds(0.9);
    // Playing the parent starts the child too. At 20 a second and half a second of life each, 10
    // are alive at a time. The parent's own particles are gone by now, yet it must stay while the
    // smoke lasts.
    EXPECT_NEAR(effect->Find("smoke")->Get<ParticleSystem>()->ParticleCount(), 10, 1);
    RunSeconds(0.7);
    // The last smoke starts at 1 second and is gone by 1.5. At about 1.6 the node has destroyed
    // itself, and the reference to it turns false.
    EXPECT_FALSE(effect);
}

TEST_F(RenderTest, AnIconShowsTheNearSideOfItsModelOnAClearBackground) {
    MountFiles(
        {{"models/test.json", R"({"parts": [{"sphere": 1, "color": "#f00"}, {"sphere": 0.5, "color": "#0f0"}]})"}});
    const Bitmap icon = RenderModelIcon("models/test", 64);
    EXPECT_EQ(icon.At(1, 1).a, 0);
    // The green sphere is inside the red one and comes later in the list, so it would show here if
    // parts were simply painted in turn, without regard to depth.
    EXPECT_GT(icon.At(32, 32).r, 200);
    EXPECT_LT(icon.At(32, 32).g, 60);
}

} // namespace
} // namespace pitfold
