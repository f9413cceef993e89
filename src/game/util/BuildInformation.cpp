/*
 * Passes on the values of `BuildStamp`, with `NotInGit` in place of an empty branch or commit, so
 * callers need no check for empty text.
 */
#include "game/util/BuildInformation.h"

#include "BuildStamp.h"

namespace pitfold::BuildInformation {

std::string_view SourceBranch() {
    return BuildStamp::Branch.empty() ? NotInGit : BuildStamp::Branch;
}

std::string_view SourceCommitHash() {
    return BuildStamp::Commit.empty() ? NotInGit : BuildStamp::Commit;
}

DateTime BuildTime() {
    return DateTime::FromUnixSeconds(BuildStamp::UnixSeconds);
}

} // namespace pitfold::BuildInformation
