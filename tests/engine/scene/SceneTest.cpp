/*
 * Drives nodes, components, templates, scenes and assets through simulated frames and checks the
 * order of callbacks, the end of pending work, poses and the binding of references. Nodes come
 * from JSON text or are created in code, and what is put off to a frame, such as a start or a
 * destruction, is looked at after RunFrames or RunSeconds. Probe writes its callbacks to the
 * global journal, which the fixture clears for each test and TakeJournal empties at each reading,
 * so an expectation covers just what came since the last one. Busy does the like for unfinished
 * work, and PoseWatcher for changes of pose.
 */
#include "engine/scene/Component.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/TemplateExpansion.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::vector<std::string> journal;

// Notes its callbacks under its label, so that one journal shows their order across several nodes.
// The described fields can be set from JSON, and DuringUpdate lets a test run its own code in the
// middle of a frame.
class Probe : public Component {
public:
    void Describe(Fields& fields) override {
        fields("power", Power);
        fields("label", Label);
        fields("_friend", Friend, Mark::Optional);
    }
    void Ping() { Note("ping"); }

    int Power = 0;
    std::string Label;
    Ref<Probe> Friend;
    Action DuringUpdate;

private:
    void Note(std::string_view what) { journal.push_back(fmt::format("{} {}", Label, what)); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void Update() override {
        if (DuringUpdate) DuringUpdate();
    }
};
REGISTER_TYPE(Probe);
REGISTER_HANDLER(Probe, Ping);

// The reference is not marked optional as Probe's `_friend` is, so a template in which nothing can
// be bound to it fails to load.
class NeedsLamp : public Component {
public:
    void Describe(Fields& fields) override { fields("_lamp", Lamp); }
    Ref<Probe> Lamp;
};
REGISTER_TYPE(NeedsLamp);

/// Has one of each kind of pending work, all of which hold `token` and count in it.
class Busy : public Component {
public:
    // The routine, the delayed call and the task each keep a copy of `token`, so its use count
    // tells how many of them are still held and its value how many ran to their end. The
    // subscription holds no copy and is counted through EventBase::LiveCount instead.
    Task<> Begin(Event<>& event, std::shared_ptr<int> token) {
        StartRoutine(Outer(token));
        Invoke("later", 1, [token] { ++*token; });
        event.Subscribe(this, [this] { DuringEvent(); });
        return Waiting(token);
    }

    Action DuringEvent;
    Action DuringRoutine = [] {};

private:
    Routine Outer(std::shared_ptr<int> token) {
        co_await Inner();
        ++*token;
    }
    // Waits a frame before it calls DuringRoutine, so a test can still replace that action after
    // Begin. Outer is suspended on this routine at that moment, so whatever the action stops has
    // to end both.
    Routine Inner() {
        co_await NextFrame();
        DuringRoutine();
        co_await WaitSeconds(1);
    }
    Task<> Waiting(std::shared_ptr<int> token) {
        const double start = Time::Now();
        // Asks for the component's own switch as well as for the second to pass. A node that is
        // merely inactive must not hold the task up, or the count in the deactivation test would
        // stay at 1.
        co_await WaitUntil([&] { return IsEnabled() && Time::Now() > start + 1; });
        ++*token;
    }
};

/// Counts the times its node's world pose changed.
class PoseWatcher : public Component {
public:
    int Heard = 0;

private:
    void OnPoseChanged() override { ++Heard; }
};

class SceneTest : public EngineTest {
protected:
    SceneTest() { journal.clear(); }
    // Leaves the journal empty, so the next reading starts from nothing.
    static std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }
};

