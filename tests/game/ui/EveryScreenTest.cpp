#include "engine/render/Display.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/TemplateExpansion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiInspector.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/ui/screens/PopupMotion.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

/// Leaves only what shows, so that any screen can be opened without the game behind it.
Json LooksOf(Json node) {
    static const std::set<std::string> visual{
        "Rect",       "Canvas",         "CanvasGroup",      "Mask",       "Image",
        "Text",       "Button",         "Toggle",           "Slider",     "TextInput",
        "ScrollView", "VerticalLayout", "HorizontalLayout", "GridLayout", "LayoutItem",
        "Pager"};
    std::erase_if(node.EditMembers(), [](const JsonMember& member) {
        return std::isupper(member.Name.front()) && !visual.contains(member.Name.substr(0, member.Name.find('#')));
    });
    if (Json* children = node.Find("children"))
        for (Json& child : children->EditItems())
            child = LooksOf(child);
    return node;
}

class EveryScreenTest : public EngineTest {};

TEST_F(EveryScreenTest, FitsAPhoneATallPhoneAndATablet) {
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas"})");
    int opened = 0;
    for (const std::string& key : Assets::KeysUnder("screens/")) {
        if (Assets::ExtensionOf(key) != ".json") continue;
        const Json looks = LooksOf(ExpandTemplateFile(key));
        if (!looks.Contains("Rect")) continue;
        const Ref<Node> screen = Instantiate(Template::FromJson(looks, key)->Root(), canvas);
        screen->SetActive(true);
        ++opened;
        for (const Vec2Int& size : {Vec2Int(540, 960), Vec2Int(540, 1260), Vec2Int(720, 960)}) {
            SCOPED_TRACE(fmt::format("{} at {}x{}", key, size.x, size.y));
            Display::SetSize(size);
            RunFrames();
            EXPECT_THAT(UiInspector::Problems(), testing::IsEmpty());
            if (const Ref<Node> panel = screen->Find("popup"); panel && panel->IsActive()) {
                const Rect box = RectTransform::Of(panel)->WorldRect();
                EXPECT_TRUE(box.y > -1 && box.Max().y < float(size.y + 1)) << "the panel is cut off";
            }
        }
        screen->DestroyNow();
    }
    EXPECT_GT(opened, 10);
}

TEST_F(EveryScreenTest, HasAHandlerForEachButtonThatNamesOne) {
    std::vector<std::string> keys = Assets::KeysUnder("scenes/");
    const Json directory = Assets::ReadJson("config/screen_directory");
    for (const Json& entry : directory["entries"].Items())
        keys.push_back(entry["AddressableObject"].AsString());
    for (const std::string& key : keys) {
        for (const Ref<Button>& button :
             Assets::Load<Template>(key)->Root()->GetAllInChildren<Button>(Search::IncludeInactive)) {
            const std::string& handler = button->HandlerName();
            EXPECT_TRUE(handler.empty() || Handlers::Find(button->GetNode(), handler))
                << button->GetNode()->Path() << ": " << handler;
        }
    }
}

/// The strip along a home badge's foot that says its time left or what to do: one of them shows at a time.
bool IsBadgeCaption(const std::string& name) {
    return name == "timer" || name == "tag" || name == "level" || name == "allDone" || name.ends_with("Cta");
}

/// How far two rects overlap upwards, in canvas units; zero when they don't meet.
float Overlap(const Rect& a, const Rect& b) {
    const float across = std::min(a.Max().x, b.Max().x) - std::max(a.x, b.x);
    const float up = std::min(a.Max().y, b.Max().y) - std::max(a.y, b.y);
    return across > 0 && up > 0 ? up : 0;
}

