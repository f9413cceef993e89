#pragma once

namespace pitfold {

/// Whether the services can be reached, for a file that needs nothing more of the component that pings them.
/// `ConnectivityManager` is the one that answers; a file that listens for changes includes that.
class IConnectivityManager {
public:
    virtual ~IConnectivityManager() = default;

    /// `IsConnected` of the running manager; false while there is none.
    static bool IsOnline();

    /// The last known state, which is false until the first ping ends.
    virtual bool IsConnected() const = 0;
};

} // namespace pitfold
