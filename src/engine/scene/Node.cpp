/*
 * Keeps a node's pose, its place among its relatives and the searches below and above it. Setters
 * store a local value and call PoseChanged, which marks the subtree stale and tells the running
 * components that listen; the world matrix is rebuilt only when it is asked for. Changes of
 * activity, ownership and lifetime go through SceneGraph, whose hidden roots sit above the top
 * nodes.
 */
#include "engine/scene/Node.h"

#include <bit>

#include "core/Log.h"
#include "engine/scene/SceneGraph.h"

namespace pitfold {
namespace {

/// Component-wise, with `whenZero` for an axis that has no size.
Vec3 DivideOr(Vec3 value, Vec3 divisor, Vec3 whenZero) {
    for (int axis = 0; axis < 3; ++axis)
        value[axis] = divisor[axis] != 0 ? value[axis] / divisor[axis] : whenZero[axis];
    return value;
}

// Leaves out the node itself, so LiveCount can start from the hidden roots without counting them.
int CountBelow(const Node& node) {
    int count = node.ChildCount();
    for (const auto& child : node.ChildList())
        count += CountBelow(*child);
    return count;
}

} // namespace

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() = default;

// The child is linked while still inactive, so under an active parent RefreshActive sees a change
// and tells the parent's components. Under an inactive one nothing is called.
Ref<Node> Node::Create(std::string name, Ref<Node> parent) {
    SceneGraph& graph = SceneGraph::Get();
    Node& node = SceneGraph::AddDormantChild(parent ? *parent : graph.ActiveRoot(), std::move(name));
    graph.RefreshActive(node);
    return &node;
}

void Node::Destroy() {
    SceneGraph::Get().DestroyLater(*this);
}

void Node::DestroyAfter(float seconds) {
    if (seconds > 0)
        CallAfter(this, seconds, [this] { Destroy(); });
    else
        Destroy();
}

void Node::DestroyNow() {
    SceneGraph::Get().DestroyNow(*this);
}

void Node::DestroyChildren() {
    // Destroy only queues, so _children keeps its shape during the loop.
    for (const auto& child : _children)
        child->Destroy();
}

void Node::SetLayer(int layer) {
    if (layer == _layer || layer < 0 || layer >= Layers::Count) return;
    _layer = layer;
    // By index, since OnLayerChanged may add a component to this node and make the vector
    // reallocate.
    for (size_t i = 0; i < _components.size(); ++i)
        if (_components[i]->_running) _components[i]->OnLayerChanged();
}

std::string Node::Path() const {
    return Parent() ? _parent->Path() + "/" + _name : _name;
}

void Node::SetActive(bool active) {
    if (active == _activeSelf) return;
    _activeSelf = active;
    SceneGraph::Get().RefreshActive(*this);
}

Ref<Node> Node::Parent() const {
    // A top node's parent is a hidden root, recognised by having no parent itself, and is reported
    // as none.
    return _parent && _parent->_parent ? _parent : nullptr;
}

void Node::SetParent(Ref<Node> parent, Keep keep) {
    Node& target = parent ? *parent : SceneGraph::RootOf(*this);
    if (_tearingDown || &target == _parent) return;
    if (target.IsUnder(this)) return Log::Error("{} cannot become a child of its own descendant.", Path());

    // Read before Reparent, after which the same calls would answer in terms of the new parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    SceneGraph::Reparent(*this, target);
    if (keep == Keep::WorldPose) {
        // A world scale of 2 under a target scaled by 4 becomes a local 0.5. On an axis where the
        // target's scale is zero, the local scale stays as it was.
        SetLocalScale(DivideOr(scale, target.WorldScale(), _scale));
        SetPose(position, rotation);
    }

    // The callbacks in RefreshActive may destroy this node, so the handle is tested before _active
    // is read.
    const Ref<Node> self = this;
    SceneGraph::Get().RefreshActive(*this);
    if (self && _active) SceneGraph::NotifyParentChanged(*this);
}

bool Node::IsUnder(Ref<Node> ancestor) const {
    for (const Node* node = this; node; node = node->_parent)
        if (node == ancestor.Get()) return true;
    return false;
}

Ref<Node> Node::Child(int index) const {
    return index >= 0 && index < ChildCount() ? _children[index].get() : nullptr;
}

std::vector<Ref<Node>> Node::Children() const {
    std::vector<Ref<Node>> children;
    children.reserve(_children.size());
    for (const auto& child : _children)
        children.push_back(child.get());
    return children;
}

int Node::SiblingIndex() const {
    if (!_parent) return 0;
    return int(std::ranges::find(_parent->_children, this, &std::unique_ptr<Node>::get) - _parent->_children.begin());
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    const auto from = _parent->_children.begin() + SiblingIndex();
    const auto to = _parent->_children.begin() + Math::Clamp(index, 0, _parent->ChildCount() - 1);
    if (from == to) return;
    // Moving A to place 2 in A B C D rotates the first three places and gives B C A D; the
    // siblings in between keep their order.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    SceneGraph::NotifyChildrenChanged(*_parent);
}

Ref<Node> Node::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    // Breadth first, so the nearest match wins. The list grows while it is walked, hence the index
    // in place of an iterator.
    std::vector<const Node*> queue{this};
    for (size_t i = 0; i < queue.size(); ++i) {
        for (const auto& child : queue[i]->_children) {
            queue.push_back(child.get());
            if (child->_name != path.substr(0, slash)) continue;
            if (slash == path.npos) return child.get();
            if (Ref<Node> found = child->Find(path.substr(slash + 1))) return found;
        }
    }
    return {};
}

