#pragma once

#include "core/async/Task.h"
#include "core/data/Json.h"

namespace pitfold {

/// Merges attribute changes, and sends them to the A/B service at most once a minute.
class RequestBatcher : public Object {
public:
    void BatchSetAttributes(const Json& attributes);

private:
    Task<> SendRequest();

    Json _pendingAttributes;
    bool _isScheduled = false;
    /// In real time, which a change of the device's clock does not move.
    std::optional<double> _lastRequestTime;
};

/// What the services segment players by. Safe on any thread.
class UserAttributes {
public:
    /// `attributes` is a JSON object.
    static void SetAttributes(Json attributes);
    static void SetAttribute(std::string key, Json value);
};

} // namespace pitfold
