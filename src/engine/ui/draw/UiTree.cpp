#include "engine/ui/draw/UiTree.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/controls/Control.h"

namespace pitfold::UiTree {
namespace {

std::vector<Component*> roots;
/// Parents come before their children.
std::vector<Entry> entries;
std::vector<const Entry*> backToFront;
bool stale = true;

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

void Collect(Node& node, const Entry& inherited) {
    // Most of the nodes met are the inactive ones of pools, so they are left before anything is copied.
    if (!node.IsActive()) return;
    Entry entry = inherited;
    entry.Owner = &node;
    if (!FindComponents(entry)) return;
    if (entry.OwnCanvas && (entry.Root == &node || entry.OwnCanvas->OverrideSorting()))
        entry.SortingOrder = entry.OwnCanvas->SortingOrder();

    Entry forChildren = inherited;
    forChildren.SortingOrder = entry.SortingOrder;
    if (entry.Box || entry.Group) {
        forChildren.Parent = int(entries.size());
        entries.push_back(std::move(entry));
    }
    for (const std::unique_ptr<Node>& child : node.ChildList())
        Collect(*child, forChildren);
}

const WorldDrawing* WorldDrawingOf(const Component& root) {
    if (const auto* canvas = dynamic_cast<const Canvas*>(&root))
        return canvas->Space() == CanvasSpace::World ? &canvas->InWorld : nullptr;
    return &static_cast<const Graphic&>(root).InWorld;
}

void Rebuild() {
    stale = false;
    entries.clear();
    for (const Component* root : roots) {
        Node& node = *root->GetNode();
        Collect(node, {.Root = &node, .InWorld = WorldDrawingOf(*root)});
    }
    backToFront.clear();
    for (const Entry& entry : entries)
        if (entry.Box) backToFront.push_back(&entry);
    std::ranges::sort(backToFront, {}, [](const Entry* entry) { return std::pair(entry->SortingOrder, entry); });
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

void RefreshState(Entry& entry) {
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

} // namespace

void Invalidate() {
    stale = true;
}

void SetRoot(Component& component, bool isRoot) {
    stale = true;
    if (!isRoot)
        std::erase(roots, &component);
    else if (std::ranges::find(roots, &component) == roots.end())
        roots.push_back(&component);
}

const std::vector<const Entry*>& Entries() {
    if (stale) Rebuild();
    for (Entry& entry : entries)
        RefreshState(entry);
    return backToFront;
}

} // namespace pitfold::UiTree
