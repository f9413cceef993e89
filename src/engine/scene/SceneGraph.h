#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// The bookkeeping behind nodes and components: who is active, who ticks, who is about to die. Private to this folder.
///
/// Every node hangs under a hidden root: one for each scene, one for what survives loads, and an inactive one for
/// templates.
class SceneGraph {
public:
    enum class Tick { Fixed, Update, Late };

    static SceneGraph& Get();

    Node& AddScene(std::string name, bool active);
    Node* FindScene(std::string_view name) const;
    std::vector<Node*> SceneRoots() const;
    void RemoveScene(Node& root);
    Node& ActiveRoot() const { return _activeScene ? *_activeScene : *_persistent; }
    void SetActiveScene(Node& root) { _activeScene = &root; }
    Node& PersistentRoot() const { return *_persistent; }
    Node& TemplateRoot() const { return *_templates; }
    static Node& RootOf(const Node& node);

    /// Adds a child that stays inactive until `RefreshActive`, so that it can be set up first.
    static Node& AddDormantChild(Node& parent, std::string name);
    void AddDormantComponent(Node& node, std::unique_ptr<Component> component, bool enabled);
    static void CopyProperties(const Node& from, Node& to);
    static void Reparent(Node& node, Node& parent);
    /// Brings the subtree's active flags up to date, and runs the callbacks that this calls for.
    void RefreshActive(Node& node);
    /// Runs whichever of create, enable and disable the component is due for.
    void RefreshRunning(Component& component);
    void ListTicks(Component& component);
    static void SkipTick(Component& component, Tick tick) { component._unusedTicks |= Bit(tick); }
    static void SkipPoseChanges(Component& component);
    static void NotifyChildrenChanged(Node& parent);
    static void NotifyParentChanged(Node& node);

    void RunStarts();
    void RunTicks(Tick tick);
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    void DestroyLater(Node& node);
    void DestroyLater(Component& component) { _doomedComponents.push_back(&component); }
    void DestroyNow(Node& node);
    void DestroyDoomed();
    void DestroyEverything();

    std::vector<Object*> FindComponents(Search search, bool (*filter)(Object*)) const;

private:
    SceneGraph();

    static uint8_t Bit(Tick tick) { return uint8_t(1 << int(tick)); }
    static std::unique_ptr<Node> MakeRoot(std::string name, bool active);
    static std::unique_ptr<Node> Detach(Node& node);
    static void PropagateActive(Node& node, std::vector<Ref<Component>>& affected);
    template <class Call>
    static void Invoke(Component& component, Call call);
    template <class Call>
    void InvokeOnActive(Call call);

    void Create(Component& component);
    void RunDestroyCallbacks(const std::vector<Ref<Component>>& components);
    void Condemn(Node& node, std::vector<Node*>& nodes, std::vector<Ref<Component>>& components);
    void DestroyNow(Component& component);
    void Unregister(Component& component);

    std::unique_ptr<Node> _persistent;
    std::unique_ptr<Node> _templates;
    std::vector<std::unique_ptr<Node>> _scenes;
    Node* _activeScene = nullptr;

    /// Searching by type tests one member of each list, instead of every component.
    std::unordered_map<const std::type_info*, std::vector<Component*>> _byType;
    uint64_t _lastSerial = 0;

    std::vector<Ref<Component>> _waitingToStart;
    std::array<std::vector<Ref<Component>>, 3> _ticking;
    std::vector<Ref<Node>> _doomedNodes;
    std::vector<Ref<Component>> _doomedComponents;
    bool _destroying = false;
};

} // namespace pitfold