// The child is active itself but sits under an inactive root, so neither of the two may hear
// anything until the root is switched on.
TEST_F(SceneTest, CallbacksWaitForActivationAndComeInOrder) {
    const Ref<Node> root =
        Spawn(R"({"active": false, "Probe": {"label": "a"}, "children": [{"Probe": {"label": "b"}}]})");
    RunFrames();
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_FALSE(Node::FindFirst<Probe>());
    EXPECT_EQ(Node::FindAll<Probe>(Search::IncludeInactive).size(), 2u);

    // Each phase goes through the whole tree, parent first, before the next one begins: by the
    // time `a` is enabled, `b` has been created. The second frame would show a start that came
    // twice.
    root->SetActive(true);
    RunFrames(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("a create", "b create", "a enable", "b enable", "a start", "b start"));

    // Destruction is put off to the frame: the reference still holds right after the call, and
    // only once the frame has run is it null, so that using it throws.
    root->Destroy();
    EXPECT_TRUE(root);
    RunFrames();
    EXPECT_THAT(TakeJournal(), ElementsAre("a disable", "b disable", "a destroy", "b destroy"));
    EXPECT_THROW(root->Name(), NullReference);
}

TEST_F(SceneTest, DestructionEndsAllPendingWorkWhoeverAsksForIt) {
    enum class Asker { Outsider, OwnSubscription, OwnRoutine };
    // The node is destroyed from outside before any frame runs, from inside the handler that the
    // event is just calling, or from inside a routine that is just running. The last two end work
    // that is still on the call stack.
    for (Asker asker : {Asker::Outsider, Asker::OwnSubscription, Asker::OwnRoutine}) {
        // The count covers the whole process, so only its difference from here says anything about
        // this round.
        const int subscriptionsBefore = EventBase::LiveCount();
        const Ref<Node> node = Node::Create("busy");
        const Ref<Busy> busy = node->Add<Busy>();
        const auto token = std::make_shared<int>();
        Event<> event;
        // Waiting through WhenAll shows that the cancellation also reaches a task that awaits the
        // component's own.
        const Task<> waiter = WhenAll({busy->Begin(event, token)});

        busy->DuringEvent = [node] { node->Destroy(); };
        if (asker == Asker::Outsider) node->Destroy();
        if (asker == Asker::OwnSubscription) event.Raise();
        // Still in time, since the routine started by Begin first waits for a frame.
        if (asker == Asker::OwnRoutine) busy->DuringRoutine = busy->DuringEvent;
        // Three seconds are well past the one second that each piece of work waits, so anything
        // left alive would have counted in the token by now. The event is raised once more for the
        // same reason: a subscription left behind would be called here.
        RunSeconds(3);
        event.Raise();

        EXPECT_FALSE(busy);
        EXPECT_EQ(*token, 0) << "something resumed";
        // The one owner left is the test's own variable. A suspended routine, call or task that
        // was dropped without being destroyed would still hold its copy.
        EXPECT_EQ(token.use_count(), 1) << "something leaked";
        EXPECT_TRUE(waiter.IsCancelled());
        EXPECT_EQ(detail::Coroutine::LiveCount(), 0);
        EXPECT_EQ(EventBase::LiveCount(), subscriptionsBefore);
    }
}

