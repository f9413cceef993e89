#include "engine/ui/draw/UiTree.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/controls/Control.h"

namespace pitfold::UiTree {
namespace {

std::vector<Component*> roots;

struct List {
    /// Parents come before their children.
    std::vector<Entry> entries;
    std::vector<const Entry*> backToFront;
    bool stale = true;
};
/// Everything, for drawing and the inspector.
List all;

/// What can take the pointer: `all` less the UI in the world and the subtrees of groups that let the pointer through.
/// What comes and goes in those, as the floating numbers and the hole's own labels do in every frame, leaves this list
/// as it is.
struct PointerList : List {
    /// Those groups; the list holds while each still lets the pointer through.
    std::vector<const CanvasGroup*> passedBy;
    /// Every node that the list was made from, with the nodes of `passedBy`, but nothing below those.
    std::unordered_set<const Node*> visited;
};
PointerList forPointer;

/// What a component is to an entry, the kinds being tried in this order.
enum class Role : uint8_t { None, Canvas, Box, Graphic, Group, Mask, Control };

/// A type's role never changes, and the casts that find it were most of the cost of a rebuild.
Role RoleOf(Component& component) {
    static std::unordered_map<const std::type_info*, Role> roles;
    const auto [known, added] = roles.try_emplace(&typeid(component));
    if (!added) return known->second;
    Component* inside = &component;
    return known->second = dynamic_cast<Canvas*>(inside)          ? Role::Canvas
                           : dynamic_cast<RectTransform*>(inside) ? Role::Box
                           : dynamic_cast<Graphic*>(inside)       ? Role::Graphic
                           : dynamic_cast<CanvasGroup*>(inside)   ? Role::Group
                           : dynamic_cast<Mask*>(inside)          ? Role::Mask
                           : dynamic_cast<Control*>(inside)       ? Role::Control
                                                                  : Role::None;
}

/// False if a disabled canvas hides the node.
bool FindComponents(Entry& entry) {
    for (const std::unique_ptr<Component>& owned : entry.Owner->ComponentList()) {
        Component* component = owned.get();
        const Role role = RoleOf(*component);
        if (!component->IsActiveAndEnabled()) {
            if (role == Role::Canvas) return false;
            continue;
        }
        switch (role) {
        case Role::Canvas: entry.OwnCanvas = static_cast<Canvas*>(component); break;
        case Role::Box: entry.Box = static_cast<RectTransform*>(component); break;
        case Role::Graphic: entry.Graphics.push_back(static_cast<Graphic*>(component)); break;
        case Role::Group: entry.Group = static_cast<CanvasGroup*>(component); break;
        case Role::Mask: entry.OwnMask = static_cast<Mask*>(component); break;
        case Role::Control: entry.OwnControl = static_cast<Control*>(component); break;
        case Role::None: break;
        }
    }
    return true;
}

bool HasGroupIgnoringParents(const Node& node) {
    if (!node.IsActive()) return false;
    for (const Ref<CanvasGroup>& group : node.GetAll<CanvasGroup>())
        if (group->IsActiveAndEnabled() && group->IgnoreParentGroups) return true;
    return std::ranges::any_of(node.ChildList(), [](const auto& child) { return HasGroupIgnoringParents(*child); });
}

/// Nothing below such a group can be hit, unless a group below it blocks again.
bool LetsPointerThrough(const CanvasGroup* group, const Node& node) {
    return group && !group->BlocksRaycasts &&
           std::ranges::none_of(node.ChildList(), [](const auto& child) { return HasGroupIgnoringParents(*child); });
}

/// `pointer` is null when the whole tree is collected.
void Collect(Node& node, const Entry& inherited, std::vector<Entry>& entries, PointerList* pointer) {
    // Most of the nodes met are the inactive ones of pools, so they are left before anything is copied.
    if (!node.IsActive()) return;
    Entry entry = inherited;
    entry.Owner = &node;
    if (!FindComponents(entry)) return;
    if (pointer) {
        pointer->visited.insert(&node);
        if (LetsPointerThrough(entry.Group, node)) {
            pointer->passedBy.push_back(entry.Group);
            return;
        }
    }
    // A nested canvas lifts what it holds, and never sinks it below the canvas that it stands in.
    if (entry.OwnCanvas && entry.Root == &node)
        entry.SortingOrder = entry.OwnCanvas->SortingOrder();
    else if (entry.OwnCanvas && entry.OwnCanvas->OverrideSorting())
        entry.SortingOrder = std::max(entry.OwnCanvas->SortingOrder(), entry.SortingOrder);

    Entry forChildren = inherited;
    forChildren.SortingOrder = entry.SortingOrder;
    if (entry.Box || entry.Group) {
        forChildren.Parent = int(entries.size());
        entries.push_back(std::move(entry));
    }
    for (const std::unique_ptr<Node>& child : node.ChildList())
        Collect(*child, forChildren, entries, pointer);
}

const WorldDrawing* WorldDrawingOf(const Component& root) {
    if (const auto* canvas = dynamic_cast<const Canvas*>(&root))
        return canvas->Space() == CanvasSpace::World ? &canvas->InWorld : nullptr;
    return &static_cast<const Graphic&>(root).InWorld;
}

void Rebuild(List& list, PointerList* pointer) {
    list.stale = false;
    list.entries.clear();
    for (const Component* root : roots) {
        Node& node = *root->GetNode();
        const WorldDrawing* inWorld = WorldDrawingOf(*root);
        if (!pointer || !inWorld) Collect(node, {.Root = &node, .InWorld = inWorld}, list.entries, pointer);
    }
    list.backToFront.clear();
    for (const Entry& entry : list.entries)
        if (entry.Box) list.backToFront.push_back(&entry);
    std::ranges::sort(list.backToFront, {}, [](const Entry* entry) { return std::pair(entry->SortingOrder, entry); });
}

std::vector<Vec2> OutlineOf(const Entry& entry) {
    constexpr int StepsPerCorner = 10;
    const Rect area = entry.OwnMask->Padding.Shrink(entry.Box->LocalRect());
    const float radius = Math::Clamp(entry.OwnMask->Radius, 0, std::min(area.width, area.height) / 2);
    const Vec2 reach = glm::max(area.Size() / 2.0f - radius, Vec2(0));
    const std::array<Vec2, 4> quadrants{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
    std::vector<Vec2> outline;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= (radius > 0 ? StepsPerCorner : 0); ++step) {
            const float angle = (float(corner) + float(step) / StepsPerCorner) * Math::Pi / 2;
            const Vec2 local =
                area.Center() + quadrants[corner] * reach + Vec2(std::cos(angle), std::sin(angle)) * radius;
            outline.push_back(Vec2(entry.Owner->ToWorldPoint({local, 0})) * entry.Inherited.Scale +
                              entry.Inherited.Shift);
        }
    }
    return outline;
}

void ApplyGroup(const CanvasGroup& group, State& state) {
    if (group.IgnoreParentGroups) {
        state.Alpha = 1;
        state.Blocks = true;
        state.Grey = false;
    }
    state.Alpha *= Math::Clamp01(group.Alpha);
    state.Blocks &= group.BlocksRaycasts;
    state.Grey |= group.Grey;
}

void ApplyControl(const Control& control, const RectTransform& box, State& state) {
    state.Grey |= !control.Interactable && control.GreyWhenDisabled;
    if (control.PressScale() == 1) return;
    state.Shift += Vec2(box.WorldCenter()) * (1 - control.PressScale()) * state.Scale;
    state.Scale *= control.PressScale();
}

void RefreshState(const std::vector<Entry>& entries, Entry& entry) {
    State& state = entry.Inherited;
    state = entry.Parent < 0 ? State() : entries[entry.Parent].Inherited;
    if (entry.OwnCanvas) {
        state.ReceivesPointer = entry.OwnCanvas->ReceivesPointer;
        if (entry.OwnCanvas->OverrideSorting()) state.Clip.reset();
    }
    if (entry.Group) ApplyGroup(*entry.Group, state);
    if (!entry.Box || entry.InWorld) return;
    if (entry.OwnControl) ApplyControl(*entry.OwnControl, *entry.Box, state);
    if (entry.OwnMask) {
        auto clip = state.Clip ? std::make_shared<ClipRegion>(*state.Clip) : std::make_shared<ClipRegion>();
        clip->AddPolygon(OutlineOf(entry));
        state.Clip = std::move(clip);
    }
}

/// True if `node` is, or lies below, one of the groups that the pointer list passed by or the root of UI in the world.
bool IsPassedBy(const Node* node) {
    for (; node; node = node->Parent().Get()) {
        const auto isAt = [node](const Component* component) { return component->GetNode().Get() == node; };
        if (std::ranges::any_of(forPointer.passedBy, isAt)) return true;
        if (std::ranges::any_of(roots, isAt)) {
            const auto onScreen = [&](const Component* root) { return isAt(root) && !WorldDrawingOf(*root); };
            return std::ranges::none_of(roots, onScreen);
        }
    }
    return false;
}

bool PointerListHolds() {
    return !forPointer.stale && std::ranges::all_of(forPointer.passedBy, [](const CanvasGroup* group) {
        return group->IsActiveAndEnabled() && !group->BlocksRaycasts;
    });
}

const std::vector<const Entry*>& Refreshed(List& list) {
    for (Entry& entry : list.entries)
        RefreshState(list.entries, entry);
    return list.backToFront;
}

} // namespace

void Invalidate() {
    all.stale = true;
    forPointer.stale = true;
}

void Invalidate(const Node& changed) {
    all.stale = true;
    // A node that was not collected for the pointer had nothing there that the list now lacks.
    forPointer.stale =
        forPointer.stale || forPointer.visited.contains(&changed) || !IsPassedBy(changed.Parent().Get());
}

void InvalidateChildren(const Node& parent) {
    all.stale = true;
    forPointer.stale = forPointer.stale || !IsPassedBy(&parent);
}

void SetRoot(Component& component, bool isRoot) {
    const auto known = std::ranges::find(roots, &component);
    if (isRoot == (known != roots.end())) return Invalidate(*component.GetNode());
    Invalidate();
    if (isRoot)
        roots.push_back(&component);
    else
        roots.erase(known);
}

const std::vector<const Entry*>& Entries() {
    if (all.stale) Rebuild(all, nullptr);
    return Refreshed(all);
}

const std::vector<const Entry*>& PointerEntries() {
    if (!PointerListHolds()) {
        forPointer.passedBy.clear();
        forPointer.visited.clear();
        Rebuild(forPointer, &forPointer);
    }
    return Refreshed(forPointer);
}

} // namespace pitfold::UiTree
