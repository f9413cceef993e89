#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Node.h"

namespace pitfold {

/// A subtree described in JSON (docs/content.md), built once and never activated. Instances are copies of it.
class Template final : public Asset {
public:
    static std::shared_ptr<Template> Load(const std::string& key);
    /// `source` names the text in errors.
    static std::shared_ptr<Template> FromJson(const Json& json, const std::string& source = "template");
    ~Template() override;

    /// To read from and to copy; changing it changes every later instance.
    Ref<Node> Root() const { return _root; }

private:
    static std::shared_ptr<Template> FromExpanded(const Json& json, const std::string& source);

    Ref<Node> _root;
};

/// Where a new instance goes. Without a position or rotation (both in world space), it keeps the original's local one.
struct Placement {
    Placement() = default;
    Placement(Ref<Node> parent) : Parent(parent) {}
    Placement(Vec3 position, Quat rotation = {1, 0, 0, 0}, Ref<Node> parent = {})
        : Parent(parent), Position(position), Rotation(rotation) {}

    Ref<Node> Parent;
    std::optional<Vec3> Position;
    std::optional<Quat> Rotation;
};

/// Copies a template's root or a live subtree, with its inner references, as "name(Clone)". If the copy is active, its
/// components are created and enabled before this returns.
Ref<Node> Instantiate(Ref<Node> original, const Placement& placement = {});

namespace detail {
Object* InstantiateComponent(Object* original, const Placement& placement);
}

/// Copies the component's whole node, and returns the copy of the component.
template <class T>
    requires(!std::same_as<T, Node>)
Ref<T> Instantiate(Ref<T> original, const Placement& placement = {}) {
    return Ref<T>::Cast(detail::InstantiateComponent(original.Handle().Resolve(), placement));
}

/// A field that names a template whose root has a `T`: `Prefab<Hole> _holePrefab`, then `_holePrefab.Instantiate()`.
/// In content it is the template's key, or the template itself as an object.
template <class T = Node>
class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::string key) : Source(std::move(key)) {}
    explicit Prefab(AssetRef<Template> source) : Source(std::move(source)) {}

    explicit operator bool() const { return bool(Source); }
    const std::string& Key() const { return Source.Key(); }

    /// The template's own `T`, to read from. Throws if the template is unset or cannot be loaded.
    Ref<T> Original() const {
        if constexpr (std::same_as<T, Node>)
            return Source->Root();
        else
            return Source->Root()->template Get<T>();
    }
    Ref<T> operator->() const { return Original(); }
    Ref<T> Instantiate(const Placement& placement = {}) const { return pitfold::Instantiate(Original(), placement); }

    bool operator==(const Prefab&) const = default;

    AssetRef<Template> Source;
};

template <class T>
void ReadValue(Reader& reader, const Json& json, Prefab<T>& prefab) {
    ReadValue(reader, json, prefab.Source);
    if (reader.Settings.Audit && prefab.Source.Get() && !prefab.Original())
        reader.Fail("the template has no " + TypeName(typeid(T)));
}

template <class T>
Json WriteValue(Writer& writer, const Prefab<T>& prefab) {
    return WriteValue(writer, prefab.Source);
}

} // namespace pitfold
