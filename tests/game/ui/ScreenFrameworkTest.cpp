/*
 * Exercises opening, closing, pooling, fitting and queueing of screens by driving them and
 * checking what is showing, counted or called. The fixture mounts a small screen directory and
 * hands a spawned manager to UIProxy, so tests can open screens by id, while others spawn a
 * UIPopup or a page from JSON and drive it directly. Tests let time pass with RunSeconds,
 * RunFrames and Await, so the length of each wait decides which stage of an animation, timeout or
 * pool period is looked at. SampleScreen::BeforeOpen and the two Ring events are static, so they
 * are shared by all instances. Logged warnings and errors are taken explicitly where a test
 * expects them, or expects none.
 */
#include "core/async/Wait.h"
#include "core/math/Random.h"
#include "engine/anim/Tween.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/save/checkpoints/GameFlowCheckpoints.h"
#include "game/ui/screens/PopupMotion.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIModalWarningPopup.h"
#include "game/ui/screens/UIPopup.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenManager.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A screen whose opening a test can hold back or make fail. BeforeOpen is consulted on every
// opening, whichever id the screen was opened by, and stays in force until it is replaced; when it
// is empty a default Task is returned instead.
class SampleScreen : public UIScreenBase {
public:
    static inline std::function<Task<>()> BeforeOpen;
    int Number = 0;

private:
    Task<> ActionBeforeOpen() override { return BeforeOpen ? BeforeOpen() : Task<>(); }
    // The -1 marks an opening that was given no "number", which keeps it apart from the initial 0
    // of a screen that has not read its parameters yet.
    void RetrievingScreenDataFromParameters() override { Number = GetParameter("number", -1); }
};
REGISTER_TYPE(SampleScreen);

/// Listens before its base opens it, as a screen that sets itself up from its view model does.
class SampleModelScreen : public UIScreenBaseOf<IScreenViewModel> {
public:
    static inline Event<> Ring;
    // Counted per instance and never reset, so a pooled screen carries its count from one opening
    // to the next.
    int Heard = 0;

    // Subscribing before the base call needs WhileOpen() to belong to the new opening already at
    // this point. If it still gave the previous opening's owner, the subscription would be dead
    // from the start and Heard would stay behind.
    Task<> OpenViewModel(std::shared_ptr<IScreenViewModel> viewModel) override {
        Ring.Subscribe(WhileOpen(), [this] { ++Heard; });
        return UIScreenBaseOf::OpenViewModel(std::move(viewModel));
    }
};
REGISTER_TYPE(SampleModelScreen);

class ScreenFrameworkTest : public EngineTest {
protected:
    ScreenFrameworkTest() {
        const auto entry = [](const char* id, const char* fields, const char* more = "") {
            // Doubled braces are fmt's escape for single ones. The fields land inside the
            // SampleScreen object and the rest after it, which is why every "more" text has to
            // begin with a comma. For example, entry("a", "") gives {"ID": "a",
            // "AddressableObject": {"use": "kit/popup", "SampleScreen": {} }}.
            return fmt::format(
                R"({{"ID": "{}", "AddressableObject": {{"use": "kit/popup", "SampleScreen": {{{}}} {}}}}})", id, fields,
                more);
        };
        // The entries a to d are plain popups, told apart only by id, so that the limit on popups
        // shown together can be reached. The others each vary one thing: the screen type, the
        // class that takes a view model, animations ended by an event at 0.3 seconds, or a bottom
        // panel resting at -465.
        const std::vector<std::string> entries = {
            entry("a", ""),
            entry("b", ""),
            entry("c", ""),
            entry("d", ""),
            entry("window", R"("screenType": "FullScreen", "poolTimeout": 0)"),
            entry("plain", R"("screenType": "None")"),
            R"({"ID": "model", "AddressableObject": {"use": "kit/popup", "SampleModelScreen": {}}})",
            entry("animated",
                  R"("openAnimation": {"$type": "UIScreenAnimationAnimator"},
                     "closeAnimation": {"$type": "UIScreenSequenceAnimation",
                                        "animations": [{"$type": "UIScreenAnimationAnimator", "isOpenAnimation": false}]})",
                  R"(, "UIScreenAnimationEventReceiver": {}, "Animator": {"states": {"Idle": null,
                     "Open": {"events": [[0.3, "AnimationCompleted"]]}, "Close": {"events": [[0.3, "AnimationCompleted"]]}}})"),
            entry("dropping",
                  R"("openAnimation": {"$type": "UIScreenAnimationTweenExpandFadeAndDropOpen",
                                       "bottomPanel": "popup/slot/actions"})",
                  R"(, "body": [{"use": "kit/rect", "name": "slot", "size": [400, 100], "children": [
                     {"use": "kit/rect", "name": "actions", "size": [400, 100], "pos": [0, -465]}]}])"),
            R"({"ID": "Modal Warning Popup", "AddressableObject": "screens/common/modal_warning"})"};
        // The directory is mounted before the manager is spawned, so that it is in place whenever
        // the manager comes to read it.
        MountFiles({{"config/screen_directory.json", fmt::format(R"({{"entries": [{}]}})", fmt::join(entries, ","))}});
        UIProxy::Initialize(Spawn(R"({"use": "screens/common/screen_manager"})")->Get<UIScreenManager>());
    }

    // Returns when the open task is done, which can be before the opening animation has ended:
    // "dropping" is still not counted as open 0.3 seconds later. Tests that need a fully opened
    // screen wait a further second. An exception from the opening passes through to the caller.
    static Ref<UIScreenBase> Open(const std::string& id) { return Await(UIProxy::OpenScreenByIdAsync(id)); }

    // Lets a second pass before looking, so that transitions under way can finish. That second
    // also counts towards whatever else a test is timing. The ids come in the order in which the
    // nodes are found, and the expectations rely on that order.
    static std::vector<std::string> Showing() {
        RunSeconds(1);
        std::vector<std::string> ids;
        for (Ref<UIScreenBase> screen : Node::FindAll<UIScreenBase>())
            ids.push_back(screen->ID());
        return ids;
    }
};