Vec3 Node::LocalEuler() const {
    return _eulerAsSet ? *_eulerAsSet : Math::ToEuler(_rotation);
}

void Node::SetLocalPosition(Vec3 position) {
    if (TakePosition(position)) PoseChanged();
}

void Node::SetLocalRotation(Quat rotation) {
    if (TakeRotation(rotation)) PoseChanged();
}

bool Node::TakePosition(Vec3 position) {
    if (position == _position || !Math::IsFinite(position)) return false;
    _position = position;
    return true;
}

bool Node::TakeRotation(Quat rotation) {
    if (rotation == _rotation || !Math::IsFinite(rotation)) return false;
    _rotation = glm::normalize(rotation);
    // Angles kept from an earlier SetLocalEuler no longer describe this rotation.
    _eulerAsSet.reset();
    return true;
}

void Node::SetLocalEuler(Vec3 degrees) {
    if (!Math::IsFinite(degrees)) return;
    SetLocalRotation(Math::Euler(degrees));
    // Stored last, because a changed rotation clears it. A value of 370 then reads back as 370,
    // though it is the same turn as 10.
    _eulerAsSet = degrees;
}

void Node::SetLocalScale(Vec3 scale) {
    if (scale == _scale || !Math::IsFinite(scale)) return;
    _scale = scale;
    PoseChanged();
}

Vec3 Node::Euler() const {
    return Math::ToEuler(Rotation());
}

Vec3 Node::WorldScale() const {
    // Kept with the matrix, so that the walk up ends at the first ancestor that has not moved.
    if (!_worldStale) return _worldScale;
    return _parent ? _parent->WorldScale() * _scale : _scale;
}

void Node::SetPosition(Vec3 position) {
    SetLocalPosition(_parent ? _parent->ToLocalPoint(position) : position);
}

void Node::SetRotation(Quat rotation) {
    SetLocalRotation(_parent ? glm::conjugate(_parent->Rotation()) * rotation : rotation);
}

void Node::SetEuler(Vec3 degrees) {
    SetRotation(Math::Euler(degrees));
}

/// One walk of the subtree for both, since every moving body comes through here in every frame.
void Node::SetPose(Vec3 position, Quat rotation) {
    // Both are taken before the one PoseChanged, so no listener sees the new position with the old
    // rotation.
    const bool shifted = TakePosition(_parent ? _parent->ToLocalPoint(position) : position);
    const bool turned = TakeRotation(_parent ? glm::conjugate(_parent->Rotation()) * rotation : rotation);
    if (shifted || turned) PoseChanged();
}

void Node::Rotate(Vec3 degrees) {
    SetLocalRotation(_rotation * Math::Euler(degrees));
}

void Node::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = Math::AngleAxis(degrees, axis);
    SetPose(point + turn * (Position() - point), turn * Rotation());
}

void Node::LookAt(Vec3 target, Vec3 up) {
    if (target != Position()) SetRotation(Math::LookRotation(target - Position(), up));
}

Vec3 Node::ToLocalPoint(Vec3 world) const {
    // The walk up passes over plain nodes, which would give back the very point they were given.
    const Node* placing = PlacingNode();
    if (!placing) return world;
    if (placing != this) return placing->ToLocalPoint(world);
    // Undoes the pose from the top down: the ancestors first, then this node's offset, turn and
    // scale. With an offset of 1, no turn and a scale of 2, a point at 7 in the parent becomes (7
    // - 1) / 2 = 3.
    const Vec3 inParent = _parent ? _parent->ToLocalPoint(world) : world;
    // The usual case for the groups above a moving body, which comes through here in every frame.
    if (_rotation.w == 1 && _scale.x == 1 && _scale.y == 1 && _scale.z == 1) return inParent - _position;
    return DivideOr(glm::conjugate(_rotation) * (inParent - _position), _scale, Vec3(0));
}

