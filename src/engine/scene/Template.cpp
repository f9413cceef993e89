/*
 * Builds templates from expanded JSON and makes instances by copying subtrees. Both jobs take two
 * passes, first the nodes and components and then the fields, so that a reference can point to
 * something later in the tree. `TreeBuilder` fills a dormant root under the graph's template root;
 * `TreeCopier` copies there too, then moves the copy to its parent. `CopyAndActivate` places the
 * copy and wakes it last, which is when its components' callbacks run.
 */
#include "engine/scene/Template.h"

#include "core/Log.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/TemplateBinder.h"
#include "engine/scene/TemplateExpansion.h"

namespace pitfold {
namespace {

// The property names must match `IsProperty` in TemplateExpansion.cpp. A key added only here would
// be taken for a parameter there, and expansion would fail unless the node's "params" had an entry
// for it. The initial values are what a node gets for a key it leaves out.
struct NodeProperties {
    void Describe(Fields& fields) {
        fields("name", name);
        fields("active", active);
        fields("tag", tag);
        fields("layer", layer);
        fields("position", position);
        fields("rotation", rotation);
        fields("scale", scale);
    }

    std::string name = "node";
    bool active = true;
    std::string tag;
    std::string layer = "Default";
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1};
};

/// Turns expanded JSON into nodes. A faulty component is logged and left as far as it got, so that one slip does not
/// take a whole scene with it; under an audit it fails the template instead.
class TreeBuilder {
public:
    explicit TreeBuilder(std::string source) : _source(std::move(source)) {}

    void Build(const Json& json, Node& root) {
        // Fields are read once every node exists, since references may point anywhere.
        Fill(root, json);
        for (const auto& [component, member] : _unread)
            ReadFields(root, *component, *member);
        if (_problems.empty()) return;
        if (Assets::ContentSettings(_source).Audit) throw JsonError(fmt::format("{}", fmt::join(_problems, "\n")));
        for (const std::string& problem : _problems)
            Log::Error(problem);
    }

private:
    std::string Where(const Node& node) const { return fmt::format("{}: {}", _source, node.Path()); }

    void Fill(Node& node, const Json& json) {
        // Set before the properties are read, since `Where` puts the node's path into their
        // errors.
        node.SetName(json["name"].StringOr());
        const auto properties = FromJson<NodeProperties>(json, {.Source = Where(node)});
        node.SetName(properties.name);
        node.SetActive(properties.active);
        node.SetTag(properties.tag);
        node.SetLayer(Layers::Index(properties.layer));
        node.SetLocalPosition(properties.position);
        node.SetLocalEuler(properties.rotation);
        node.SetLocalScale(properties.scale);

        for (const JsonMember& member : json.Members())
            if (IsComponentKey(member.Name)) AddComponent(node, member);
        for (const Json& child : json["children"].Items())
            Fill(SceneGraph::AddDormantChild(node, {}), child);
    }

    void AddComponent(Node& node, const JsonMember& member) {
        // "Button#2" gives "Button", and a key without "#" is taken whole, so one node can hold
        // several components of a type.
        const std::string type = member.Name.substr(0, member.Name.find('#'));
        std::unique_ptr<Component> component = TypeRegistry::Create<Component>(type);
        if (!component) return _problems.push_back(fmt::format("{}: unknown component \"{}\"", Where(node), type));
        // Both pointers must last until `Build` has read the fields: the node takes over the
        // component without moving it, and the JSON must stay unchanged.
        _unread.emplace_back(component.get(), &member);
        const bool enabled = member.Value["enabled"].BoolOr(component->IsEnabled());
        SceneGraph::Get().AddDormantComponent(node, std::move(component), enabled);
    }

    void ReadFields(Node& root, Component& component, const JsonMember& member) {
        TemplateBinder binder(root, component);
        ReadSettings settings = Assets::ContentSettings(Where(*component.GetNode()) + ": " + member.Name);
        settings.Binder = &binder;
        settings.OnFieldError = [this](const JsonError& error) { _problems.push_back(error.what()); };
        Json fields = member.Value;
        // `AddComponent` has already dealt with this key, so it is kept from the component's own
        // fields.
        fields.Remove("enabled");
        ReadJson<Described>(fields, component, std::move(settings));
    }

