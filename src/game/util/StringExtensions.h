#pragma once

#include "core/math/Math.h"

namespace pitfold::StringExtensions {

/// "1_3" gives 1 and 3. One bad piece empties the whole list, and is logged.
std::vector<int> GetIntArrayFromUnderscoreSeparatedValues(std::string_view str);

/// These build keys, so they know the case of ASCII letters only. A run of capitals is not split.
std::string ToSnakeCase(std::string_view str, bool upperCase = false);
std::string ToPascalCase(std::string_view message);
std::string ToCamelCase(std::string_view message);

/// An absolute "http" or "https" address.
bool IsValidUrl(std::string_view url);

} // namespace pitfold::StringExtensions
