#include "server/JsonPatch.h"

#include <nlohmann/json.hpp>

namespace pitfold::server {
namespace {

/// A chain of copies could double the document at every step, and ever longer paths could nest it without bound.
bool IsBounded(const Json& operation) {
    const std::string op = operation["op"].StringOr();
    const bool isKnown = op == "add" || op == "remove" || op == "replace";
    return isKnown && std::ranges::count(operation["path"].StringOr(), '/') <= Json::MaxDepth;
}

} // namespace

std::optional<Json> ApplyJsonPatch(const Json& document, const Json& operations) {
    if (!std::ranges::all_of(operations.Items(), IsBounded)) return std::nullopt;
    try {
        nlohmann::json patched = nlohmann::json::parse(document.Dump());
        for (const nlohmann::json& operation : nlohmann::json::parse(operations.Dump())) {
            // The library asserts, rather than throws, when a path leads into a plain value.
            const nlohmann::json::json_pointer path(operation.at("path").get<std::string>());
            if (!patched.at(path.parent_pointer()).is_structured()) return std::nullopt;
            patched.patch_inplace(nlohmann::json::array({operation}));
        }
        return Json::TryParse(patched.dump());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace pitfold::server
