#pragma once

#include "core/async/Wait.h"
#include "core/data/Fields.h"
#include "core/object/Event.h"
#include "core/time/Time.h"
#include "engine/scene/Node.h"

namespace pitfold {

/// Behaviour on a node, which owns it. Whatever a callback throws is logged, and the frame goes on.
/// A constructor only sets fields: it also runs for templates, which never become active.
class Component : public Object, public Described {
public:
    Component();
    ~Component() override;

    Ref<Node> GetNode() const { return _node; }
    const std::string& NodeName() const { return _node->Name(); }
    /// Switches the whole node on or off.
    void SetActive(bool active) { _node->SetActive(active); }
    bool IsActive() const { return _node->IsActive(); }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Between `OnEnable` and `OnDisable`.
    bool IsActiveAndEnabled() const { return _running; }

    /// Removes this component alone, at the end of the frame.
    void Remove();
    void RemoveAfter(float seconds);

    template <class T>
    Ref<T> Get() const {
        return _node->Get<T>();
    }
    template <class T>
    Ref<T> GetInParents(Search search = Search::IncludeInactive) const {
        return _node->GetInParents<T>(search);
    }
    template <class T>
    Ref<T> GetInChildren(Search search = Search::ActiveOnly) const {
        return _node->GetInChildren<T>(search);
    }
    template <class T>
    std::vector<Ref<T>> GetAllInChildren(Search search = Search::ActiveOnly) const {
        return _node->GetAllInChildren<T>(search);
    }

    /// Runs the first step at once. The routine stops when the node is deactivated; on an inactive node it never
    /// starts.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Whom what lives while the component is enabled belongs to: a subscription, a delayed call, a countdown or a
    /// tween given this owner ends at `OnDisable` (and at destruction), and the same made again in `OnEnable` lives
    /// for the next time. Outside `OnEnable` ... `OnDisable` it names an owner that has ended already.
    Owner WhileEnabled();

    /// Delayed calls in game time. They go on while the node is inactive, and end with the component.
    void Invoke(std::string name, float delay, Action callback);
    void InvokeRepeating(std::string name, float firstDelay, float period, Action callback);
    /// All of them when `name` is empty.
    void CancelInvoke(std::string_view name = {});
    bool IsInvoking(std::string_view name) const;

protected:
    /// Once, when the node first becomes active, even if the component is disabled. Fields and references are set.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before the first update after being enabled.
    virtual void Start() {}
    virtual void OnDisable() {}
    /// Only if `OnCreate` ran. The rest of the subtree is still alive.
    virtual void OnDestroy() {}

    /// The application went to the background or came back, lost or gained the focus, or is about to end.
    virtual void OnPause(bool paused) {}
    virtual void OnFocus(bool focused) {}
    virtual void OnQuit() {}

    /// The node's world pose changed, by its own move or an ancestor's; only while active and enabled. Meant for
    /// marking something stale: it must not change the tree. The version here tells the node that the component does
    /// not listen, which is why an override cannot call it, and why a moving node passes over what does not listen.
    virtual void OnPoseChanged();
    virtual void OnLayerChanged() {}
    /// The node or an ancestor got a new parent; only while active and enabled.
    virtual void OnParentChanged() {}
    /// A child was added, removed, reordered, activated or deactivated. It must not change the tree.
    virtual void OnChildrenChanged() {}

    /// Turns the three per-frame callbacks off and on, for a component that has nothing to do most of the time.
    void SetTicking(bool ticking);

private:
    friend class Node;
    friend class SceneGraph;

    /// Override these to be called every frame. The versions here take the component off the list, which is why they
    /// cannot be called from an override, and why a component that overrides none costs nothing.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();

    struct PendingCalls;
    struct EnabledSpan;

    /// Ends what belongs to `WhileEnabled`.
    void EndEnabledSpan();

    Node* _node = nullptr;
    std::unique_ptr<PendingCalls> _calls;
    std::unique_ptr<EnabledSpan> _enabledSpan;
    uint64_t _serial = 0;
    uint32_t _indexInType = 0;
    /// One bit for each per-frame callback.
    uint8_t _unusedTicks = 0;
    uint8_t _listedTicks = 0;
    bool _ticking = true;
    bool _enabled = true;
    bool _created = false;
    bool _running = false;
    bool _started = false;
    bool _destroyed = false;
};

} // namespace pitfold