bool Node::IsPlain() const {
    const auto unmoved = [](float offset) { return std::bit_cast<uint32_t>(offset) == 0; };
    return unmoved(_position.x) && unmoved(_position.y) && unmoved(_position.z) && _rotation.w == 1 &&
           _scale == Vec3(1);
}

void Node::RefreshWorld() const {
    // A plain node passes on its parent's answer, so ToLocalPoint reaches the next node that
    // matters in one step.
    _placing = !IsPlain() ? this : _parent ? _parent->PlacingNode() : nullptr;
    _world = Math::Compose(_position, _rotation, _scale);
    _worldRotation = _rotation;
    // A hidden root is never moved, so the top nodes of a scene need no product.
    if (_parent && _parent->_parent) {
        _world = _parent->WorldMatrix() * _world;
        // The parent's field can be read directly only because WorldMatrix has just refreshed it.
        _worldRotation = _parent->_worldRotation * _rotation;
    }
    _worldScale = _parent ? _parent->WorldScale() * _scale : _scale;
    _worldStale = false;
}

Vec3 Node::StalePosition() const {
    if (!_parent || !_parent->_parent) return _position;
    // The last column of the product in `RefreshWorld`, term by term in the same order.
    const Mat4& parent = _parent->WorldMatrix();
    return parent[0] * _position.x + parent[1] * _position.y + parent[2] * _position.z + parent[3] * 1.0f;
}

Quat Node::StaleRotation() const {
    return _parent && _parent->_parent ? _parent->Rotation() * _rotation : _rotation;
}

void Node::PoseChanged() {
    // Set before the callbacks, so a listener that asks for the world pose gets the new one. The
    // walk also enters nodes that are already stale, since their components must hear of each
    // change.
    _worldStale = true;
    for (const auto& child : _children)
        child->PoseChanged();
    // In their order, only those that listen: the others' objects are not even read.
    const size_t count = _components.size();
    // With three components and bit 1 set in _deafToPose this is 0b111 & ~0b010 = 0b101, so
    // components 0 and 2 are called. Shifting by 64 would be undefined, hence the separate case
    // for a full mask.
    uint64_t listening = ~_deafToPose & (count < PoseBits ? (uint64_t(1) << count) - 1 : ~uint64_t(0));
    for (; listening != 0; listening &= listening - 1)
        if (Component& component = *_components[std::countr_zero(listening)]; component._running)
            component.OnPoseChanged();
    for (size_t i = PoseBits; i < count; ++i)
        if (_components[i]->_running) _components[i]->OnPoseChanged();
}

void Node::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    SceneGraph::Get().AddDormantComponent(*this, std::move(component), added._enabled);
    SceneGraph::Get().RefreshRunning(added);
}

Object* Node::First(Scope scope, Search search, Filter filter) const {
    for (const auto& component : _components)
        if (filter(component.get())) return component.get();

    if (scope == Scope::Parents) {
        // With ActiveOnly, an inactive ancestor is skipped and the walk goes on above it.
        // Downwards, by contrast, an inactive child cuts off its whole subtree.
        for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent)
            if (search == Search::IncludeInactive || ancestor->_active)
                if (Object* found = ancestor->First(Scope::Self, search, filter)) return found;
    } else if (scope == Scope::Children) {
        for (const auto& child : _children)
            if (search == Search::IncludeInactive || child->_activeSelf)
                if (Object* found = child->First(scope, search, filter)) return found;
    }
    return nullptr;
}

std::vector<Object*> Node::All(Scope scope, Search search, Filter filter) const {
    std::vector<Object*> found;
    // Takes itself as an argument because a lambda cannot name itself. Parents come before their
    // children, and Scope::Parents gathers no more than this node's own components.
    const auto collect = [&](const auto& self, const Node& node) -> void {
        for (const auto& component : node._components)
            if (filter(component.get())) found.push_back(component.get());
        if (scope != Scope::Children) return;
        for (const auto& child : node._children)
            if (search == Search::IncludeInactive || child->_activeSelf) self(self, *child);
    };
    collect(collect, *this);
    return found;
}

std::vector<Object*> Node::AllInScenes(Search search, Filter filter) {
    return SceneGraph::Get().FindComponents(search, filter);
}

int Node::LiveCount() {
    int count = CountBelow(SceneGraph::Get().PersistentRoot());
    for (const Node* root : SceneGraph::Get().SceneRoots())
        count += CountBelow(*root);
    return count;
}

} // namespace pitfold
