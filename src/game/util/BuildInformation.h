#pragma once

#include "core/time/DateTime.h"

/// Where and when this program's build was configured.
namespace pitfold::BuildInformation {

inline constexpr std::string_view NotInGit = "not-in-git-repository";

std::string_view SourceBranch();
std::string_view SourceCommitHash();
DateTime BuildTime();

} // namespace pitfold::BuildInformation