TEST_F(ScreenFrameworkTest, AFourthPopupSuspendsTheThirdUntilThereIsRoom) {
    const Ref<UIScreenBase> first = Open("a");
    for (const char* id : {"b", "c", "d"})
        Open(id);
    // With three popups as the limit, opening d hides c, the latest of those already there, and
    // not the oldest. Once a closes, c returns to its place between b and d, so it was only
    // suspended.
    EXPECT_THAT(Showing(), ElementsAre("a", "b", "d"));
    first->Close();
    EXPECT_THAT(Showing(), ElementsAre("b", "c", "d"));
    EXPECT_EQ(UIScreensTracker::OpenedScreensCount(), 3);

    Open("a");
    Open("window");
    // A full-screen window takes the place of all the popups at once: they neither show nor count,
    // so the count falls to 1 although none of them was closed by the test.
    EXPECT_THAT(Showing(), ElementsAre("window"));
    EXPECT_EQ(UIScreensTracker::OpenedScreensCount(), 1);
    EXPECT_TRUE(GameFlowCheckpoints::ScreenIsOpen()) << "the save's heartbeat would write under the window";
}

TEST_F(ScreenFrameworkTest, NothingIsLeftOpenWhateverTheOrderOfOpeningAndClosing) {
    const std::vector<std::string> ids = {"a", "b", "c", "d", "window", "plain", "animated"};
    std::vector<Ref<UIScreenBase>> opened;
    for (int step = 0; step < 400; ++step) {
        // The list keeps every screen ever opened, so a pick may be closed, listed twice or
        // already destroyed. A destroyed one tests false as a Ref, and a closed one is no longer
        // tracked; in both cases the step opens a screen instead of closing one.
        const Ref<UIScreenBase> screen = opened.empty() ? nullptr : Random::Pick(opened);
        if (screen && UIProxy::IsScreenTracked(screen) && Random::Value() < 0.6f)
            screen->Close();
        else
            opened.push_back(Open(Random::Pick(ids)));
        // Waits as short as this, sometimes no frame at all, make the next step fall in the middle
        // of an opening or a closing, where the order of events matters.
        RunFrames(Random::Range(0, 15));
    }
    // Closing one screen may bring back a suspended one, so the list is taken afresh each round.
    // The second that Showing() waits gives the closing time to finish and the next screen time to
    // appear.
    while (!Showing().empty())
        Node::FindFirst<UIScreenBase>()->Close();

    EXPECT_EQ(UIScreensTracker::OpenedScreensCount(), 0);
    EXPECT_FALSE(GameFlowCheckpoints::ScreenIsOpen()) << "the save's heartbeat would wait for ever";
    EXPECT_FALSE(std::ranges::any_of(opened, UIProxy::IsScreenTracked));
    // Opening every id once more shows that no bookkeeping from the random run still holds one of
    // them back.
    for (const std::string& id : ids)
        EXPECT_TRUE(Open(id)->IsActive()) << id;
}

