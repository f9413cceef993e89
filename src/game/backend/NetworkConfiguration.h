#pragma once

#include <string>

#include "core/data/Fields.h"

namespace pitfold {

/// The addresses, ids and keys of the backends, from content/config/network.json.
class NetworkConfiguration {
public:
    static const NetworkConfiguration& Current();

    /// Ends with "/".
    const std::string& BackendBaseUrl() const { return _backendBaseUrl; }
    /// The base address with its path replaced.
    std::string BackendUrl(std::string_view path) const;
    void Describe(Fields& fields);

    std::string PlayfabTitle;
    std::string PlayfabDeveloperKey;
    std::string Md5Key;
    std::string PhotonChatAppId;
    bool IsProduction = true;

private:
    std::string _backendBaseUrl;
};

} // namespace pitfold
