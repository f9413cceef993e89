#pragma once

// How a getter of the tunables chooses its value. The game's own getters are `ABTestManager`'s; a feature keeps its
// getters, and the keys and defaults of its remote values, in a `...Tunables.cpp` of its folder, built from these.

#include "core/Environment.h"
#include "core/data/Fields.h"
#include "engine/assets/Assets.h"
#include "game/config/tunables/DVR.h"

namespace pitfold::tunables {

/// The editor's local parameter in the editor, else the remote value.
template <class T>
T Select(const T& editorValue, const std::type_identity_t<T>& remoteValue) {
    return Environment::Current().IsEditor() ? editorValue : remoteValue;
}

/// The same for a document, whose empty local parameter gives way to the remote one.
inline std::string SelectDocument(const std::string& editorText, const std::string& remoteText) {
    return editorText.empty() ? remoteText : Select(editorText, remoteText);
}

/// Replaces `value`, or logs `failure` and leaves it alone. An empty text and null are failures too.
template <class T>
bool TryRead(const std::string& text, T& value, std::string_view failure) {
    try {
        const Json json = Json::Parse(text);
        if (json.IsNull()) throw JsonError("the value is null");
        value = FromJson<T>(json);
        return true;
    } catch (const std::exception& error) {
        Log::Error("{}: {}", failure, error.what());
        return false;
    }
}

/// The remote array under `key`; one that cannot be read, or is empty, gives way to the one that shipped
/// ("config/remote/KEY").
template <class T>
std::vector<T> ReadArray(const std::string& key) {
    std::vector<T> values;
    if (TryRead(DVR::Document(key), values, "Error deserializing " + key) && !values.empty()) return values;
    return FromJson<std::vector<T>>(Assets::ReadJson("config/remote/" + key));
}

} // namespace pitfold::tunables