TEST_F(ScreenFrameworkTest, AWindowOpenedWhileAPopupIsClosingLetsItFinishButASecondCloseIsStillAMisuse) {
    const Ref<UIScreenBase> popup = Open("a");
    RunSeconds(1);
    popup->Close();
    ASSERT_TRUE(popup->IsClosing());
    // The window has to deal with a popup that is already on its way out. Calling Close on it
    // again would log the warning checked at the end of this test, so the empty warning list shows
    // that it is left to finish by itself.
    Open("window");
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
    EXPECT_THAT(Showing(), ElementsAre("window"));
    EXPECT_FALSE(UIProxy::IsScreenTracked(popup));

    const Ref<UIScreenBase> again = Open("a");
    RunSeconds(1);
    again->Close();
    again->Close();
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("already closing")));
}

TEST_F(ScreenFrameworkTest, AClosingPopupsButtonsDoNothingUntilItOpensAgain) {
    const Ref<UIScreenBase> popup = Open("a");
    RunSeconds(1);
    const Ref<Button> close = popup->GetNode()->Find("closeButton")->Get<Button>();
    close->Click();
    ASSERT_TRUE(popup->IsClosing());
    // The second click reaches a button that is no longer usable, so it never turns into a second
    // Close. That is why no "already closing" warning appears here, unlike when Close itself is
    // called twice.
    close->Click();
    EXPECT_FALSE(close->IsUsable());
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
    EXPECT_TRUE(Showing().empty());

    // The pooled screen comes back with buttons that work.
    ASSERT_EQ(Open("a"), popup);
    RunSeconds(1);
    EXPECT_TRUE(close->IsUsable());
    close->Click();
    EXPECT_TRUE(Showing().empty());
}

TEST_F(ScreenFrameworkTest, AnIdOpensOnceAndItsScreenIsPooledUntilItsTimeout) {
    const CompletionSource<> ready;
    // The lambda outlives this scope in a static, so it holds its own copy of the source. Copies
    // share their state: SetResult on the local one completes the task that the copy handed out.
    SampleScreen::BeforeOpen = [ready] { return ready.GetTask(); };
    const auto first = UIProxy::OpenScreenByIdAsync("a", ScreenParameters{{"number", 4}});
    // Asked for while the first opening is still held back, this request joins it instead of
    // opening another screen. Its parameters are dropped, so Number stays 4 and not 5, and its
    // task gives true once the shared screen closes.
    const Task<bool> second = UIProxy::OpenScreenByIdAndWaitForCloseAsync("a", ScreenParameters{{"number", 5}});
    ready.SetResult();
    const Ref<UIScreenBase> screen = Await(first);
    EXPECT_THAT(Showing(), ElementsAre("a"));
    EXPECT_EQ(screen.As<SampleScreen>()->Number, 4);

    screen->Close();
    EXPECT_TRUE(Await(second));
    // The two waits stand on either side of the pool timeout. After 119 seconds the same instance
    // is handed out again; after 121 seconds it has been destroyed and the Ref tests false.
    RunSeconds(119);
    EXPECT_EQ(Open("a"), screen);
    screen->Close();
    RunSeconds(121);
    EXPECT_FALSE(screen);
}

TEST_F(ScreenFrameworkTest, AFailedOpenLeavesNothingBehind) {
    EXPECT_FALSE(Await(UIProxy::OpenScreenByIdAndWaitForCloseAsync("unknown")));
    EXPECT_FALSE(Await(UIProxy::OpenScreenByIdAsync("a", std::make_shared<IScreenViewModel>())));
    // A view model of the wrong type for a screen that takes one throws, while a view model given
    // to a screen that takes none, as just above, gives an empty result.
    EXPECT_THROW(
        Await(UIProxy::OpenScreenByIdAsync(UIScreenId::ModalWarningPopup, std::make_shared<IScreenViewModel>())),
        std::bad_cast);
    SampleScreen::BeforeOpen = []() -> Task<> { throw std::out_of_range("not ready"); };
    EXPECT_THROW(Open("a"), std::out_of_range);
    // Four attempts leave three errors, in the order they were made. The exception thrown by
    // BeforeOpen is passed to the caller and is not logged as well.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("No asset reference"), HasSubstr("Failed to retrieve"),
                                          HasSubstr("type mismatch")));
    EXPECT_FALSE(UIProxy::GetOpenScreen<UIScreenBase>());

    // Cleared because the static would make this opening fail too. The same id must then open
    // normally, which it could not if the failed attempt were still registered as being in
    // progress.
    SampleScreen::BeforeOpen = nullptr;
    Open("a");
    EXPECT_THAT(Showing(), ElementsAre("a"));
}

