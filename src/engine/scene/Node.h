#pragma once

#include "core/math/Math.h"
#include "core/object/Ref.h"
#include "engine/scene/Layer.h"

namespace pitfold {

class Component;

/// Whether a search also looks at nodes that are not active.
enum class Search { ActiveOnly, IncludeInactive };
/// What a node keeps when it gets a new parent.
enum class Keep { WorldPose, LocalPose };

/// A place in the scene tree: a pose, children, and the components that give it behaviour. Its parent owns it.
class Node final : public Object {
public:
    /// Without a parent, the node joins the active scene.
    static Ref<Node> Create(std::string name, Ref<Node> parent = {});
    /// At the end of the frame, so whatever is running now can finish.
    void Destroy();
    void DestroyAfter(float seconds);
    /// At once. Never from inside a callback of this node or of one below it.
    void DestroyNow();
    void DestroyChildren();
    bool IsBeingDestroyed() const { return _doomed; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// The names from the top of the scene down, joined by "/".
    std::string Path() const;

    bool IsActiveSelf() const { return _activeSelf; }
    /// Active itself, and so are all its ancestors.
    bool IsActive() const { return _active; }
    void SetActive(bool active);

    /// Empty at the top of a scene.
    Ref<Node> Parent() const;
    /// An empty parent moves the node to the top of its scene.
    void SetParent(Ref<Node> parent, Keep keep = Keep::WorldPose);
    /// True for the node itself too.
    bool IsUnder(Ref<Node> ancestor) const;
    int ChildCount() const { return int(_children.size()); }
    /// Empty when out of range.
    Ref<Node> Child(int index) const;
    /// A copy, so the loop over it may change the tree.
    std::vector<Ref<Node>> Children() const;
    /// For the engine's hot loops, which must not change the tree.
    const std::vector<std::unique_ptr<Node>>& ChildList() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
    /// The nearest descendant of that name, active or not; "a/b" looks for "b" below that "a".
    Ref<Node> Find(std::string_view path) const;

    /// Setters ignore values that are not finite.
    Vec3 LocalPosition() const { return _position; }
    Quat LocalRotation() const { return _rotation; }
    Vec3 LocalEuler() const;
    Vec3 LocalScale() const { return _scale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalEuler(Vec3 degrees);
    void SetLocalScale(Vec3 scale);
    void SetLocalScale(float scale) { SetLocalScale(Vec3(scale)); }

    Vec3 Position() const { return _worldStale ? StalePosition() : Vec3(_world[3]); }
    Quat Rotation() const { return _worldStale ? StaleRotation() : _worldRotation; }
    Vec3 Euler() const;
    /// The product of the scales down to here; exact unless a parent is both turned and stretched.
    Vec3 WorldScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEuler(Vec3 degrees);
    void SetPose(Vec3 position, Quat rotation);
    /// About the node's own axes.
    void Rotate(Vec3 degrees);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 target, Vec3 up = Math::Up);
    Vec3 Forward() const { return Rotation() * Math::Forward; }
    Vec3 Right() const { return Rotation() * Math::Right; }
    Vec3 Up() const { return Rotation() * Math::Up; }

    const Mat4& WorldMatrix() const {
        if (_worldStale) RefreshWorld();
        return _world;
    }
    Vec3 ToWorldPoint(Vec3 local) const { return WorldMatrix() * Vec4(local, 1); }
    /// An axis whose scale is zero gives zero.
    Vec3 ToLocalPoint(Vec3 world) const;
    Vec3 ToWorldDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 ToLocalDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }

    /// On an active node the component is created and enabled before this returns.
    template <class T, class... Args>
    Ref<T> Add(Args&&... arguments) {
        auto component = std::make_unique<T>(std::forward<Args>(arguments)...);
        Ref<T> added = component.get();
        AddComponent(std::move(component));
        return added;
    }
    void AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& ComponentList() const { return _components; }