TEST_F(EveryScreenTest, AHomeBadgesCaptionLeavesItsBarAndItsTextsInSight) {
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas"})");
    Display::SetSize({720, 1280});
    int badges = 0;
    for (const std::string& key : Assets::KeysUnder("screens/")) {
        if (Assets::ExtensionOf(key) != ".json") continue;
        const Json looks = LooksOf(ExpandTemplateFile(key));
        if (!looks.Contains("Rect") || !looks.Contains("Button")) continue;
        const Ref<Node> badge = Instantiate(Template::FromJson(looks, key)->Root(), canvas);
        if (RectTransform::Of(badge)->SizeDelta() != Vec2(180, 232)) {
            badge->DestroyNow();
            continue;
        }
        badge->SetActive(true);
        ++badges;
        // Every caption and bar is shown at once; the other parts as they start.
        std::vector<Ref<Node>> captions, parts;
        std::function<void(const Ref<Node>&)> collect = [&](const Ref<Node>& node) {
            for (const Ref<Node>& child : node->Children()) {
                if (IsBadgeCaption(child->Name())) {
                    child->SetActive(true);
                    captions.push_back(child);
                } else if (child->Name() == "bar") {
                    child->SetActive(true);
                    parts.push_back(child);
                } else if (child->IsActiveSelf()) {
                    if (child->Get<TextLabel>()) parts.push_back(child);
                    collect(child);
                }
            }
        };
        collect(badge);
        RunFrames();
        for (const Ref<Node>& caption : captions)
            for (const Ref<Node>& part : parts)
                EXPECT_LE(Overlap(RectTransform::Of(caption)->WorldRect(), RectTransform::Of(part)->WorldRect()), 2.0f)
                    << key << ": " << caption->Name() << " covers " << part->Path();
        badge->DestroyNow();
    }
    EXPECT_GT(badges, 10);
}

TEST_F(EveryScreenTest, ASeasonPassStagesClaimPillStaysClearOfTheNextStagesPadlock) {
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas"})");
    Display::SetSize({720, 1280});
    // Two stages as the pass's list stacks them: the last one reached, waiting to be claimed, then the one worked
    // toward, with its padlock on the divider between them.
    const Ref<Node> list = Spawn(R"({"use": "kit/vbox", "size": [1000, 0], "spacing": 0})", canvas);
    const Json stage = LooksOf(ExpandTemplateFile("screens/seasonpass/milestone"));
    const Ref<Node> reached = Instantiate(Template::FromJson(stage, "reached")->Root(), list);
    const Ref<Node> next = Instantiate(Template::FromJson(stage, "next")->Root(), list);
    for (const char* path : {"free/cta", "premium/cta"}) reached->Find(path)->SetActive(true);
    next->Find("divider")->SetActive(true);
    RunFrames();
    for (const char* pill : {"free/cta", "premium/cta"})
        for (const char* part : {"divider/line", "divider/lock"})
            EXPECT_EQ(Overlap(RectTransform::Of(reached->Find(pill))->WorldRect(),
                              RectTransform::Of(next->Find(part))->WorldRect()),
                      0.0f)
                << part << " covers " << pill;
    // A pill hangs below its card: it needs room before the next stage's card begins (in pixels at this size).
    constexpr float PillRoom = 12;
    for (const char* side : {"free", "premium"})
        EXPECT_GE(RectTransform::Of(reached->Find(std::string(side) + "/cta"))->WorldRect().y -
                      RectTransform::Of(next->Find(std::string(side) + "/body/card"))->WorldRect().Max().y,
                  PillRoom)
            << side;
}

TEST_F(EveryScreenTest, TheTeamEventBoardShowsFourMembersOnAPhoneWhileTheEventRuns) {
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas"})");
    Display::SetSize({540, 960});
    const Ref<Node> screen =
        Instantiate(Template::FromJson(LooksOf(ExpandTemplateFile("screens/teamevent/screen")), "screen")->Root(), canvas);
    screen->SetActive(true);
    const Ref<Node> row =
        Instantiate(Template::FromJson(LooksOf(ExpandTemplateFile("screens/teamevent/row")), "row")->Root(), canvas);
    RunFrames();
    const float rowHeight = RectTransform::Of(row)->WorldRect().height;
    const float boardHeight = RectTransform::Of(screen->Find("popup/board"))->WorldRect().height;
    EXPECT_GE(boardHeight, 4 * rowHeight) << "rows of " << rowHeight;
}

