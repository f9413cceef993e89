#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// One report of a live event or pop-up: fill it in, then `Track` it. Empty texts are sent as null.
class BaseLiveOpsAnalytics {
public:
    virtual ~BaseLiveOpsAnalytics() = default;

    virtual std::string AnalyticEventName() const = 0;
    /// By default the player's.
    virtual int LevelsCompleted() const;
    virtual Json ToDictionary() const = 0;

    void Track() const;
    /// What `Track` sends: the record's own parameters, then the custom ones.
    Json Parameters() const;

    /// Sent after the record's own; one of the same name takes its place.
    Json CustomParameters = Json::Object();

    static Json TextOrNull(const std::string& text) { return text.empty() ? Json() : Json(text); }
};

} // namespace pitfold
