/*
 * Owns the node trees and drives the life of their components from creation to destruction. A
 * change of activity spreads down through PropagateActive, after which RefreshActive runs the
 * callbacks from a gathered list, and RefreshRunning turns the combined state into OnEnable or
 * OnDisable. A component enabled for the first time waits for RunStarts before it enters the lists
 * that RunTicks walks. Callbacks may change the graph, so these loops hold handles and test them
 * again. Destruction runs at once or waits in queues for DestroyDoomed.
 */
#include "engine/scene/SceneGraph.h"

#include "core/Log.h"

namespace pitfold {

SceneGraph& SceneGraph::Get() {
    static SceneGraph& graph = *new SceneGraph;
    return graph;
}

SceneGraph::SceneGraph() : _persistent(MakeRoot("", true)), _templates(MakeRoot("templates", false)) {}

std::unique_ptr<Node> SceneGraph::MakeRoot(std::string name, bool active) {
    std::unique_ptr<Node> root(new Node(std::move(name)));
    root->_activeSelf = root->_active = active;
    return root;
}

template <class Call>
void SceneGraph::Invoke(Component& component, Call call) {
    // Tells after a throw whether the component is still there to be named. The exception ends
    // here, so one failing callback does not stop the caller's loop.
    const Ref<Component> handle = &component;
    try {
        call(component);
    } catch (...) {
        Log::Exception(std::current_exception(),
                       handle ? TypeName(typeid(component)) + " on " + component._node->Path() : "A component");
    }
}

Node& SceneGraph::AddScene(std::string name, bool active) {
    Node& root = *_scenes.emplace_back(MakeRoot(std::move(name), active));
    if (!_activeScene) _activeScene = &root;
    return root;
}

Node* SceneGraph::FindScene(std::string_view name) const {
    const auto found = std::ranges::find(_scenes, name, &Node::_name);
    return found != _scenes.end() ? found->get() : nullptr;
}

std::vector<Node*> SceneGraph::SceneRoots() const {
    std::vector<Node*> roots;
    for (const auto& scene : _scenes)
        roots.push_back(scene.get());
    return roots;
}

void SceneGraph::RemoveScene(Node& root) {
    // Whatever the dying components create goes to another scene, if there is one.
    if (_activeScene == &root) {
        const auto other = std::ranges::find_if(_scenes, [&](const auto& scene) { return scene.get() != &root; });
        _activeScene = other != _scenes.end() ? other->get() : nullptr;
    }
    DestroyNow(root);
}

Node& SceneGraph::RootOf(const Node& node) {
    return node._parent ? RootOf(*node._parent) : const_cast<Node&>(node);
}

Node& SceneGraph::AddDormantChild(Node& parent, std::string name) {
    Node& child = *parent._children.emplace_back(new Node(std::move(name)));
    child._parent = &parent;
    return child;
}

void SceneGraph::AddDormantComponent(Node& node, std::unique_ptr<Component> component, bool enabled) {
    Component& added = *component;
    std::vector<Component*>& sameType = _byType[&typeid(added)];
    added._node = &node;
    added._enabled = enabled;
    added._serial = ++_lastSerial;
    added._indexInType = uint32_t(sameType.size());
    sameType.push_back(&added);
    node._components.push_back(std::move(component));
}

// Writes the fields directly, without PoseChanged or callbacks, so the target must not have cached
// a world pose yet. The name is not copied.
void SceneGraph::CopyProperties(const Node& from, Node& to) {
    to._activeSelf = from._activeSelf;
    to._tag = from._tag;
    to._layer = from._layer;
    to._position = from._position;
    to._rotation = from._rotation;
    to._eulerAsSet = from._eulerAsSet;
    to._scale = from._scale;
}

void SceneGraph::Unregister(Component& component) {
    std::vector<Component*>& sameType = _byType[&typeid(component)];
    // Fills the gap with the last entry: taking A out of A B C leaves C B. The moved entry's index
    // must follow it.
    sameType.back()->_indexInType = component._indexInType;
    sameType[component._indexInType] = sameType.back();
    sameType.pop_back();
    component.ExpireHandle();
}

std::unique_ptr<Node> SceneGraph::Detach(Node& node) {
    auto& siblings = node._parent ? node._parent->_children : Get()._scenes;
    // From the back, where a node that was just made is.
    const auto place =
        std::find_if(siblings.rbegin(), siblings.rend(), [&](auto& each) { return each.get() == &node; }).base() - 1;
    std::unique_ptr<Node> detached = std::move(*place);
    siblings.erase(place);
    if (Node* parent = std::exchange(node._parent, nullptr)) NotifyChildrenChanged(*parent);
    return detached;
}

void SceneGraph::Reparent(Node& node, Node& parent) {
    parent._children.push_back(Detach(node));
    node._parent = &parent;
    // The world pose depends on the parent, so it is stale even though no local value changed.
    // Activity is left to SetParent, which calls RefreshActive afterwards.
    node.PoseChanged();
    NotifyChildrenChanged(parent);
}

void SceneGraph::NotifyChildrenChanged(Node& parent) {
    for (const auto& component : parent._components)
        if (component->_running) Invoke(*component, [](Component& each) { each.OnChildrenChanged(); });
}

void SceneGraph::NotifyParentChanged(Node& node) {
    for (Ref<Component> component : node.GetAllInChildren<Component>())
        if (component && component->_running) Invoke(*component, [](Component& each) { each.OnParentChanged(); });
}

void SceneGraph::PropagateActive(Node& node, std::vector<Ref<Component>>& affected) {
    const bool active = node._activeSelf && !node._tearingDown && (!node._parent || node._parent->_active);
    // If this node's state stays the same, nothing below can differ. No callback runs during the
    // walk, so the tree holds still.
    if (active == node._active) return;
    node._active = active;
    for (const auto& component : node._components)
        affected.push_back(component.get());
    for (const auto& child : node._children)
        PropagateActive(*child, affected);
}

void SceneGraph::RefreshActive(Node& node) {
    const bool wasActive = node._active;
    std::vector<Ref<Component>> affected;
    PropagateActive(node, affected);
    if (node._active == wasActive) return;
    if (node._parent) NotifyChildrenChanged(*node._parent);

    // All are created before any is enabled, so that OnEnable may rely on its neighbours. Each step looks at the
    // present state, since a callback may switch things again.
    for (Ref<Component> component : affected)
        if (component) Create(*component);
    for (Ref<Component> component : affected) {
        // Not left to RefreshRunning, which returns early for a component that was already
        // disabled.
        if (component && !component->IsActive()) component->StopAllRoutines();
        if (component) RefreshRunning(*component);
    }
}

void SceneGraph::Create(Component& component) {
    if (component._created || component._destroyed || !component.IsActive()) return;
    component._created = true;
    Invoke(component, [](Component& each) { each.OnCreate(); });
}

void SceneGraph::RefreshRunning(Component& component) {
    const Ref<Component> handle = &component;
    Create(component);
    if (!handle) return;
    const bool running = component._enabled && component.IsActive() && !component._destroyed;
    if (running == component._running) return;
    // Set before the callback, so a nested refresh compares with the new state and OnEnable and
    // OnDisable keep alternating.
    component._running = running;
    if (!running) {
        Invoke(component, [](Component& each) { each.OnDisable(); });
        // The callback may have destroyed the component.
        if (handle) component.EndEnabledSpan();
        return;
    }

    // Start runs once, so a component enabled again goes straight back to its ticks. One switched
    // off and on before its start is queued twice; RunStarts drops the second entry.
    if (component._started)
        ListTicks(component);
    else
        _waitingToStart.push_back(handle);
    Invoke(component, [](Component& each) { each.OnEnable(); });
}

void SceneGraph::ListTicks(Component& component) {
    if (!component._started || !component._running || !component._ticking) return;
    for (Tick tick : {Tick::Fixed, Tick::Update, Tick::Late}) {
        // Skips a tick that the component does not use or is already listed for, so it is not
        // called twice in one run.
        if ((component._unusedTicks | component._listedTicks) & Bit(tick)) continue;
        component._listedTicks |= Bit(tick);
        _ticking[int(tick)].push_back(&component);
    }
}

void SceneGraph::SkipPoseChanges(Component& component) {
    Node& node = *component._node;
    const auto place = std::ranges::find(node._components, &component, &std::unique_ptr<Component>::get);
    if (const size_t index = place - node._components.begin(); index < Node::PoseBits)
        node._deafToPose |= uint64_t(1) << index;
}

void SceneGraph::RunStarts() {
    while (!_waitingToStart.empty()) {
        // Takes the whole batch out first, so components enabled during a Start form a new one,
        // and the outer loop goes on until none wait.
        for (Ref<Component> component : std::exchange(_waitingToStart, {})) {
            if (!component || !component->_running || component->_started) continue;
            component->_started = true;
            ListTicks(*component);
            Invoke(*component, [](Component& each) { each.Start(); });
        }
    }
}

void SceneGraph::RunTicks(Tick tick) {
    static constexpr void (Component::* Callbacks[])() = {&Component::FixedUpdate, &Component::Update,
                                                          &Component::LateUpdate};
    const auto isDue = [tick](const Component& component) {
        return component._running && component._ticking && !(component._unusedTicks & Bit(tick));
    };

    RunStarts();
    std::vector<Ref<Component>>& list = _ticking[int(tick)];
    // The count is fixed at the start, so a component listed by a callback waits for the next run;
    // the index survives a reallocation.
    for (size_t i = 0, count = list.size(); i < count; ++i)
        if (Component* component = list[i].Get(); component && isDue(*component))
            Invoke(*component, [tick](Component& each) { (each.*Callbacks[int(tick)])(); });

    // Entries leave after the loop, so that no index shifts during it. Clearing the bit lets
    // ListTicks add the component again later.
    std::erase_if(list, [&](Ref<Component> component) {
        if (component && isDue(*component)) return false;
        if (component) component->_listedTicks &= ~Bit(tick);
        return true;
    });
}

template <class Call>
void SceneGraph::InvokeOnActive(Call call) {
    for (Ref<Component> component : Node::FindAll<Component>())
        if (component && component->_created) Invoke(*component, call);
}

void SceneGraph::NotifyPause(bool paused) {
    InvokeOnActive([paused](Component& each) { each.OnPause(paused); });
}

void SceneGraph::NotifyFocus(bool focused) {
    InvokeOnActive([focused](Component& each) { each.OnFocus(focused); });
}

void SceneGraph::NotifyQuit() {
    InvokeOnActive([](Component& each) { each.OnQuit(); });
}

void SceneGraph::DestroyLater(Node& node) {
    if (!std::exchange(node._doomed, true)) _doomedNodes.push_back(&node);
}

void SceneGraph::Condemn(Node& node, std::vector<Node*>& nodes, std::vector<Ref<Component>>& components) {
    // _tearingDown keeps PropagateActive from waking the node again and SetParent from moving it
    // away.
    node._doomed = node._tearingDown = true;
    node._active = false;
    nodes.push_back(&node);
    for (const auto& component : node._components)
        if (!component->_destroyed) components.push_back(component.get());
    for (const auto& child : node._children)
        Condemn(*child, nodes, components);
}

void SceneGraph::RunDestroyCallbacks(const std::vector<Ref<Component>>& components) {
    // Two passes, so the whole group is disabled before its first OnDestroy. With _destroyed set,
    // RefreshRunning can no longer create or enable, only disable.
    for (Ref<Component> component : components) {
        component->_destroyed = true;
        RefreshRunning(*component);
    }
    for (Ref<Component> component : components)
        if (component->_created) Invoke(*component, [](Component& each) { each.OnDestroy(); });
}

void SceneGraph::DestroyNow(Node& node) {
    // A call from inside another destruction only queues the node, which then goes when
    // DestroyDoomed runs.
    if (std::exchange(_destroying, true)) return DestroyLater(node);

    // The callbacks may add to the subtree, so it is gathered until nothing new turns up.
    std::vector<Node*> nodes;
    // If an OnDestroy adds a child with a component, the second round gathers that component
    // alone, as the others are marked _destroyed, and the third finds none. The node list is
    // rebuilt each time and so ends up complete.
    for (std::vector<Ref<Component>> components;; components.clear()) {
        nodes.clear();
        Condemn(node, nodes, components);
        if (components.empty()) break;
        RunDestroyCallbacks(components);
    }

    std::unique_ptr<Node> subtree = Detach(node);
    // The handles of the whole subtree expire before any work is abandoned or any object freed, so
    // code run by those steps finds no live handle into it.
    for (Node* each : nodes) {
        each->ExpireHandle();
        for (const auto& component : each->_components)
            Unregister(*component);
    }
    for (Node* each : nodes) {
        each->AbandonWork();
        for (const auto& component : each->_components)
            component->AbandonWork();
    }
    subtree.reset();
    _destroying = false;
}

void SceneGraph::DestroyNow(Component& component) {
    _destroying = true;
    RunDestroyCallbacks({&component});
    auto& siblings = component._node->_components;
    const auto place = std::ranges::find(siblings, &component, &std::unique_ptr<Component>::get);
    if (const size_t index = place - siblings.begin(); index < Node::PoseBits) {
        // The bits of the components after it move down with them.
        uint64_t& deaf = component._node->_deafToPose;
        // With 0b1101 and index 1, bit 0 stays and the rest shifts down: 0b0001 | 0b0110 = 0b0111.
        // A component that moves from place 64 to 63 gets a clear bit and so is still called.
        const uint64_t before = (uint64_t(1) << index) - 1;
        deaf = (deaf & before) | (deaf >> 1 & ~before);
    }
    std::unique_ptr<Component> removed = std::move(*place);
    siblings.erase(place);
    Unregister(component);
    component.AbandonWork();
    removed.reset();
    _destroying = false;
}

void SceneGraph::DestroyDoomed() {
    // Callbacks may queue more during a batch, so this runs until both queues are empty. A node
    // that went with its parent has a dead handle and is skipped.
    while (!_doomedNodes.empty() || !_doomedComponents.empty()) {
        for (Ref<Component> component : std::exchange(_doomedComponents, {}))
            if (component) DestroyNow(*component);
        for (Ref<Node> node : std::exchange(_doomedNodes, {}))
            if (node) DestroyNow(*node);
    }
}

void SceneGraph::DestroyEverything() {
    // Each removal shortens the list, so the back is read anew. This must not run inside a
    // destruction, where DestroyNow would only queue and the loop would never end.
    while (!_scenes.empty())
        RemoveScene(*_scenes.back());
    while (!_persistent->_children.empty())
        DestroyNow(*_persistent->_children.back());
    DestroyDoomed();
    _waitingToStart.clear();
    _ticking = {};
}

std::vector<Object*> SceneGraph::FindComponents(Search search, bool (*filter)(Object*)) const {
    std::vector<Component*> found;
    for (const auto& [type, components] : _byType) {
        // One test settles the whole list, since its components share one exact type.
        if (components.empty() || !filter(components.front())) continue;
        for (Component* component : components) {
            const Node& node = *component->_node;
            // Templates and nodes being torn down stay out even of a search that includes inactive
            // ones.
            const bool dormant =
                search == Search::IncludeInactive && !node._tearingDown && &RootOf(node) != _templates.get();
            if (!component->_destroyed && (node._active || dormant)) found.push_back(component);
        }
    }
    // The components come grouped by type, so the serials restore the order in which they were
    // added.
    std::ranges::sort(found, {}, &Component::_serial);
    return {found.begin(), found.end()};
}

} // namespace pitfold
