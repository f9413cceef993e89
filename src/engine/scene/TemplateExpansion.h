#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// A template's JSON with every "use", "override" and parameter worked in, leaving plain nodes with properties,
/// components and children. These throw `JsonError`, naming the file and the node.
Json ExpandTemplate(const Json& json, const std::string& source);
/// Cached until `ReleaseExpandedTemplates`, which comes at the end of every frame before the drawing.
const Json& ExpandTemplateFile(const std::string& key);
/// Lets go of the expanded files, which are read and expanded again when a template that is not yet loaded uses one.
void ReleaseExpandedTemplates();

struct ExpandedTemplateBytes {
    size_t Now = 0;
    size_t Most = 0;
};
/// What the cached expanded files take on the heap, now and at the most.
ExpandedTemplateBytes HeldExpandedTemplates();
/// What a tree takes on the heap beyond the value itself.
size_t JsonHeldBytes(const Json& json);

/// In a node, a member that starts with a capital letter is a component.
inline bool IsComponentKey(std::string_view key) {
    return !key.empty() && key.front() >= 'A' && key.front() <= 'Z';
}

} // namespace pitfold