TEST_F(ScreenFrameworkTest, TheWarningPopupAnswersOnceAndThenCloses) {
    std::vector<std::string> calls;
    const auto warning = std::make_shared<ModalWarningPopupViewModel>();
    warning->OnConfirm = [&] { calls.push_back("confirm"); };
    warning->OnClose = [&] { calls.push_back("close"); };
    const Ref<Node> popup = Await(UIProxy::OpenScreenByIdAsync(UIScreenId::ModalWarningPopup, warning))->GetNode();
    EXPECT_FALSE(popup->Find("warningSection")->IsActive());

    // Both taps come without a frame between them, so the popup has no time to disappear. The
    // second must still be ignored, or the callbacks would be heard twice.
    for (int taps = 0; taps < 2; ++taps)
        popup->Find("confirmButton")->Get<Button>()->Click();
    EXPECT_THAT(calls, ElementsAre("confirm", "close"));
    EXPECT_TRUE(Showing().empty());
}

TEST_F(ScreenFrameworkTest, APopupClosedWhileOpeningCountsAsOpenedFirst) {
    const Ref<UIPopup> popup = Spawn(R"({"use": "kit/popup", "active": false, "UIPopup": {}})")->Get<UIPopup>();
    std::vector<int> counts;
    // One handler serves both events, so the list records their order as well as the count at
    // each. {1, 0} means that opening was announced first, and that the count had already been
    // updated when each event was raised.
    for (Event<>* event : {&popup->OnOpen, &popup->OnClose})
        event->Subscribe(Forever, [&] { counts.push_back(UIScreensTracker::OpenedScreensCount()); });
    popup->Open();
    // Two frames are meant to leave the opening animation unfinished, so that Close arrives in the
    // middle of it.
    RunFrames(2);
    popup->Close();
    RunSeconds(1);
    EXPECT_THAT(counts, ElementsAre(1, 0));
    EXPECT_FALSE(popup->IsActive());
}

/// The body grows in first, then the bottom panel falls from where it waits to where the layout puts it, and only
/// then is the popup counted open.
TEST_F(ScreenFrameworkTest, APopupsBottomPanelDropsIntoPlaceAfterItsBodyBeforeThePopupCountsAsOpen) {
    const Ref<UIScreenBase> popup = Open("dropping");
    const Ref<RectTransform> panel = RectTransform::Of(popup->GetNode()->Find("popup/slot/actions"));
    ASSERT_TRUE(panel);
    RunSeconds(0.3f);
    EXPECT_EQ(panel->AnchoredPosition().y, 0) << "still waiting while the body grows in";
    EXPECT_EQ(UIScreensTracker::OpenedScreensCount(), 0);
    RunSeconds(0.3f);
    EXPECT_LT(panel->AnchoredPosition().y, 0) << "on its way down";
    EXPECT_EQ(UIScreensTracker::OpenedScreensCount(), 0);
    RunSeconds(1);
    // About 1.6 seconds after opening, the panel rests at the position its directory entry gives
    // it. Until then its y lies between 0, where it waits, and -465.
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -465);
    EXPECT_EQ(UIScreensTracker::OpenedScreensCount(), 1);

    // Opened again, it falls again from the top and lands at the same place.
    popup->Close();
    RunSeconds(1);
    Open("dropping");
    RunFrames(2);
    // The fall must start from the top again, while the landing place must stay the one from the
    // layout. Taking the last position for either would leave the panel still, or make it drift
    // with each opening.
    EXPECT_EQ(panel->AnchoredPosition().y, 0);
    RunSeconds(2);
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -465);
}

/// What one opening of a screen starts: a subscription, a repeating call, a tween and the answer to a request.
struct OpeningProbe {
    static inline Event<> Ring;

