#pragma once

#include <memory>
#include <vector>

namespace pitfold {

class IAnalyticsSink;
class IAttributionSink;
class ICustomerSupport;

/// The outside services that the SDK hands its work to. Main thread only.
class TarvoBridgeServices {
public:
    /// Analytics and attribution services get their events through the sampling that the SDK's settings ask for.
    static void Register(std::shared_ptr<IAnalyticsSink> service);
    static void Register(std::shared_ptr<IAttributionSink> service);
    static void Register(std::shared_ptr<ICustomerSupport> service);

    static std::vector<std::shared_ptr<IAnalyticsSink>> AnalyticsServices();
    static std::vector<std::shared_ptr<IAttributionSink>> AttributionServices();
    /// Null when there is none.
    static std::shared_ptr<ICustomerSupport> GetCustomerSupport();
};

} // namespace pitfold