    /// `T` is a component class, a base of one or an interface. Each search starts at this node, active or not.
    template <class T>
    Ref<T> Get() const {
        return Ref<T>::Cast(First(Scope::Self, Search::IncludeInactive, Is<T>));
    }
    template <class T>
    Ref<T> GetOrAdd() {
        Ref<T> found = Get<T>();
        return found ? found : Add<T>();
    }
    template <class T>
    Ref<T> GetInParents(Search search = Search::IncludeInactive) const {
        return Ref<T>::Cast(First(Scope::Parents, search, Is<T>));
    }
    template <class T>
    Ref<T> GetInChildren(Search search = Search::ActiveOnly) const {
        return Ref<T>::Cast(First(Scope::Children, search, Is<T>));
    }
    template <class T>
    std::vector<Ref<T>> GetAll() const {
        return CastAll<T>(All(Scope::Self, Search::IncludeInactive, Is<T>));
    }
    template <class T>
    std::vector<Ref<T>> GetAllInChildren(Search search = Search::ActiveOnly) const {
        return CastAll<T>(All(Scope::Children, search, Is<T>));
    }

    /// Over every loaded scene, oldest first. Templates are never found.
    template <class T>
    static Ref<T> FindFirst(Search search = Search::ActiveOnly) {
        std::vector<Object*> found = AllInScenes(search, Is<T>);
        return Ref<T>::Cast(found.empty() ? nullptr : found.front());
    }
    template <class T>
    static std::vector<Ref<T>> FindAll(Search search = Search::ActiveOnly) {
        return CastAll<T>(AllInScenes(search, Is<T>));
    }

    /// Nodes in scenes; templates do not count.
    static int LiveCount();

    ~Node() override;

private:
    friend class Component;
    friend class SceneGraph;

    enum class Scope { Self, Parents, Children };
    using Filter = bool (*)(Object*);

    template <class T>
    static bool Is(Object* object) {
        return dynamic_cast<T*>(object) != nullptr;
    }
    template <class T>
    static std::vector<Ref<T>> CastAll(const std::vector<Object*>& objects) {
        std::vector<Ref<T>> result;
        for (Object* object : objects)
            result.push_back(Ref<T>::Cast(object));
        return result;
    }

    explicit Node(std::string name);
    Object* First(Scope scope, Search search, Filter filter) const;
    std::vector<Object*> All(Scope scope, Search search, Filter filter) const;
    static std::vector<Object*> AllInScenes(Search search, Filter filter);
    void RefreshWorld() const;
    /// What `RefreshWorld` would make of them, to the bit, without the rest of the matrix: most moved nodes are asked
    /// only where they are before they move again.
    Vec3 StalePosition() const;
    Quat StaleRotation() const;
    /// No offset, not even a negative zero, no turn and no stretch: taking a point into it changes no bit.
    bool IsPlain() const;
    const Node* PlacingNode() const {
        if (_worldStale) RefreshWorld();
        return _placing;
    }
    /// False when the value is the same or not finite.
    bool TakePosition(Vec3 position);
    bool TakeRotation(Quat rotation);
    void PoseChanged();

    std::string _name;
    std::string _tag;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    /// One bit for each of the first components, set once its `OnPoseChanged` has turned out to do nothing.
    static constexpr size_t PoseBits = 64;
    uint64_t _deafToPose = 0;

    Vec3 _position;
    Quat _rotation{1, 0, 0, 0};
    Vec3 _scale{1};
    /// The angles as last set, so that a tween may go past 90 degrees or round twice and read back what it wrote.
    std::optional<Vec3> _eulerAsSet;
    mutable Mat4 _world{1};
    mutable Quat _worldRotation{1, 0, 0, 0};
    mutable Vec3 _worldScale{1};
    /// This node or its nearest ancestor that is not plain, or none; kept with the world matrix.
    mutable const Node* _placing = nullptr;
    mutable bool _worldStale = true;

    int _layer = 0;
    bool _activeSelf = true;
    bool _active = false;
    bool _doomed = false;
    bool _tearingDown = false;
};

} // namespace pitfold
