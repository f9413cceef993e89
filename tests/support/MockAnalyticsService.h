/*
 * Keeps each event's parameters in memory, under its name and in the order tracked.
 */
#pragma once

#include <map>

#include "game/telemetry/IAnalyticsService.h"

namespace pitfold {

/// Keeps the events, and sends nothing.
class MockAnalyticsService final : public IAnalyticsService {
public:
    void TrackCustomEvent(const std::string& eventName, Json parameters) override {
        // Null parameters are kept as an empty record.
        _events[eventName].push_back(parameters.IsNull() ? Json::Object() : std::move(parameters));
    }

    std::vector<Json> GetTrackedEvents(const std::string& eventName) const {
        const auto found = _events.find(eventName);
        // A name never tracked gives an empty list and adds no entry.
        return found == _events.end() ? std::vector<Json>() : found->second;
    }

private:
    std::map<std::string, std::vector<Json>> _events;
};

} // namespace pitfold
