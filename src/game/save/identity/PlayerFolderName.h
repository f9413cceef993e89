#pragma once

#include <string>
#include <string_view>

namespace pitfold {

/// The name of the folders that hold a player's files. The id comes from the server, so separators and characters
/// that no path may hold are dropped; throws `std::invalid_argument` if "." or ".." is what remains.
std::string PlayerFolderName(std::string_view playerId);

} // namespace pitfold
