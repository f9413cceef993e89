#pragma once

#include <memory>

namespace pitfold {

class INetworkInformation {
public:
    static std::shared_ptr<INetworkInformation> Default();

    virtual ~INetworkInformation() = default;
    /// Whether there is any network at all; the services may still be out of reach.
    virtual bool IsNetworkReachable() const = 0;
};

} // namespace pitfold
