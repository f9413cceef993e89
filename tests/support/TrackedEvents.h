#pragma once

#include <algorithm>

#include "sdk/analytics/AnalyticsEventTracker.h"

namespace pitfold {

/// Records the analytics events for as long as it exists.
class TrackedEvents : public Object {
public:
    TrackedEvents() {
        AnalyticsEventTracker::EventTracked.Subscribe(this, [this](const AnalyticsEvent& event) {
            _data[event.EventName()].push_back(event.GetData());
            _ids[event.EventName()].push_back(event.EventId);
            _names.push_back(event.EventName());
        });
    }

    /// The names of the events among `names` in the order that they went, all of them since it was made.
    std::vector<std::string> Order(const std::vector<std::string>& names) const {
        std::vector<std::string> order;
        for (const std::string& name : _names)
            if (std::ranges::find(names, name) != names.end()) order.push_back(name);
        return order;
    }

    /// The data of the events of that name since the last call for it.
    std::vector<Json> Take(const std::string& name) { return std::exchange(_data[name], {}); }
    /// The ids under which the events of that name went, all of them since it was made.
    const std::vector<EventId>& Ids(const std::string& name) { return _ids[name]; }
    /// Those ids with each one once: a record sent again after a kill goes under its id, which the collector counts
    /// once.
    std::vector<EventId> DistinctIds(const std::string& name) {
        std::vector<EventId> ids;
        for (const EventId& id : _ids[name])
            if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
        return ids;
    }

private:
    std::map<std::string, std::vector<Json>> _data;
    std::map<std::string, std::vector<EventId>> _ids;
    std::vector<std::string> _names;
};

} // namespace pitfold
