#include <gmock/gmock.h>

#include "drive/driver/Driver.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/RectTransform.h"
#include "game/gameflow/GameManager.h"
#include "game/levelcontent/ground/GroundBuilder.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/screens/UIManager.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::IsEmpty;

const std::vector<Vec2Int> WindowShapes = {{540, 960}, {720, 1280}, {1280, 720}};

std::string Describe(const Rect& rect) {
    return fmt::format("[{:.0f}, {:.0f}, {:.0f} x {:.0f}]", rect.x, rect.y, rect.width, rect.height);
}

/// What the HUD of a running level draws over it: the timer, the goal cards, the pause button, a lesson's bubble and
/// the boosters.
std::vector<std::pair<std::string, Rect>> HudRects() {
    const Ref<Node> hud = UIManager::Instance()->Game->GetNode();
    std::vector<std::pair<std::string, Rect>> rects;
    const auto add = [&](const std::string& name, const Ref<Node>& node) {
        if (node && node->IsActive()) rects.emplace_back(name, RectTransform::Of(node)->WorldRect());
    };
    add("timer", hud->Find("goalContainer/timer"));
    add("pause", hud->Find("goalContainer/pauseButton"));
    // The first level's lesson, low over the level.
    add("lesson", hud->Find("tutorialLevel1"));
    for (const char* slot : {"slot1", "slot2", "slot3", "slot4"})
        add(slot, hud->Find(std::string("goalContainer/goals/goalItemContainer/goalHorizontalLayout/") + slot));
    for (const char* tile : {"tile1", "tile2", "tile3", "tile4"})
        if (const Ref<Node> node = hud->Find(std::string("boosters/") + tile); node && node->IsActive()) {
            const Rect rect = RectTransform::Of(node)->WorldRect();
            // A bar that stays away for the level is parked under the screen.
            if (rect.Max().y > 0) rects.emplace_back(tile, rect);
        }
    return rects;
}

Vec2 OnScreen(Vec3 world) {
    return Vec2(Camera::Main()->WorldToScreenPoint(world));
}

/// The box round the hole's rim and its size label, as the camera shows them.
Rect HoleOnScreen(const Hole& hole) {
    const Vec3 center = hole.Position();
    const float rim = 0.6f * hole.Size();
    Vec2 low = OnScreen(center), high = low;
    for (const Vec3& offset : {Vec3(rim, 0, 0), Vec3(-rim, 0, 0), Vec3(0, 0, rim), Vec3(0, 0, -rim)}) {
        low = glm::min(low, OnScreen(center + offset));
        high = glm::max(high, OnScreen(center + offset));
    }
    const Ref<Node> label = hole.GetNode()->Find("modelContainer/canvasMount/canvas/levelContainer/levelText");
    if (label && label->IsActive())
        for (const Vec3& corner : RectTransform::Of(label)->WorldCorners()) {
            low = glm::min(low, OnScreen(corner));
            high = glm::max(high, OnScreen(corner));
        }
    return Rect::FromMinMax(low, high);
}

struct Extreme {
    const char* name;
    Vec2 stick;
};

/// The hole is driven to each edge of real levels, and at every window shape the edge of the land straight out from
/// it, and the hole with its label, show on the screen clear of the HUD.
class LevelEdgesJourney : public testing::TestWithParam<int> {};

TEST_P(LevelEdgesJourney, AtEveryEdgeOfTheLandTheEdgeAndTheHoleShowClearOfTheHud) {
    const int level = GetParam();
    {
        const TempFolder folder;
        Driver driver({.DataFolder = folder.Path()});
        const auto run = [&](const std::string& command) {
            const Json answer = driver.Execute(command);
            EXPECT_TRUE(answer["ok"].AsBool()) << command << ": " << answer.Dump();
        };
        if (level > 1) run(fmt::format("skip {}", level - 1));
        run("start");
        run("wait 1");
        // The first booster's lesson holds the level until it is taken.
        if (driver.Execute("ui").Dump().find("tapToUse") != std::string::npos) run("tap tapToUse");
        // Grown a size or two, as a player comes to the edges, and past what walls the first level in.
        run("play 6");

        const Rect land = LevelManager::Instance()->GroundBuilder->LandArea().value();
        for (const Extreme& extreme :
             {Extreme{"far", {0, 1}}, Extreme{"right", {1, 0}}, Extreme{"near", {0, -1}}, Extreme{"left", {-1, 0}}}) {
            Display::SetSize(WindowShapes.front());
            run(fmt::format("stick {} {}", extreme.stick.x, extreme.stick.y));
            run("wait 9");
            run("stick 0 0");
            const Ref<Hole> hole = GameManager::Instance()->LocalPlayer();
            const Vec3 at = hole->Position();
            // The land's edge straight out from the hole, which stands against it.
            const Vec3 edge = extreme.stick.y > 0   ? Vec3(at.x, 0, land.Max().y)
                              : extreme.stick.y < 0 ? Vec3(at.x, 0, land.y)
                              : extreme.stick.x > 0 ? Vec3(land.Max().x, 0, at.z)
                                                    : Vec3(land.x, 0, at.z);
            ASSERT_LT(glm::distance(Vec2(at.x, at.z), Vec2(edge.x, edge.z)), hole->Size()) << extreme.name;

            for (const Vec2Int& shape : WindowShapes) {
                SCOPED_TRACE(fmt::format("{} edge at {}x{}", extreme.name, shape.x, shape.y));
                Display::SetSize(shape);
                run("wait 2");
                const Rect screen = Rect::FromMinMax({}, Vec2(shape));
                const Vec2 edgeOnScreen = OnScreen(edge);
                const Rect holeOnScreen = HoleOnScreen(*hole);
                EXPECT_TRUE(screen.Contains(edgeOnScreen)) << edgeOnScreen.x << ", " << edgeOnScreen.y;
                EXPECT_TRUE(screen.Contains(holeOnScreen.Min()) && screen.Contains(holeOnScreen.Max()))
                    << Describe(holeOnScreen);
                for (const auto& [name, rect] : HudRects()) {
                    EXPECT_FALSE(rect.Contains(edgeOnScreen)) << "the edge is under the " << name;
                    EXPECT_FALSE(rect.Overlaps(holeOnScreen))
                        << "the hole " << Describe(holeOnScreen) << " is under the " << name << " " << Describe(rect);
                }
            }
        }
        EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), IsEmpty());
    }
}

