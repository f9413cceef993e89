#include "sdk/support/FirebaseBridge.h"

#include "platform/services/CrashReporter.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {

Task<bool> FirebaseBridge::TryInitializeAsync() {
    // Both services live in this process, so there is nothing to wait for and nothing that can fail.
    CrashReporter::SetCustomKey("version", ApplicationInfo::ApplicationVersion());
    return Task<bool>::Completed(true);
}

} // namespace pitfold