    // Everything is tied to the given owner and captures this, so the probe must stay where it is
    // for as long as that owner lives.
    explicit OpeningProbe(Owner open) {
        Ring.Subscribe(open, [this] { ++Heard; });
        CallRepeating(open, 1, 1, [this] { ++Ticks; });
        Tween::After(open, 2, [this] { ++Tweened; });
        // Guard wraps the action so that calling it after the owner has ended does nothing. Answer
        // itself can therefore still be called at any time.
        Answer = Guard(open, [this] { ++Answered; });
    }
    std::array<int, 4> Counts() const { return {Heard, Ticks, Tweened, Answered}; }

    Action Answer;
    int Heard = 0;
    int Ticks = 0;
    int Tweened = 0;
    int Answered = 0;
};

TEST_F(ScreenFrameworkTest, WhatAnOpeningStartsEndsWhenTheScreenClosesOrGoes) {
    // Lets one script run over a pooled screen and a popup placed in the scene, which are opened
    // through different calls but must end their openings alike.
    struct Kind {
        const char* name;
        std::function<Ref<Component>()> open;
        std::function<Owner(Ref<Component>)> whileOpen;
        std::function<void(Ref<Component>)> close;
    };
    const Ref<UIPopup> scenePopup = Spawn(R"({"use": "kit/popup", "active": false, "UIPopup": {}})")->Get<UIPopup>();
    const std::vector<Kind> kinds = {
        {"pooled screen", [] { return Ref<Component>(Open("a")); },
         [](Ref<Component> screen) { return screen.As<UIScreenBase>()->WhileOpen(); },
         [](Ref<Component> screen) { screen.As<UIScreenBase>()->Close(); }},
        {"scene popup",
         [scenePopup] {
             scenePopup->Open();
             return Ref<Component>(scenePopup);
         },
         [](Ref<Component> popup) { return popup.As<UIPopup>()->WhileOpen(); },
         [](Ref<Component> popup) { popup.As<UIPopup>()->Close(); }},
    };
    // Rings once, answers each and lets three seconds and a half pass; what is still alive counts.
    const auto poke = [](std::initializer_list<OpeningProbe*> probes) {
        OpeningProbe::Ring.Raise();
        for (OpeningProbe* probe : probes)
            probe->Answer();
        // Leaves room for ticks at 1, 2 and 3 seconds and the single tween at 2. The extra half
        // second keeps the end of the wait away from a tick. A living probe thus counts {1, 3, 1,
        // 1} and a dead one stays at zeros.
        RunSeconds(3.5);
    };
    for (const Kind& kind : kinds) {
        const Ref<Component> screen = kind.open();
        OpeningProbe first(kind.whileOpen(screen));
        // Shorter than the first tick and the tween, so the first probe has counted nothing when
        // the screen closes. Any later count would come from something that survived the close.
        RunSeconds(0.5);
        kind.close(screen);
        RunSeconds(1);
        ASSERT_FALSE(screen->IsActive()) << kind.name;
        // Nor does what is started while it is closed live on.
        OpeningProbe closed(kind.whileOpen(screen));

        // The same screen opened again: only what this opening started lives.
        ASSERT_EQ(kind.open(), screen) << kind.name;
        OpeningProbe second(kind.whileOpen(screen));
        poke({&first, &closed, &second});
        EXPECT_EQ(second.Counts(), (std::array{1, 3, 1, 1})) << kind.name;
        EXPECT_EQ(first.Counts(), (std::array{0, 0, 0, 0})) << kind.name;
        EXPECT_EQ(closed.Counts(), (std::array{0, 0, 0, 0})) << kind.name;

        // This time the node is destroyed while open, without a Close. Poking the probe again must
        // leave its counts alone; a surviving owner would bring them to at least 2 rings, 6 ticks
        // and 2 answers.
        screen->GetNode()->Destroy();
        RunFrames(1);
        poke({&second});
        EXPECT_EQ(second.Counts(), (std::array{1, 3, 1, 1})) << kind.name;
    }
}

TEST_F(ScreenFrameworkTest, WhatAScreenSetsUpFromItsViewModelLivesForThatOpening) {
    for (int opening = 1; opening <= 2; ++opening) {
        const auto screen =
            Await(UIProxy::OpenScreenByIdAsync("model", std::make_shared<IScreenViewModel>())).As<SampleModelScreen>();
        ASSERT_TRUE(screen);
        SampleModelScreen::Ring.Raise();
        screen->Close();
        RunSeconds(1);
        SampleModelScreen::Ring.Raise();
        // Each opening adds exactly one: the ring while open is heard and the one after closing is
        // not. The second round expects 2 because the pooled instance returns with its earlier
        // count; a leftover subscription would push it higher.
        EXPECT_EQ(screen->Heard, opening);
    }
}

