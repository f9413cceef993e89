#include "engine/scene/TemplateBinder.h"

#include "core/text/Text.h"

namespace pitfold {
namespace {

/// The node itself, or its component number `ordinal` (from 1) among those that fit.
Object* Pick(Node& node, ReferenceBinder::Accepts accepts, int ordinal = 1) {
    if (accepts(&node)) return &node;
    for (const auto& component : node.ComponentList())
        if (accepts(component.get()) && --ordinal == 0) return component.get();
    return nullptr;
}

/// Tries `start` and all below it, nearest first; then the same from each ancestor up to `limit`.
template <class Try>
Object* SearchOutwards(Node& start, const Node& limit, Try tryNode) {
    const Node* searched = nullptr;
    for (Node* scope = &start; scope; scope = scope == &limit ? nullptr : scope->Parent().Get()) {
        std::vector<Node*> queue{scope};
        for (size_t i = 0; i < queue.size(); ++i) {
            if (Object* found = tryNode(*queue[i])) return found;
            for (const auto& child : queue[i]->ChildList())
                if (child.get() != searched) queue.push_back(child.get());
        }
        searched = scope;
    }
    return nullptr;
}

} // namespace

Object* TemplateBinder::Bind(std::string_view path, Accepts accepts) {
    int ordinal = 1;
    if (const size_t hash = path.rfind('#'); hash != path.npos) {
        ordinal = Text::ParseInt(path.substr(hash + 1)).value_or(0);
        path = path.substr(0, hash);
    }
    const std::string_view first = path.substr(0, path.find('/'));
    const std::string_view rest = path.substr(std::min(first.size() + 1, path.size()));
    const auto follow = [&](Node& node) -> Object* {
        Node* target = rest.empty() ? &node : node.Find(rest).Get();
        return target ? Pick(*target, accepts, ordinal) : nullptr;
    };

    Node& own = *_component.GetNode();
    if (first == ".") return follow(own);
    if (first == "..") return &own != &_root ? follow(*own.Parent()) : nullptr;
    return SearchOutwards(own, _root, [&](Node& node) { return node.Name() == first ? follow(node) : nullptr; });
}

Object* TemplateBinder::BindByFieldName(std::string_view field, Accepts accepts, bool optional) {
    if (field.starts_with('_')) field.remove_prefix(1);
    const auto namesake = [&](Node& node) {
        const bool matches = node.Name().size() == field.size() && Text::EqualsIgnoreCase(node.Name(), field);
        return matches ? Pick(node, accepts) : nullptr;
    };
    Node& own = *_component.GetNode();
    if (Object* below = SearchOutwards(own, own, namesake); below || optional) return below;

    for (const auto& neighbour : own.ComponentList())
        if (neighbour.get() != &_component && accepts(neighbour.get())) return neighbour.get();
    // Last, and never for an optional field, since a namesake out there may belong to some other widget.
    return SearchOutwards(own, _root, namesake);
}

} // namespace pitfold
