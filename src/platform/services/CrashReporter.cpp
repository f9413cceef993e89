/*
 * Gathers details of the run in one shared context, which is read and written only under the
 * mutex.
 */
#include "platform/services/CrashReporter.h"

namespace pitfold::CrashReporter {
namespace {

constexpr size_t MaxBreadcrumbs = 100;

std::mutex mutex;
Context context;

} // namespace

void SetUserId(std::string userId) {
    const std::lock_guard lock(mutex);
    context.UserId = std::move(userId);
}

void SetCustomKey(std::string key, std::string value) {
    const std::lock_guard lock(mutex);
    context.CustomKeys[std::move(key)] = std::move(value);
}

void AddBreadcrumb(std::string text) {
    const std::lock_guard lock(mutex);
    // The 101st text pushes out the oldest.
    if (context.Breadcrumbs.size() == MaxBreadcrumbs) context.Breadcrumbs.erase(context.Breadcrumbs.begin());
    context.Breadcrumbs.push_back(std::move(text));
}

// The copy is made under the lock, so callers can read it without holding one.
Context Current() {
    const std::lock_guard lock(mutex);
    return context;
}

} // namespace pitfold::CrashReporter