TEST_F(ScreenFrameworkTest, APopupsOwnCloseIsTheLastThingItsOpeningHears) {
    const Ref<UIPopup> popup = Spawn(R"({"use": "kit/popup", "active": false, "UIPopup": {}})")->Get<UIPopup>();
    std::vector<std::string> calls;
    popup->Open();
    // Tied to the opening that is ending, yet still called, so that owner must end only after
    // OnClose has been raised. It does end then: the second close adds no further "closed".
    popup->OnClose.Subscribe(popup->WhileOpen(), [&] {
        calls.push_back("closed");
        // A listener that opens it again starts an opening of its own, which the close just told does not end.
        popup->Open();
        // WhileOpen() is asked for after Open(), so it gives the owner of the new opening. Taken
        // before, it would be the one about to end, and "opened again" would never be heard.
        popup->OnOpen.Subscribe(popup->WhileOpen(), [&] { calls.push_back("opened again"); });
    });
    RunSeconds(1);
    popup->Close();
    RunSeconds(1);
    popup->Close();
    RunSeconds(1);
    EXPECT_THAT(calls, ElementsAre("closed", "opened again"));
}

TEST_F(ScreenFrameworkTest, APopupGrowsIntoTheHeightOfAWideWindowAndStaysAsDrawnInATallOne) {
    struct Case {
        Vec2 window, panel;
        float scale;
    };
    // A 1280x720 window holds 3413x1920 of the canvas, which leaves a 1280 high panel room to grow by a quarter.
    const Case cases[] = {{{1280, 720}, {900, 1280}, 1.25f},  {{1280, 720}, {900, 600}, 1.5f},
                          {{1280, 720}, {900, 1700}, 1.0f},   {{540, 960}, {900, 1280}, 1.0f},
                          {{1080, 1080}, {900, 1280}, 1.25f}, {{1080, 1080}, {1000, 800}, 1.5f}};
    // The panel's share of the canvas height is 1600, and the scale is kept between 1 and 1.5. So
    // 1600 / 1280 gives 1.25, 1600 / 600 is cut to 1.5, and 1600 / 1700 is raised to 1. The tall
    // window leaves the panel at 1 even though its height alone would allow 1.25.
    for (const Case& test : cases) {
        Display::SetSize({int(test.window.x), int(test.window.y)});
        EXPECT_NEAR(PopupFit::ScaleFor(test.panel), test.scale, 1e-3)
            << test.window.x << "x" << test.window.y << ", " << test.panel.y << " high";
    }

    // A popup of a dimming and a panel grows with it; one with more on its root is left as drawn.
    Display::SetSize({1280, 720});
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas"})");
    const std::string body = R"("panelSize": [900, 600], "body": [{"use": "kit/rect", "size": [800, 400]}])";
    const Ref<UIPopup> popup =
        Spawn(R"({"use": "kit/popup", "name": "roomy", "active": false, "UIPopup": {}, )" + body + "}", canvas)
            ->Get<UIPopup>();
    const Ref<UIPopup> crowded =
        Spawn(R"({"use": "kit/popup", "name": "crowded", "active": false, "UIPopup": {}, )" + body +
                  R"(, "children": [{"use": "kit/rect", "name": "byTheEdge", "anchor": "bottom"}]})",
              canvas)
            ->Get<UIPopup>();
    for (const Ref<UIPopup>& each : {popup, crowded})
        each->Open();
    RunSeconds(1);
    EXPECT_NEAR(popup->GetNode()->LocalScale().x, 1.5f, 1e-3) << "a small panel grows to the most";
    EXPECT_EQ(crowded->GetNode()->LocalScale().x, 1);
    popup->Close();
    RunSeconds(1);
    // The window changes while the popup is closed, so the next opening has to work out the scale
    // anew instead of keeping the 1.5 it had.
    Display::SetSize({540, 960});
    popup->Open();
    RunSeconds(1);
    EXPECT_EQ(popup->GetNode()->LocalScale().x, 1) << "back in a tall window";
}

