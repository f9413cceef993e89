/*
 * Flattens one level of a JSON object into ordered name-to-text pairs; booleans go through
 * `Text::ToString`, other values through `ToText`.
 */
#include "game/config/JObjectExtensions.h"

#include "core/text/Text.h"

namespace pitfold::JObjectExtensions {

OrderedMap<std::string, std::string> ToStringDictionary(const Json& jsonObject) {
    OrderedMap<std::string, std::string> texts;
    for (const auto& [name, value] : jsonObject.Members())
        texts[name] = value.IsBool() ? Text::ToString(value.AsBool()) : value.ToText();
    return texts;
}

} // namespace pitfold::JObjectExtensions
