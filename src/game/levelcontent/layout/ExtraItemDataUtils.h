#pragma once

#include "engine/scene/Node.h"
#include "game/progression/layout/LevelRecords.h"
#include "game/progression/layout/LevelSerializer.h"

namespace pitfold {

/// Moves a placement's own settings into the handlers of its item, and back out.
namespace ExtraItemDataUtils {

/// An entry of an unknown type is skipped; one that fails is logged, and ends the list.
void ApplyExtraData(Ref<Node> item, const std::vector<LevelItemExtraData>& extraDataList);
/// Empty when there is nothing to save, and after a failure, which is logged.
std::vector<LevelItemExtraData> ExtractItemDataFromGameObject(Ref<Node> item);

/// The name that layouts know a handler type by; empty for any other type.
std::string GetTypeName(const std::type_info& type);
/// Layouts are downloaded, so this finds the handler types and nothing else.
const TypeRegistry::Entry* GetTypeFromName(std::string_view typeName);

/// A handler's settings record from its data object; nothing, and an error in the log, when it does not fit.
template <class T>
std::optional<T> Apply(const Json& jObject) {
    try {
        return FromJson<T>(jObject, LevelSerializer::Reading());
    } catch (const JsonError&) {
        Log::Error("Error when deserializing extra data");
        return std::nullopt;
    }
}

template <class T>
Json Extract(const T& extraData) {
    return ToJson(extraData, LevelSerializer::Writing);
}

} // namespace ExtraItemDataUtils

} // namespace pitfold
