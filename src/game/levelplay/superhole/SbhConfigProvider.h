#pragma once

#include <optional>

#include "game/levelplay/superhole/SuperBlackHoleConfigObject.h"

namespace pitfold {

namespace SbhConfigProvider {

/// Parses the remote text anew. Nothing when it is empty; all zeros when it is malformed. Both are logged.
std::optional<SuperBlackHoleConfigObject> GetConfigObject();

/// The super hole's reading of that text.
namespace ConfigProcessor {
std::optional<SuperBlackHoleConfigObject> GetConfig(std::string_view data);
bool IsValid(std::string_view data);
SuperBlackHoleConfigObject DeserializeConfig(std::string_view data);
} // namespace ConfigProcessor

} // namespace SbhConfigProvider

} // namespace pitfold
