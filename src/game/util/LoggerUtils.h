/*
 * Makes a missing text and an empty one distinguishable in a log line.
 */
#pragma once

#include <optional>
#include <string>

namespace pitfold::LoggerUtils {

inline std::string ToStatedNullOrEmpty(const std::optional<std::string>& target) {
    if (!target) return "null";
    return target->empty() ? "empty" : *target;
}

} // namespace pitfold::LoggerUtils
