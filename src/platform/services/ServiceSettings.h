#pragma once

#include <string>

#include "core/data/Fields.h"

namespace pitfold {

/// Where the outside services are and the keys that they ask for, from content/config/services.json.
struct ServiceSettings {
    static ServiceSettings& Current();

    void Describe(Fields& fields);

    std::string ApplicationToken;
    std::string LiveOpsHost;
    std::string AnalyticsUrl;
    std::string MetricsUrl;
    std::string MetricsUser;
    std::string MetricsPassword;
    std::string LogsUrl;
    std::string LogsApiKey;
    std::string FaqUrl;
};

} // namespace pitfold
