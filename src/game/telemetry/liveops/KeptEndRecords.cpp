#include "game/telemetry/liveops/KeptEndRecords.h"

#include <algorithm>
#include <set>

#include "core/Log.h"
#include "core/text/Guid.h"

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
            if (!Sent.contains(id)) return;
            Delivered.insert(id);
            for (const auto& delivered : Watchers)
                delivered(id);
        });
    }
    /// Kept by this process, and held back until a write of their state has taken.
    std::set<EventId> Sent, Delivered, Unwritten;
    /// Records whose own write failed, with the write that lets them go.
    struct AwaitedWrite {
        std::weak_ptr<ISaveGame> Save;
        const std::type_info* Type;
        std::uint64_t Change;
        std::vector<EventId> Kept;
    };
    std::vector<AwaitedWrite> Awaited;
    std::vector<std::function<void(const EventId&)>> Watchers;
};

SentByThisProcess& ThisProcess() {
    // Never destroyed: it outlives every logic, and the end of the process takes nothing of it to the disk.
    static SentByThisProcess* const records = new SentByThisProcess();
    return *records;
}

} // namespace

void KeptEndRecord::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Record", Record);
    fields("Name", Name);
}

KeptEndRecords::Sending KeptEndRecords::Send(const EventId& id, const std::string& record, const std::string& name) {
    SentByThisProcess& process = ThisProcess();
    if (process.Delivered.contains(id)) return Sending::Delivered;
    if (process.Sent.contains(id)) return Sending::OnItsWay;
    const std::optional<Json> parameters = Json::TryParse(record);
    if (!parameters || !parameters->IsObject()) return Sending::Unreadable;
    process.Sent.insert(id);
    Analytics::CustomEventAs(id, name.empty() ? EventEndAnalyticsData().AnalyticEventName() : name, *parameters);
    return Sending::Sent;
}

Task<bool> KeptEndRecords::WriteNowAsync(std::shared_ptr<ISaveGame> save, const std::type_info& type,
                                         std::string reason) {
    if (!save) co_return false;
    const std::uint64_t change = save->LastChange(type);
    co_await save->SaveDirtyStatesNowAsync(std::move(reason));
    co_return save->HasWritten(type, change);
}

void KeptEndRecords::Keep(std::vector<KeptEndRecord>& kept, const Json& parameters, const std::string& name) {
    kept.push_back({.Id = Guid::NewGuid().ToString(), .Record = parameters.Dump(), .Name = name});
    ThisProcess().Unwritten.insert(kept.back().Id);
}

std::string KeptEndRecords::StartName() {
    return EventStartAnalyticsData().AnalyticEventName();
}

void KeptEndRecords::Written(const std::vector<EventId>& kept) {
    for (const EventId& id : kept)
        ThisProcess().Unwritten.erase(id);
}

void KeptEndRecords::LetGoOnceWritten(const std::shared_ptr<ISaveGame>& save, const std::type_info& type,
                                      std::uint64_t change, std::vector<EventId> kept) {
    // Each write asked for holds every record that the state keeps then, those of an earlier failed write among them
    // but for those that it no longer keeps: they wait for this one, so that writes failing for a long while leave one
    // wait for each state.
    std::erase_if(ThisProcess().Awaited, [&](const SentByThisProcess::AwaitedWrite& earlier) {
        return earlier.Save.lock() == save && *earlier.Type == type;
    });
    ThisProcess().Awaited.push_back({.Save = save, .Type = &type, .Change = change, .Kept = std::move(kept)});
}

bool KeptEndRecords::LetGoWhatLaterWritesHold(const std::shared_ptr<ISaveGame>& save, const std::type_info& type) {
    SentByThisProcess& process = ThisProcess();
    bool letGo = false;
    // The writes of a save closed since can hold nothing more.
    std::erase_if(process.Awaited, [&](const SentByThisProcess::AwaitedWrite& awaited) {
        const std::shared_ptr<ISaveGame> awaitedSave = awaited.Save.lock();
        if (!awaitedSave) return true;
        if (awaitedSave != save || *awaited.Type != type || !save->HasWritten(type, awaited.Change)) return false;
        for (const EventId& id : awaited.Kept)
            letGo = process.Unwritten.erase(id) > 0 || letGo;
        return true;
    });
    return letGo;
}

bool KeptEndRecords::AnyUnwritten(const std::vector<KeptEndRecord>& kept) {
    const std::set<EventId>& unwritten = ThisProcess().Unwritten;
    return std::ranges::any_of(kept, [&unwritten](const KeptEndRecord& record) { return unwritten.contains(record.Id); });
}

bool KeptEndRecords::SendEach(std::vector<KeptEndRecord>& kept) {
    const size_t before = kept.size();
    const std::set<EventId>& unwritten = ThisProcess().Unwritten;
    std::erase_if(kept, [&unwritten](const KeptEndRecord& record) {
        if (unwritten.contains(record.Id)) return false;
        switch (Send(record.Id, record.Record, record.Name)) {
        case Sending::Delivered: return true;
        case Sending::Unreadable:
            Log::Info("An end record kept under {} cannot be read, and is dropped", record.Id);
            return true;
        case Sending::Sent:
        case Sending::OnItsWay: return false;
        }
        return false;
    });
    return kept.size() != before;
}

void KeptEndRecords::KeepTheLatest(std::vector<KeptEndRecord>& kept, const std::string& name, size_t most) {
    if (name.empty() || name == StartName() || name == EventEndAnalyticsData().AnalyticEventName()) return;
    size_t count = size_t(std::ranges::count(kept, name, &KeptEndRecord::Name));
    std::erase_if(kept, [&](const KeptEndRecord& record) {
        if (count <= most || record.Name != name) return false;
        --count;
        return true;
    });
}

bool KeptEndRecords::Forget(std::vector<KeptEndRecord>& kept, const EventId& id) {
    return std::erase_if(kept, [&id](const KeptEndRecord& record) { return record.Id == id; }) > 0;
}

void KeptEndRecords::OnEachDelivered(std::function<void(const EventId&)> delivered) {
    ThisProcess().Watchers.push_back(std::move(delivered));
}

} // namespace pitfold
