#pragma once

#include <memory>

#include "core/data/Json.h"

namespace pitfold {

/// Where start-up and backend code sends its events.
class IAnalyticsService {
public:
    /// A `NimbraAnalyticsService`.
    static std::shared_ptr<IAnalyticsService> Default();

    virtual ~IAnalyticsService() = default;
    virtual void TrackCustomEvent(const std::string& eventName, Json parameters) = 0;
};

class NimbraAnalyticsService final : public IAnalyticsService {
public:
    void TrackCustomEvent(const std::string& eventName, Json parameters) override;
};

} // namespace pitfold
