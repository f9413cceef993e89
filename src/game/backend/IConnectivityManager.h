#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// Whether the services can be reached, for a file that needs nothing more of the component that pings them.
/// `ConnectivityManager` is the one that answers; a file that starts or stops the pings includes that.
class IConnectivityManager {
public:
    using Callback = std::function<void(bool connected, const std::string& message)>;

    virtual ~IConnectivityManager() = default;

    /// The running manager, or null while there is none.
    static IConnectivityManager* Instance();
    /// `IsConnected` of the running manager; false while there is none.
    static bool IsOnline();

    /// The last known state, which is false until the first ping ends.
    virtual bool IsConnected() const = 0;
    /// Gives the last known state at once and asks for a fresh one, which goes to `callback` and the listeners.
    virtual bool PseudoinstantConnectivityTest(Callback callback = {}) = 0;
    virtual SubscriptionId AddConnectivityListener(Owner owner, Callback listener) = 0;
};

} // namespace pitfold