// The routine switches its node off in the first frame and never gets to count. The delayed call
// and the task each add one after a second, which makes 2, and the use count of 1 shows that the
// stopped routine let go of its copy too.
TEST_F(SceneTest, DeactivationStopsRoutinesButNotTasksOrDelayedCalls) {
    const Ref<Busy> busy = Node::Create("busy")->Add<Busy>();
    const auto token = std::make_shared<int>();
    Event<> event;
    busy->DuringRoutine = [busy] { busy->SetActive(false); };
    busy->Begin(event, token);
    RunSeconds(3);
    EXPECT_EQ(*token, 2);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(SceneTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    int updates = 0;
    // Using a null reference throws, here in the middle of an update. The good node was created
    // later, so its one update shows that the exception did not end the round of updates.
    Node::Create("bad")->Add<Probe>()->DuringUpdate = [] { Ref<Node>()->Destroy(); };
    Node::Create("good")->Add<Probe>()->DuringUpdate = [&] { ++updates; };
    RunFrames();
    EXPECT_EQ(updates, 1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Probe on bad")));
}

TEST_F(SceneTest, AFrameOverTheLimitIsLoggedWithItsLongestPart) {
    std::vector<std::string> lines;
    // Hears each logged line for as long as it is in scope. The quick frame before the slow one
    // must add none.
    const Log::Listener listener([&](LogSeverity, std::string_view line) { lines.emplace_back(line); });
    const Ref<Probe> probe = Node::Create("slow")->Add<Probe>();
    RunFrames();
    EXPECT_THAT(lines, IsEmpty());

    // The sleep lies 50 ms over the limit, so the updates alone pass it, whatever the rest of the
    // frame takes.
    probe->DuringUpdate = [] {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(FrameLoop::LongFrameMs + 50));
    };
    RunFrames();
    const FrameLoop::FrameTiming frame = FrameLoop::LastFrame();
    EXPECT_STREQ(frame.LongestPart, "updates");
    EXPECT_GT(frame.LongestMs, FrameLoop::LongFrameMs);
    EXPECT_GE(frame.Milliseconds, frame.LongestMs);
    EXPECT_THAT(lines, ElementsAre(testing::AllOf(HasSubstr("A frame took"), HasSubstr("in updates"))));
}

TEST_F(SceneTest, ReparentingKeepsTheChosenPose) {
    // The parent doubles lengths, turns +Z to +X and shifts by 10. `moves` keeps its local (0, 0,
    // 1), which becomes (0, 0, 2), then (2, 0, 0), then (12, 0, 0) in the world. `stays` keeps its
    // world place and size instead, so its local scale has to become a half.
    const Ref<Node> parent = Spawn(R"({"position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 2})");
    const Ref<Node> stays = Spawn(R"({"position": [0, 0, 1]})");
    const Ref<Node> moves = Spawn(R"({"position": [0, 0, 1]})");
    stays->SetParent(parent);
    moves->SetParent(parent, Keep::LocalPose);
    // A position that is not a number must be turned down: the node is expected at (12, 0, 0) as
    // if this call had not been made.
    moves->SetPosition({NAN, 0, 0});
    EXPECT_LT(glm::distance(stays->Position(), Vec3(0, 0, 1)), 1e-4f);
    EXPECT_EQ(stays->WorldScale(), Vec3(1));
    EXPECT_LT(glm::distance(moves->Position(), Vec3(12, 0, 0)), 1e-4f);
}

// Probes do not listen for poses and stand before and between the watchers, so taking one away and
// adding another changes the list around them. Two moves and one stretch make 3 for each watcher,
// and the child's watcher hears of its parent's changes as well.
TEST_F(SceneTest, EveryListenerHearsOfAMoveWhileQuietNeighboursComeAndGo) {
    const Ref<Node> node = Spawn("{}");
    const Ref<Probe> firstQuiet = node->Add<Probe>();
    const Ref<PoseWatcher> first = node->Add<PoseWatcher>();
    node->Add<Probe>();
    const Ref<PoseWatcher> second = node->Add<PoseWatcher>();
    const Ref<PoseWatcher> below = Node::Create("child", node)->Add<PoseWatcher>();
    node->SetLocalPosition({1, 0, 0});

    firstQuiet->Remove();
    RunFrames();
    node->Add<Probe>();
    node->SetLocalPosition({2, 0, 0});
    node->SetLocalScale(3);
    EXPECT_EQ(first->Heard, 3);
    EXPECT_EQ(second->Heard, 3);
    EXPECT_EQ(below->Heard, 3);
}