// The first level, walled in for its lesson; the first with boosters under it; and one with tall things at its far end.
INSTANTIATE_TEST_SUITE_P(Levels, LevelEdgesJourney, testing::Values(1, 4, 9));

/// The floating texts that show now, but those in `before`.
std::vector<Ref<Node>> FloatingTexts(const std::vector<Ref<Node>>& before = {}) {
    const Ref<Node> hud = UIManager::Instance()->Game->GetNode();
    std::vector<Ref<Node>> texts;
    const auto add = [&](const Ref<Node>& node) {
        if (node->IsActive() && std::ranges::find(before, node) == before.end()) texts.push_back(node);
    };
    for (const Ref<Node>& child : hud->Children())
        if (child->Name().starts_with("floatingXpSizeUp")) add(child);
    for (const Ref<Node>& layer : hud->Find("floatingTexts")->Children())
        for (const Ref<Node>& text : layer->Children())
            add(text);
    return texts;
}

/// A swallow that brings the hole a size shows its "+N" and "Size N!" together: in the middle of the land and at its
/// far edge, where the hole stands just under the top bar, they float apart, clear of the hole and of the HUD.
TEST(LevelViewJourney, TheTextsOfASwallowThatGrowsTheHoleFloatApartAndClearOfTheHoleAndTheHud) {
    const TempFolder folder;
    Driver driver({.DataFolder = folder.Path()});
    const auto run = [&](const std::string& command) {
        const Json answer = driver.Execute(command);
        ASSERT_TRUE(answer["ok"].AsBool()) << command << ": " << answer.Dump();
    };
    run("skip 8");
    run("start");
    run("wait 2");
    for (const Vec2Int& shape : WindowShapes)
        for (const char* where : {"middle", "far edge"}) {
            SCOPED_TRACE(fmt::format("{} at {}x{}", where, shape.x, shape.y));
            Display::SetSize(shape);
            if (std::string_view(where) == "far edge") {
                run("stick 0 1");
                run("wait 9");
                run("stick 0 0");
            }
            run("wait 2");
            const Ref<Hole> hole = GameManager::Instance()->LocalPlayer();
            const Ref<UIGame> hud = UIManager::Instance()->Game;
            const std::vector<Ref<Node>> before = FloatingTexts();
            hud->ShowXpText(hole->Position(), 34, 3, 1, "");
            hud->ShowLevelUp(hole->Position(), 8);
            const std::vector<Ref<Node>> shown = FloatingTexts(before);
            ASSERT_EQ(shown.size(), 2u);
            for (int step = 0; step < 10; ++step) {
                run("wait 0.1");
                const Rect holeOnScreen = HoleOnScreen(*hole);
                std::vector<Rect> rects;
                for (const Ref<Node>& text : shown)
                    if (text && text->IsActive()) rects.push_back(RectTransform::Of(text)->WorldRect());
                for (size_t one = 0; one < rects.size(); ++one) {
                    EXPECT_FALSE(rects[one].Overlaps(holeOnScreen)) << step << ": " << Describe(rects[one]);
                    for (const auto& [name, rect] : HudRects())
                        EXPECT_FALSE(rects[one].Overlaps(rect))
                            << step << ": " << Describe(rects[one]) << " under the " << name;
                    for (size_t other = one + 1; other < rects.size(); ++other)
                        EXPECT_FALSE(rects[one].Overlaps(rects[other]))
                            << step << ": " << Describe(rects[one]) << " and " << Describe(rects[other]);
                }
            }
            run("stick 0 -1");
            run("wait 4");
            run("stick 0 0");
        }
    EXPECT_THAT(FromJson<std::vector<std::string>>(driver.Execute("errors")["errors"]), IsEmpty());
}

} // namespace
} // namespace pitfold
