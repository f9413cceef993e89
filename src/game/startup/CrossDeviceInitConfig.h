#pragma once

#include "core/async/Task.h"

namespace pitfold {

class Fields;

/// What start-up must know before any remote value has arrived: "pipeline-config.json", which is the remote value of
/// an earlier run. It stays the same for the whole process, restarts included.
struct CrossDeviceInitConfig {
    /// Only the first call reads the file. A file that is missing or unreadable gives the defaults.
    static Task<> InitConfig();
    static const CrossDeviceInitConfig& Current();
    /// Writes the remote value to the file, now and whenever it changes.
    static void StoreForNextStart();

    void Describe(Fields& fields);

    /// Log in through the auth providers, rather than with the identity's token.
    bool UseLoginFlow = false;
};

} // namespace pitfold