/// A group without an offset, turn or stretch is passed over on the way up, until it moves.
TEST_F(SceneTest, APointIsTakenIntoANodeThroughEveryAncestorAsItIsNow) {
    const Ref<Node> top = Spawn(R"({"position": [10, 0, 0], "rotation": [0, 90, 0]})");
    const Ref<Node> group = Node::Create("group", top);
    const Ref<Node> block = Node::Create("block", group);
    block->SetLocalPosition({0, 0, 5});
    const Ref<Node> item = Node::Create("item", block);
    // Setting a world position converts it to a local one through the ancestors, and reading it
    // converts it back, so an ancestor left out in one direction only would show as a distance.
    const auto placed = [&](Vec3 world) {
        item->SetPosition(world);
        return glm::distance(item->Position(), world);
    };

    EXPECT_LT(placed({1, 2, 3}), 1e-4f);
    // The group stops being neutral here and is neutral again two lines on, so whether it can be
    // passed over must not be remembered from before.
    group->SetLocalPosition({0, -4, 0});
    EXPECT_LT(placed({1, 2, 3}), 1e-4f);
    group->SetLocalPosition({});
    top->SetLocalScale(2);
    EXPECT_LT(placed({-3, 1, 7}), 1e-4f);
    // The block keeps its local (0, 0, 5) and now has nothing above it, so the world point (4, 4,
    // 4) lies at (4, 4, -1) inside it.
    block->SetParent({}, Keep::LocalPose);
    EXPECT_LT(placed({4, 4, 4}), 1e-4f);
    EXPECT_EQ(item->LocalPosition(), Vec3(4, 4, -1));
}

/// A moved node answers where it is without working out its whole matrix; the answer must not differ by a bit.
TEST_F(SceneTest, AMovedNodeTellsItsPlaceToTheBitBeforeAndAfterItsMatrixIsWorkedOut) {
    const Ref<Node> top = Spawn(R"({"position": [10, -3, 2.5], "rotation": [20, 90, 7], "scale": [2, 0.5, 3]})");
    const Ref<Node> group = Node::Create("group", top);
    group->SetLocalEuler({0, 33, 0});
    const Ref<Node> item = Node::Create("item", group);
    const Ref<Node> child = Node::Create("child", item);
    child->SetLocalPosition({0.3f, 1.7f, -0.2f});
    const std::pair<Vec3, Quat> poses[] = {{{1.1f, 2.3f, -7.9f}, Math::Euler({13, 250, -41})},
                                           {{-0.4f, 9, 0.01f}, Math::Euler({-80, 3, 177})}};

    int turn = 0;
    for (const Ref<Node>& moved : {item, group, top}) {
        // The deepest first, and the turn before the place, so that the answers come through ancestors that are moved
        // too and whose matrices are not worked out yet.
        for (const Ref<Node>& node : {child, item, group, top}) {
            // The two poses take turns, so each SetPose differs from the one before and the
            // matrices below it are out of date again.
            const auto& [position, rotation] = poses[turn++ % 2];
            moved->SetPose(position, rotation);
            const Quat turned = node->Rotation();
            const Vec3 placed = node->Position();
            // Forces the matrix to be worked out. The rotation is then asked again and the place
            // is compared with the matrix's last column, both exactly, without a tolerance.
            node->WorldMatrix();
            EXPECT_EQ(turned, node->Rotation()) << moved->Name() << " moved, " << node->Name() << " asked";
            EXPECT_EQ(placed, Vec3(node->WorldMatrix()[3])) << moved->Name() << " moved, " << node->Name() << " asked";
        }
    }
}

