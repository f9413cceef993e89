#pragma once

#include <string>

#include "core/data/Fields.h"

namespace pitfold {

/// Where the outside services are and the keys that they ask for, from content/config/network.json.
struct ServiceSettings {
    static const ServiceSettings& Current();

    void Describe(Fields& fields);

    std::string ApplicationToken;
    std::string LiveOpsHost;
    std::string AnalyticsUrl;
    std::string AnalyticsKey;
    std::string MetricsUrl;
    std::string MetricsUser;
    std::string MetricsPassword;
    std::string LogsUrl;
    std::string LogsKey;
    std::string FaqUrl;
};

} // namespace pitfold
