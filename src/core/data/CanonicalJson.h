#pragma once

#include <iosfwd>
#include <string>
#include <utility>

#include "core/data/Json.h"

/// One spelling for each JSON value, so that the game and the services agree on a hash: compact ASCII, members sorted,
/// numbers in their shortest form, dates in UTC. A number that is not finite throws. Safe on any thread.
namespace pitfold::JTokenExtensions {

std::string GetCanonicalString(const Json& token);
void WriteCanonical(const Json& token, std::ostream& output);
/// SHA-256 of the canonical text, as 64 lower-case hex digits.
std::string GetCanonicalHash(const Json& token);
std::pair<std::string, std::string> GetCanonicalJsonAndHash(const Json& token);
bool CanonicallyEqual(const Json& a, const Json& b);

} // namespace pitfold::JTokenExtensions