    std::string _source;
    std::vector<std::pair<Component*, const JsonMember*>> _unread;
    std::vector<std::string> _problems;
};

/// Copies the shape of a subtree first and the fields second, so that references can be remapped.
class TreeCopier {
public:
    Node& Copy(const Node& original, Node& parent) {
        // Built apart, because the parent may lie inside the original.
        Node& copy = CopyShape(original, SceneGraph::Get().TemplateRoot());
        // By now the copied nodes and components are all in `_cloner`, so a field that refers to a
        // later sibling finds that sibling's copy.
        for (const auto& [to, from] : _components)
            ValueTypeOf<Described>.Copy(_cloner, to, from);
        copy.SetName(original.Name() + "(Clone)");
        SceneGraph::Reparent(copy, parent);
        return copy;
    }

    Object* CopyOf(Object* original) const { return _cloner.Remap(original); }

private:
    Node& CopyShape(const Node& original, Node& parent) {
        Node& copy = SceneGraph::AddDormantChild(parent, original.Name());
        SceneGraph::CopyProperties(original, copy);
        _cloner.Map(original, copy);
        for (const auto& component : original.ComponentList())
            CopyComponent(*component, copy);
        for (const auto& child : original.ChildList())
            CopyShape(*child, copy);
        return copy;
    }

    void CopyComponent(const Component& original, Node& node) {
        // `typeid` on a reference gives the actual class, so the copy has the original's type and
        // not just `Component`.
        std::unique_ptr<Component> copy = TypeRegistry::Create<Component>(TypeRegistry::Find(typeid(original)));
        // Only this component is left out; the rest of the subtree is still copied.
        if (!copy) return Log::Error("{} cannot be copied without REGISTER_TYPE.", TypeName(typeid(original)));
        _cloner.Map(original, *copy);
        _components.emplace_back(copy.get(), &original);
        SceneGraph::Get().AddDormantComponent(node, std::move(copy), original.IsEnabled());
    }

    Cloner _cloner;
    std::vector<std::pair<Described*, const Described*>> _components;
};

/// Returns the copy of `wanted`, which is `original` or one of its components.
Object* CopyAndActivate(const Node& original, Object* wanted, const Placement& placement) {
    SceneGraph& graph = SceneGraph::Get();
    TreeCopier copier;
    Node& copy = copier.Copy(original, placement.Parent ? *placement.Parent : graph.ActiveRoot());
    // World values, so they are set once the copy has its parent, and before `RefreshActive`, so
    // that the first callbacks see the final pose.
    if (placement.Position) copy.SetPosition(*placement.Position);
    if (placement.Rotation) copy.SetRotation(*placement.Rotation);
    // Kept as a handle, since callbacks run by `RefreshActive` may destroy the copy.
    const ObjectId result = copier.CopyOf(wanted)->Handle();
    graph.RefreshActive(copy);
    return result.Resolve();
}

} // namespace

std::shared_ptr<Template> Template::Load(const std::string& key) {
    // The tree is copied, because the reference leads into a cache that is released at the end of
    // the frame.
    return FromExpanded(Json(ExpandTemplateFile(key)), key);
}

std::shared_ptr<Template> Template::FromJson(const Json& json, const std::string& source) {
    return FromExpanded(ExpandTemplate(json, source), source);
}

std::shared_ptr<Template> Template::FromExpanded(const Json& json, const std::string& source) {
    auto result = std::make_shared<Template>();
    // Stored before the build, so that if `Build` throws, the destructor of `Template` removes the
    // half-built nodes.
    result->_root = &SceneGraph::AddDormantChild(SceneGraph::Get().TemplateRoot(), {});
    TreeBuilder(source).Build(json, *result->_root);
    return result;
}

Template::~Template() {
    // Instances have nodes of their own and stay.
    if (_root) _root->DestroyNow();
}

Ref<Node> Instantiate(Ref<Node> original, const Placement& placement) {
    return static_cast<Node*>(CopyAndActivate(*original, original.Get(), placement));
}

Object* detail::InstantiateComponent(Object* original, const Placement& placement) {
    const auto* component = dynamic_cast<Component*>(original);
    return CopyAndActivate(*Require(component, "the component to copy")->GetNode(), original, placement);
}

} // namespace pitfold
