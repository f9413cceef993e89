#pragma once

#include "platform/services/EventJournal.h"

namespace pitfold {

/// Stands in for a phone's analytics service: it keeps what it is given in memory and sends nothing.
class MobileAnalytics {
public:
    static void SetUserId(std::string userId) { UserId = std::move(userId); }
    static void SetUserProperty(std::string_view name, std::string value) {
        UserProperties.Set(name, std::move(value));
    }

    static inline std::string UserId;
    static inline Json UserProperties = Json::Object();
    static inline EventJournal Events;
};

} // namespace pitfold
