#pragma once

#include <string>
#include <string_view>

/// For names and descriptions that players type.
namespace pitfold::TextUtils {

/// Drops every character that the font cannot show, and all those beyond U+FFFF.
std::string RemoveEmoji(std::string_view input);
/// The same, and trimmed.
std::string CleanString(std::string_view input);

} // namespace pitfold::TextUtils
