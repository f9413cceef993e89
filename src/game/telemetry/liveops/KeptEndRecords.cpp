#include "game/telemetry/liveops/KeptEndRecords.h"

#include <set>

#include "game/save/ISaveGame.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/AnalyticsEventTracker.h"

namespace pitfold {
namespace {

/// The kept records that this process has sent, and those of them that the collector has confirmed.
struct SentByThisProcess : Object {
    SentByThisProcess() {
        AnalyticsEventTracker::EventDelivered.Subscribe(this, [this](const EventId& id) {
            if (Sent.contains(id)) Delivered.insert(id);
        });
    }
    std::set<EventId> Sent, Delivered;
};

SentByThisProcess& ThisProcess() {
    // Never destroyed: it outlives every logic, and the end of the process takes nothing of it to the disk.
    static SentByThisProcess* const records = new SentByThisProcess();
    return *records;
}

} // namespace

KeptEndRecords::Sending KeptEndRecords::Send(const EventId& id, const std::string& record) {
    SentByThisProcess& process = ThisProcess();
    if (process.Delivered.contains(id)) return Sending::Delivered;
    if (process.Sent.contains(id)) return Sending::OnItsWay;
    const std::optional<Json> parameters = Json::TryParse(record);
    if (!parameters || !parameters->IsObject()) return Sending::Unreadable;
    process.Sent.insert(id);
    Analytics::CustomEventAs(id, EventEndAnalyticsData().AnalyticEventName(), *parameters);
    return Sending::Sent;
}

Task<bool> KeptEndRecords::WriteNowAsync(std::shared_ptr<ISaveGame> save, const std::type_info& type,
                                         std::string reason) {
    if (!save) co_return false;
    const std::uint64_t change = save->LastChange(type);
    co_await save->SaveDirtyStatesNowAsync(std::move(reason));
    co_return save->HasWritten(type, change);
}

} // namespace pitfold