/// The level's start popup lifts its panel for a banner that hangs under it: what the panel leaves for the two still
/// shows when it grows, its ribbon and close button in the window.
TEST_F(ScreenFrameworkTest, APopupThatIsLiftedOrHasABannerUnderItGrowsOnlyAsFarAsLeavesThemRoom) {
    Display::SetSize({1280, 720});
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas"})");
    // The banner floats and hangs 20 below the panel with a height of 200, which makes the 220
    // used in the cases. The 1100 is the height of the whole panel around the 892 high body.
    const Ref<UIPopup> popup = Spawn(R"({"use": "kit/popup", "name": "start", "active": false, "UIPopup": {},
        "body": [{"use": "kit/rect", "size": [800, 892]},
                 {"use": "kit/rect", "name": "banner", "float": true, "anchor": "bottom", "pivot": [0.5, 1],
                  "pos": [0, -20], "size": [800, 200]}]})",
                                     canvas)
                                   ->Get<UIPopup>();
    const Ref<RectTransform> panel = RectTransform::Of(popup->GetNode()->Find("popup"));
    struct Case {
        float lift;
        bool banner;
        float scale;
    };
    // 1600 of the canvas's 1920 are the panel's: 1100 and twice the banner's 220, or twice the 130 that the banner
    // reaches below a panel lifted by 90; moved down, their ribbon stays under the counters' band. Alone, 1100 high
    // with 86 of its ribbon above, it would reach into that band however far down it went: it grows only as far as
    // leaves the 1920 less that band's 200 and the bottom edge's 30.
    const Case cases[] = {{0, false, 1690 / 1186.0f}, {0, true, 1600 / 1540.0f}, {90, true, 1600 / 1360.0f}};
    popup->Open();
    for (const Case& c : cases) {
        // The popup stays open across the cases, so the scale has to follow a change of lift or
        // banner without a new opening. The expected values are about 1.425, 1.039 and 1.176.
        panel->SetAnchoredPosition({0, c.lift});
        popup->GetNode()->Find("banner")->SetActive(c.banner);
        RunSeconds(1);
        EXPECT_NEAR(popup->GetNode()->LocalScale().x, c.scale, 1e-3) << c.lift << (c.banner ? " with a banner" : "");
        const Rect ribbon = RectTransform::Of(popup->GetNode()->Find("popup/ribbon"))->WorldRect();
        // World y runs upwards in window pixels, so the band's lower edge is the window height
        // less the band turned from canvas units into pixels. With a band of 200 that is 720 - 75
        // = 645, plus half a pixel of tolerance.
        EXPECT_LE(ribbon.Max().y, 720 - PopupFit::CountersBand * 720 / 1920 + 0.5f) << c.lift;
    }
}

/// A full-screen page is a column under a header band: in a wide window the column grows and still fills the band.
TEST_F(ScreenFrameworkTest, APagesColumnGrowsInAWideWindowWithinTheBandUnderItsHeader) {
    struct Case {
        Vec2 window;
        float scale;
    };
    for (const Case& c : {Case{{1280, 720}, 4.0f / 3}, Case{{540, 960}, 1}}) {
        Display::SetSize({int(c.window.x), int(c.window.y)});
        const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas"})");
        const Ref<Node> page =
            Spawn(R"({"use": "kit/screen", "body": [{"use": "kit/rect", "size": [900, 300]}]})", canvas);
        RunFrames(2);
        const Ref<Node> column = page->Find("popup");
        EXPECT_NEAR(column->LocalScale().x, c.scale, 1e-3) << c.window.x;
        // As drawn, the column stands 220 under the top of the canvas's 1920 and 40 over its bottom.
        const float unit = Canvas::ScaleFactor();
        const Rect box = RectTransform::Of(column)->WorldRect();
        EXPECT_NEAR(box.y, 40 * unit, 1) << c.window.x;
        EXPECT_NEAR(box.y + box.height, c.window.y - 220 * unit, 1) << c.window.x;
        EXPECT_NEAR(box.width, 1000 * c.scale * unit, 1) << c.window.x;
        canvas->Destroy();
    }
}

TEST_F(ScreenFrameworkTest, AColumnThatMustKeepItsHeightGrowsOnlyAsFarAsThatLeavesRoomFor) {
    Display::SetSize({1280, 720});
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas"})");
    const Ref<Node> page = Spawn(R"({"use": "kit/screen", "body": [{"use": "kit/rect", "size": [900, 300]}]})", canvas);
    const Ref<Node> column = page->Find("popup");
    // The band under the header is 1660 units high; grown by a third it would keep 1245 of them.
    column->Get<ColumnFit>()->LeastHeight = 1500;
    RunFrames(2);
    // LocalRect is the size before scaling. 1500 units grown by 1660 / 1500, about 1.107, fill the
    // band exactly, where the usual 4/3 would need 2000.
    EXPECT_NEAR(RectTransform::Of(column)->LocalRect().height, 1500, 1);
    EXPECT_NEAR(column->LocalScale().x, 1660.0f / 1500, 1e-3);
    // More than the band holds leaves the column as drawn.
    column->Get<ColumnFit>()->LeastHeight = 2000;
    RunFrames(2);
    EXPECT_NEAR(column->LocalScale().x, 1, 1e-3);
    canvas->Destroy();
}

