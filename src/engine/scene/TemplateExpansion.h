#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// A template's JSON with every "use", "override" and parameter worked in, leaving plain nodes with properties,
/// components and children. These throw `JsonError`, naming the file and the node.
Json ExpandTemplate(const Json& json, const std::string& source);
const Json& ExpandTemplateFile(const std::string& key);

/// In a node, a member that starts with a capital letter is a component.
inline bool IsComponentKey(std::string_view key) {
    return !key.empty() && key.front() >= 'A' && key.front() <= 'Z';
}

} // namespace pitfold
