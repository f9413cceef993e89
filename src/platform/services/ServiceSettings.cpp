/*
 * Loads the services' addresses and keys from a JSON file in the share folder and hands out one
 * shared, read-only object.
 */
#include "platform/services/ServiceSettings.h"

#include "core/Environment.h"
#include "core/io/Files.h"

namespace pitfold {

const ServiceSettings& ServiceSettings::Current() {
    // Read at the first call, so later edits to the file need a restart. If reading throws, the
    // static stays unset and the next call tries again.
    static const auto settings = [] {
        const Files::Path file = Environment::ShareFolder() / "content/config/network.json";
        return FromJson<ServiceSettings>(Json::Parse(Files::Read(file), file.string()));
    }();
    return settings;
}

void ServiceSettings::Describe(Fields& fields) {
    fields("ApplicationToken", ApplicationToken);
    fields("LiveOpsHost", LiveOpsHost);
    fields("AnalyticsUrl", AnalyticsUrl);
    fields("AnalyticsKey", AnalyticsKey);
    fields("MetricsUrl", MetricsUrl);
    fields("MetricsUser", MetricsUser);
    fields("MetricsPassword", MetricsPassword);
    fields("LogsUrl", LogsUrl);
    fields("LogsKey", LogsKey);
    fields("FaqUrl", FaqUrl);
}

} // namespace pitfold
