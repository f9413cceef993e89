/*
 * Tells whether there is a network by asking `HttpTransport` anew on each call; `Default` hands
 * every caller the same object, which keeps no state.
 */
#include "sdk/foundation/INetworkInformation.h"

#include "platform/http/HttpTransport.h"

namespace pitfold {
namespace {

class DeviceNetworkInformation : public INetworkInformation {
public:
    bool IsNetworkReachable() const override { return HttpTransport::IsNetworkReachable(); }
};

} // namespace

std::shared_ptr<INetworkInformation> INetworkInformation::Default() {
    static const auto information = std::make_shared<DeviceNetworkInformation>();
    return information;
}

} // namespace pitfold
