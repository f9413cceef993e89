#pragma once

#include "core/data/Json.h"
#include "core/data/OrderedMap.h"

namespace pitfold::JObjectExtensions {

/// Each member as text: a string as it is, null as nothing, and an object or array as compact JSON.
OrderedMap<std::string, std::string> ToStringDictionary(const Json& jsonObject);

} // namespace pitfold::JObjectExtensions
