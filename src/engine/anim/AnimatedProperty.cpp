/*
 * Resolves a track's path once, in the constructor, into an `Access` of bound functions, so that
 * `Show` looks nothing up by name. Types made of one to four floats get `get` and `set`, and their
 * keys are parsed up front into `_values`, which matches the keys index by index. Other types get
 * `assign`, which receives the key's JSON. `_keys` points to the caller's vector, which must
 * outlive this object and stay unchanged.
 */
#include "engine/anim/AnimatedProperty.h"

#include "engine/scene/Component.h"

namespace pitfold {
namespace {

class FieldFinder final : public Fields {
public:
    explicit FieldFinder(std::string_view name) : _name(name) {}

    void* Value = nullptr;
    const ValueType* Type = nullptr;

private:
    void Visit(const Field& field) override {
        // Write-only fields are passed over, so a track that names one fails as if there were no
        // such field.
        if (field.Name != _name || HasMark(field.Marks, Mark::WriteOnly)) return;
        Value = field.Value;
        Type = field.Type;
    }

    std::string_view _name;
};

/// How many floats a value of that type is; 0 for a type that does not blend.
size_t ChannelCount(const ValueType* type) {
    if (type == &ValueTypeOf<float>) return 1;
    if (type == &ValueTypeOf<Vec2>) return 2;
    if (type == &ValueTypeOf<Vec3>) return 3;
    return type == &ValueTypeOf<Vec4> || type == &ValueTypeOf<Color> ? 4 : 0;
}

Vec4 ReadChannels(const Json& json, const ValueType* type) {
    if (type == &ValueTypeOf<Color>) return FromJson<Color>(json).ToVec4();
    if (type == &ValueTypeOf<Vec4>) return FromJson<Vec4>(json);
    if (type == &ValueTypeOf<Vec3>) return {FromJson<Vec3>(json), 0};
    if (type == &ValueTypeOf<Vec2>) return {FromJson<Vec2>(json), 0, 0};
    return Vec4(FromJson<float>(json));
}

std::string_view TakeWord(std::string_view& path) {
    std::string_view word = path.substr(0, path.find('.'));
    // The last word has no dot after it to drop, hence the `min`: "hip.rotation.y" leaves
    // "rotation.y", and "y" leaves nothing.
    path.remove_prefix(std::min(word.size() + 1, path.size()));
    return word;
}

std::optional<int> ChannelNamed(std::string_view name) {
    if (name.empty()) return {};
    // Both sets of names lie end to end, so `index % 4` serves either: "g" is at 5 and gives 1,
    // like "y". The length test is needed because `find` also accepts "xy".
    size_t index = std::string_view("xyzwrgba").find(name);
    if (name.size() != 1 || index == std::string_view::npos) throw JsonError("there is no such axis or channel");
    return int(index % 4);
}

} // namespace

AnimatedProperty::AnimatedProperty(Ref<Node> root, std::string_view path,
                                   const std::vector<AnimationClip::Keyframe>& keys)
    : _keys(&keys) {
    std::string_view nodeName = TakeWord(path);
    // An empty first word, as in ".position", means the root itself.
    _node = nodeName.empty() ? root : root->Find(nodeName);
    if (!_node) throw JsonError("there is no such node");

    std::string_view name = TakeWord(path);
    bool isComponent = !name.empty() && name[0] >= 'A' && name[0] <= 'Z';
    _access = isComponent ? OfComponent(_node, name, TakeWord(path)) : OfNode(_node, name);
    _channel = ChannelNamed(path);
    if (!_access.set) return;
    // With a channel, each key holds a single number, whatever the type of the whole property.
    for (const AnimationClip::Keyframe& key : keys)
        _values.push_back(ReadChannels(key.Value, _channel ? &ValueTypeOf<float> : _access.type));
}

AnimatedProperty::Access AnimatedProperty::OfNode(Ref<Node> node, std::string_view property) {
    auto vector = [node](Vec3 (Node::*get)() const, void (Node::*set)(Vec3)) {
        return Access{&ValueTypeOf<Vec3>, [=] { return Vec4(((*node).*get)(), 0); },
                      [=](Vec4 value) { ((*node).*set)(value); }};
    };
    if (property == "position") return vector(&Node::LocalPosition, &Node::SetLocalPosition);
    if (property == "rotation") return vector(&Node::LocalEuler, &Node::SetLocalEuler);
    if (property == "scale") return vector(&Node::LocalScale, &Node::SetLocalScale);
    // The empty `set` tells the constructor not to parse the keys as floats, and `assign` makes
    // `Show` skip blending.
    if (property == "active") return {.assign = [node](const Json& value) { node->SetActive(value.AsBool()); }};
    throw JsonError("a node has no such property");
}

AnimatedProperty::Access AnimatedProperty::OfComponent(Ref<Node> node, std::string_view type, std::string_view field) {
    const TypeRegistry::Entry* entry = TypeRegistry::Find(type);
    Ref<Component> component;
    for (const auto& candidate : node->ComponentList()) {
        const Component& instance = *candidate;
        // Only the exact type matches, not a class derived from it, and of several such components
        // the first is taken.
        if (!component && entry && typeid(instance) == *entry->Type) component = candidate.get();
    }
    if (!component) throw JsonError("the node has no such component");
    if (field == "enabled")
        return {.assign = Guard(component, [component](const Json& value) { component->SetEnabled(value.AsBool()); })};

    FieldFinder found(field);
    component->Describe(found);
    if (!found.Value) throw JsonError("the component has no such field");

    size_t bytes = ChannelCount(found.Type) * sizeof(float);
    if (bytes == 0) {
        // The copied `found` also holds a view of the path's text, which need not live as long as
        // this function; use only its `Value` and `Type` here.
        return {.assign = Guard(component, [component, found](const Json& value) {
                    Reader(Assets::ContentSettings("a clip")).ReadMember({}, value, *found.Type, found.Value);
                    component->OnAfterRead();
                })};
    }
    auto get = [component, memory = found.Value, bytes] {
        Vec4 value;
        if (component) std::memcpy(&value[0], memory, bytes);
        return value;
    };
    auto set = [component, memory = found.Value, bytes](Vec4 value) {
        std::memcpy(memory, &value[0], bytes);
        component->OnAfterRead();
    };
    return {found.Type, get, Guard(component, set)};
}

void AnimatedProperty::Show(float time) {
    const auto& keys = *_keys;
    if (!_node || keys.empty()) return;
    // Counts the keys at or before `time`, which needs them sorted by time. With keys at 0, 1 and
    // 2 and a time of 1.5, `passed` is 2 and `from` is 1, so the blend runs from key 1 to key 2.
    // Before the first key and from the last one on, that key's value is held.
    auto passed = size_t(std::ranges::upper_bound(keys, time, {}, &AnimationClip::Keyframe::Time) - keys.begin());
    size_t from = passed > 0 ? passed - 1 : 0;

    if (_access.assign) {
        // A key is assigned when it becomes current, not on each call; keys jumped over between
        // two calls are skipped.
        if (std::exchange(_assignedKey, from) != from) _access.assign(keys[from].Value);
        return;
    }
    Vec4 value = _values[from];
    if (passed > 0 && passed < keys.size()) {
        float t = Math::InverseLerp(keys[from].Time, keys[passed].Time, time);
        value = Math::LerpUnclamped(value, _values[passed], Eased(keys[passed].Arrival, t));
    }
    Vec4 present = _access.get();
    if (_channel) {
        float channel = value.x;
        // The other channels keep their present values, so separate tracks can drive x and y of
        // one property.
        value = present;
        value[*_channel] = channel;
    }
    if (value != present) _access.set(value);
}

} // namespace pitfold
