#pragma once

#include <map>
#include <string>
#include <vector>

/// What a crash report would say about the run: who played, some keys and the last breadcrumbs. It stays in memory,
/// where a debugger or a core dump finds it. Safe on any thread.
namespace pitfold::CrashReporter {

void SetUserId(std::string userId);
void SetCustomKey(std::string key, std::string value);
void AddBreadcrumb(std::string text);

struct Context {
    std::string UserId;
    std::map<std::string, std::string> CustomKeys;
    std::vector<std::string> Breadcrumbs;
};
Context Current();

} // namespace pitfold::CrashReporter
