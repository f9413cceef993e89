/*
 * Gathers attribute changes into one batch and sends it after a wait. SetAttributes moves to the
 * main thread, so the shared batcher needs no lock, records the change in the analytics history
 * and passes it on; the first change of a batch starts SendRequest.
 */
#include "sdk/analytics/UserAttributes.h"

#include "core/async/Wait.h"
#include "core/async/Workers.h"
#include "core/time/Time.h"
#include "sdk/analytics/AnalyticsHistory.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

constexpr double RequestCooldown = 60;
constexpr double BufferBeforeAnyRequest = 0.02;

} // namespace

void RequestBatcher::BatchSetAttributes(const Json& attributes) {
    for (const auto& [name, value] : attributes.Members())
        _pendingAttributes.Set(name, value);
    if (!std::exchange(_isScheduled, true)) SendRequest();
}

Task<> RequestBatcher::SendRequest() {
    // With the last request at 100 and the time now 130, 30 seconds are left. At 200 this gives
    // -40, and the short buffer applies instead.
    const double cooldownLeft = _lastRequestTime ? *_lastRequestTime + RequestCooldown - Time::Real() : 0;
    co_await WaitRealSeconds(std::max(cooldownLeft, BufferBeforeAnyRequest));
    // Cleared before the send, so that attributes set during the request start a new batch.
    _isScheduled = false;
    _lastRequestTime = Time::Real();
    co_await Config::SendUserAttributes(std::exchange(_pendingAttributes, {}));
}

void UserAttributes::SetAttributes(Json attributes) {
    if (!IsMainThread()) return PostToMain([attributes] { SetAttributes(attributes); });
    static RequestBatcher& batcher = *new RequestBatcher;
    AnalyticsHistory::Instance().SetUserProperties(attributes);
    batcher.BatchSetAttributes(attributes);
}

void UserAttributes::SetAttribute(std::string key, Json value) {
    SetAttributes(Json::Object({{std::move(key), std::move(value)}}));
}

} // namespace pitfold