TEST_F(ScreenFrameworkTest, TheAnimationQueueGoesOnPastStepsThatFailOrHang) {
    const Ref<UIAnimationQueue> queue = Node::Create("queue")->Add<UIAnimationQueue>();
    std::vector<std::string> calls;
    queue->QueueEmpty.Subscribe(Forever, [&] { calls.push_back("empty"); });
    queue->AddCallback(
        "throws", [](Action) { throw std::runtime_error("broken"); }, [&] { calls.push_back("thrown"); });
    // This step never calls the action it is given, so only the timeout can end it. Its completion
    // callback runs all the same, as it does for the step that throws.
    queue->AddCallback("hangs", [](Action) {}, [&] { calls.push_back("hung"); });
    queue->AddInterval(1);
    // The hanging step is given up at 10 seconds and the interval of 1 follows, so at 10.5 the
    // queue is still busy. A second later the interval is over and "empty" is raised.
    RunSeconds(10.5);
    EXPECT_THAT(calls, ElementsAre("thrown", "hung"));
    RunSeconds(1);
    EXPECT_THAT(calls, ElementsAre("thrown", "hung", "empty"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken"), HasSubstr("'hangs' timed out after 10s")));
}

TEST_F(ScreenFrameworkTest, TheAnimationQueueWaitsForAPopupThatWaitsForThePlayer) {
    const Ref<UIAnimationQueue> queue = Node::Create("queue")->Add<UIAnimationQueue>();
    bool ended = false;
    const Ref<UIScreenBase> popup = Open("a");
    queue->AddCallback("asks", [](Action) {}, [&] { ended = true; });
    // Three times the step's limit passes without a timeout, because time does not count against a
    // step while a popup is open.
    RunSeconds(30);
    EXPECT_FALSE(ended);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());

    // Once it has gone, a step that never ends is stopped as before.
    popup->Close();
    // The ten seconds are counted only from when the popup has gone. Nothing has ended after 9
    // seconds, and the step is stopped within the next 2, so the earlier 30 were not held against
    // it.
    RunSeconds(9);
    EXPECT_FALSE(ended);
    RunSeconds(2);
    EXPECT_TRUE(ended);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("'asks' timed out after 10s")));
}

TEST_F(ScreenFrameworkTest, TheAnimationQueuePassesOverStepsWhoseOwnerHasGone) {
    const Ref<UIAnimationQueue> queue = Node::Create("queue")->Add<UIAnimationQueue>();
    const Ref<Node> home = Node::Create("home");
    const Ref<Node> later = Node::Create("later");
    std::vector<std::string> calls;
    // The text is copied into the callback because the parameter is gone by the time the queue
    // calls it; the list is held by reference and has to outlive the queue's steps.
    const auto note = [&](std::string call) { return [&calls, call] { calls.push_back(call); }; };
    // A popup waits for the player, so only the owner's end can move the queue on.
    Open("a");
    queue->AddCallback(home, "runs", [&](Action) { calls.push_back("run"); }, note("ran"));
    queue->AddCallback(later, "waits", [&](Action) { calls.push_back("never"); }, note("passed"));
    queue->AddCallback("after", [&](Action end) {
        calls.push_back("after");
        end();
    });
    // The second step loses its owner while still waiting its turn. Nothing is reported yet, since
    // the queue reaches it only after the first step has ended.
    later->Destroy();
    RunFrames(2);
    EXPECT_THAT(calls, ElementsAre("run")) << "a step under way goes on while its owner lives";

    home->Destroy();
    RunFrames(4);
    // Destroying its owner ends the running step, and its completion is called. The next step is
    // passed over: its body never runs, so "never" is missing, but its completion is still called.
    // The last step has no owner and runs as usual.
    EXPECT_THAT(calls, ElementsAre("run", "ran", "passed", "after"));
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

} // namespace
} // namespace pitfold
