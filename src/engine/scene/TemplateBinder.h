#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Resolves one component's references inside its template, by the rules in docs/content.md.
class TemplateBinder final : public ReferenceBinder {
public:
    TemplateBinder(Node& root, Component& component) : _root(root), _component(component) {}

    Object* Bind(std::string_view path, Accepts accepts) override;
    Object* BindByFieldName(std::string_view field, Accepts accepts, bool optional) override;

private:
    Node& _root;
    Component& _component;
};

} // namespace pitfold