/// Every popup with a ribbon for its title, opened over home in a wide window, a phone and a narrow phone, as it opens
/// in the game: its title stays clear of home's counters, its panel in the window, and its dimming covers the window.
TEST_F(EveryScreenTest, APopupsTitleLeavesHomesCountersInSight) {
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas"})");
    const Ref<Node> home =
        Instantiate(Template::FromJson(LooksOf(ExpandTemplateFile("screens/home/home")), "home")->Root(), canvas);
    home->SetActive(true);
    const Ref<RectTransform> counters = RectTransform::Of(home->Find("topContainer"));
    int popups = 0;
    for (const std::string& key : Assets::KeysUnder("screens/")) {
        if (Assets::ExtensionOf(key) != ".json") continue;
        const Json looks = LooksOf(ExpandTemplateFile(key));
        if (!looks.Contains("Rect")) continue;
        const Ref<Node> screen = Instantiate(Template::FromJson(looks, key)->Root(), canvas);
        // A popup's root of a dimming and a panel, and maybe more that the window's edges place.
        const Ref<Node> panel = screen->Find("popup");
        const Ref<Node> ribbon = panel ? panel->Find("ribbon") : nullptr;
        const Ref<Node> dim = screen->Find("background");
        if (!ribbon || ribbon->Parent() != panel || panel->Parent() != screen || !dim || dim->Parent() != screen ||
            !dim->Get<Image>()) {
            screen->DestroyNow();
            continue;
        }
        screen->SetActive(true);
        PopupMotion::FitToWindow(dim->Get<Image>(), panel);
        ++popups;
        for (const Vec2Int& size : {Vec2Int(1280, 720), Vec2Int(720, 1280), Vec2Int(540, 960)}) {
            SCOPED_TRACE(fmt::format("{} at {}x{}", key, size.x, size.y));
            Display::SetSize(size);
            // The panel's layout comes in the first frame, and the root fits it in the next.
            RunFrames(3);
            const Rect title = RectTransform::Of(ribbon)->WorldRect();
            EXPECT_EQ(Overlap(title, counters->WorldRect()), 0.0f)
                << "the title covers the counters, its top at " << float(size.y) - title.Max().y << " px";
            const Rect box = RectTransform::Of(panel)->WorldRect();
            EXPECT_TRUE(box.y > -1 && box.Max().y < float(size.y + 1)) << "the panel is cut off";
            const Rect shade = RectTransform::Of(dim)->WorldRect();
            EXPECT_TRUE(shade.x <= 1 && shade.y <= 1 && shade.Max().x >= float(size.x - 1) &&
                        shade.Max().y >= float(size.y - 1))
                << "the dimming leaves part of the window uncovered";
        }
        screen->DestroyNow();
    }
    EXPECT_GT(popups, 20);
}

bool ShowsAPrice(const Json& node) {
    if (node["name"].StringOr("").starts_with("price")) return true;
    return std::ranges::any_of(node["children"].Items(), ShowsAPrice);
}

/// Enter presses a screen's main button; a price button there would spend the player's coins on a stray key.
TEST_F(EveryScreenTest, EnterNeverSpendsCoins) {
    std::function<void(const Json&, const std::string&)> check = [&](const Json& node, const std::string& key) {
        if (node["Button"]["main"].BoolOr(false)) EXPECT_FALSE(ShowsAPrice(node)) << key << ": " << node["name"].StringOr("?");
        for (const Json& child : node["children"].Items())
            check(child, key);
    };
    int priced = 0;
    for (const std::string& key : Assets::KeysUnder("screens/")) {
        if (Assets::ExtensionOf(key) != ".json") continue;
        const Json screen = ExpandTemplateFile(key);
        priced += ShowsAPrice(screen);
        check(screen, key);
    }
    EXPECT_GT(priced, 2);
}

} // namespace
} // namespace pitfold