TEST_F(SceneTest, AWorkedOutScaleFollowsEveryLaterStretchOrMoveAbove) {
    const Ref<Node> top = Spawn(R"({"scale": [2, 0.5, 3]})");
    const Ref<Node> group = Node::Create("group", top);
    group->SetLocalScale({0.7f, 1.3f, 1.1f});
    const Ref<Node> item = Node::Create("item", group);
    item->SetLocalScale(0.9f);
    // Multiplies from the top down. The results are compared exactly, and floating-point products
    // can differ in the last bit when the order changes.
    const auto product = [](std::initializer_list<Ref<Node>> chain) {
        Vec3 scale(1);
        for (const Ref<Node>& node : chain)
            scale *= node->LocalScale();
        return scale;
    };

    // Has the matrix worked out first, so that the stretch further up must make a stored result
    // out of date. The same is done again before the change of parent.
    item->WorldMatrix();
    EXPECT_EQ(item->WorldScale(), product({top, group, item}));
    top->SetLocalScale({1.5f, 4, 0.25f});
    EXPECT_EQ(item->WorldScale(), product({top, group, item}));
    item->WorldMatrix();
    item->SetParent(top, Keep::LocalPose);
    EXPECT_EQ(item->WorldScale(), product({top, item}));
}

TEST_F(SceneTest, TemplatesUseOverrideAndBindToTheNearestName) {
    // `power` goes to a field of the lamp's Probe and `extras` to the root's children, so each use
    // can fill in both. NeedsLamp names no target and finds the node called like its field.
    MountFiles({{"test/post.json", R"({"params": {"power": "lamp.Probe.power", "extras": ".children"}, "NeedsLamp": {},
                    "children": [{"name": "lamp", "Probe": {"label": "kept"}}, {"name": "sign"}]})"}});
    // The first use has no name and is found as `post`, after its file. The second adds a friend
    // to its own lamp, which must keep the label from the file, and removes the sign with null.
    const Ref<Node> street = Spawn(R"({"children": [
        {"use": "test/post", "power": 3, "extras": [{"name": "bin"}]},
        {"use": "test/post", "name": "far", "override": {"lamp": {"Probe": {"_friend": "post/lamp"}}, "sign": null}}]})");

    // References are checked in the copy, where they must point to the copy's own nodes and not to
    // those of `street`.
    const Ref<Node> copy = Instantiate(street);
    const Ref<Probe> near = copy->Find("post")->Get<NeedsLamp>()->Lamp;
    const Ref<Probe> far = copy->Find("far")->Get<NeedsLamp>()->Lamp;
    EXPECT_EQ(near->GetNode(), copy->Find("post/lamp"));
    EXPECT_EQ(near->Power, 3);
    EXPECT_EQ(far->Label, "kept");
    EXPECT_EQ(far->Friend, near);
    EXPECT_TRUE(copy->Find("post/bin"));
    EXPECT_FALSE(copy->Find("far/sign"));

    // Drops what the Probes noted while they were set up, so that only the ping is left.
    TakeJournal();
    // The button has no such handler itself: the search goes up from it to the Probe on the lamp.
    Handlers::Find(Node::Create("button", far->GetNode()), "Ping")();
    EXPECT_THAT(TakeJournal(), ElementsAre("kept ping"));
}

TEST_F(SceneTest, ExpandedFilesAreLetGoBeforeTheDrawingAndATemplateLoadedLaterExpandsThemAgain) {
    MountFiles({{"test/post.json", R"({"params": {"power": "lamp.Probe.power"},
                    "children": [{"name": "lamp", "Probe": {"label": "kept"}}]})"},
                {"test/near.json", R"({"children": [{"use": "test/post", "power": 3}]})"},
                {"test/far.json", R"({"children": [{"use": "test/post", "power": 5}]})"}});
    // Starts from a frame that has already let go of earlier files, so the growth comes from the
    // load alone.
    RunFrames();
    const size_t before = HeldExpandedTemplates().Now;
    const auto near = Assets::Load<Template>("test/near");
    EXPECT_GT(HeldExpandedTemplates().Now, before);
    EXPECT_GE(HeldExpandedTemplates().Most, HeldExpandedTemplates().Now);
    RunFrames();
    EXPECT_EQ(HeldExpandedTemplates().Now, 0u);

    // The template keeps its nodes, and the next one that uses the same file still gets it whole.
    const auto far = Assets::Load<Template>("test/far");
    EXPECT_EQ(Instantiate(near->Root())->Find("post/lamp")->Get<Probe>()->Power, 3);
    const Ref<Probe> lamp = Instantiate(far->Root())->Find("post/lamp")->Get<Probe>();
    // 5 and not 3: the value that one user of the file passed in must not stay in what the next
    // one gets.
    EXPECT_EQ(lamp->Power, 5);
    EXPECT_EQ(lamp->Label, "kept");
}

