#pragma once

#include <string>

#include "core/data/Json.h"

/// The "tgtoken" of a cloud-function call, which the game computes and the services check.
namespace pitfold::RequestSignature {

/// The value's part of the signed text: scalars as they are, containers flattened without separators.
std::string ArgToString(const Json& token);
/// Over the values of `arguments` in order, without their names, followed by `key`.
std::string Compute(const Json& arguments, std::string_view key);

} // namespace pitfold::RequestSignature
