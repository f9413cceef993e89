#pragma once

#include "core/data/Json.h"

namespace pitfold::server {

/// `document` after a list of RFC 6902 additions, removals and replacements; nothing if one of them does not apply.
std::optional<Json> ApplyJsonPatch(const Json& document, const Json& operations);

} // namespace pitfold::server
