#pragma once

#include "core/async/AsyncLock.h"
#include "sdk/remote/CohortexResponseData.h"

namespace pitfold {

/// The last answer of the A/B service, on disk. Failures are logged, and a cache that cannot be read counts as absent.
class CohortexResponseCache : public Object {
public:
    /// Below `TargetDirectory::Persistent`.
    static constexpr const char* CacheFilePath = "cohortex/remote-config-cache.json";

    Task<std::optional<CohortexResponseData>> Load();
    Task<> Save(CohortexResponseData data);

private:
    AsyncLock _fileLock;
};

} // namespace pitfold