TEST_F(SceneTest, AFaultyTemplateNamesItsFileAndPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"children": [{"name": "x", "Nonsense": {}}]})", "test/bad: bad/x: unknown component \"Nonsense\""},
        {R"({"Probe": {"power": "much"}})", "test/bad: bad: Probe: power: expected a whole number"},
        {R"({"NeedsLamp": {}})", "the reference \"_lamp\" is unbound"},
        {R"({"titel": 1})", "unknown property or parameter \"titel\""},
        {R"({"use": "test/bad"})", "uses itself"},
        {R"({"params": {"p": ".p"}, "p": 1})", "leads to itself"},
    };
    Assets::SetAuditing(true);
    for (const auto& [text, message] : cases) {
        // All cases use the same key, so the outcome of one must not carry over to the next.
        MountFiles({{"test/bad.json", text}});
        EXPECT_THAT([] { Assets::Load<Template>("test/bad"); },
                    testing::ThrowsMessage<std::runtime_error>(HasSubstr(message)));
    }
}

TEST_F(SceneTest, ASingleLoadReplacesEverythingButWhatIsKept) {
    MountFiles({{"scenes/A.json", R"({"children": [{"name": "kept"}, {"name": "lost"}]})"},
                {"scenes/B.json", R"({"children": [{"NeedsLamp": {}}, {"name": "lamp", "Probe": {}}]})"}});
    Scenes::LoadNow("A");
    Scenes::KeepAcrossLoads(Scenes::FindNode("kept"));
    // The load must fail before anything of the current scene is taken down, so A is still there
    // afterwards.
    EXPECT_THROW(Await(Scenes::Load("Missing")), AssetError);
    EXPECT_TRUE(Scenes::IsLoaded("A"));

    Await(Scenes::Load("B"));
    EXPECT_EQ(Scenes::ActiveName(), "B");
    EXPECT_TRUE(Scenes::FindNode("kept"));
    EXPECT_FALSE(Scenes::FindNode("lost"));
    // NeedsLamp stands before the lamp in the file, so binding has to wait until all the nodes
    // exist.
    EXPECT_EQ(Node::FindFirst<NeedsLamp>()->Lamp->GetNode(), Scenes::FindNode("lamp"));

    Await(Scenes::Unload("B"));
    // The one node left is `kept`, which belongs to neither scene any more. Nothing else of A or B
    // may survive.
    EXPECT_EQ(Node::LiveCount(), 1);
}

TEST_F(SceneTest, AssetsAreFoundByLabelAndReleasedWhenNobodyHoldsThem) {
    MountFiles({{"test/pack/labels.json", R"(["orchard"])"}, {"test/pack/a.json", "{}"}, {"test/b.json", "{}"}});
    EXPECT_THAT(Assets::KeysWithLabel("orchard"), ElementsAre("test/pack/a"));
    // The path would lead to test/b.json, which is mounted, but a key is taken as it is written
    // and not resolved like a path.
    EXPECT_FALSE(Assets::Exists("test/pack/../b"));

    const auto held = Assets::Load<Template>("test/pack/a");
    // Only a reference to the root is kept, and the pointer to the template goes at the end of
    // this line. Such a reference does not hold the asset, so it becomes null once unused assets
    // are released.
    const Ref<Node> unheld = Assets::Load<Template>("test/b")->Root();
    Assets::ReleaseUnused();
    EXPECT_EQ(Assets::Load<Template>("test/pack/a"), held);
    EXPECT_FALSE(unheld);
}

} // namespace
} // namespace pitfold
