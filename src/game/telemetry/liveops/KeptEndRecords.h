#pragma once

#include <typeinfo>

#include "core/async/Task.h"
#include "core/data/Fields.h"
#include "core/data/Json.h"
#include "game/save/ISaveGame.h"
#include "sdk/analytics/AnalyticsEvent.h"

namespace pitfold {

/// One end record that a saved state keeps under its id until the collector confirms it.
struct KeptEndRecord {
    EventId Id;
    std::string Record;

    void Describe(Fields& fields);
};

/// An event's end record that the event keeps in its own saved state, under an id of its own, from the write that
/// holds its end until the collector confirms it. It is sent only once that write stands, and again at each start
/// until it is confirmed, always under the same id, so that the collector counts it once: a kill can neither send it
/// for an end that the disk does not hold nor lose it once the disk holds the end.
class KeptEndRecords {
public:
    enum class Sending {
        /// On its way now.
        Sent,
        /// This process sent it already, and it is on its way.
        OnItsWay,
        /// The collector has it: the event may forget it.
        Delivered,
        /// The text kept cannot be read as a record: the event forgets it.
        Unreadable,
    };

    /// Sends the record kept under `id` as the event's end, unless this process has sent it already. The game's flow
    /// starts again within the process now and then, with a new logic each time: a record that an earlier one sent is
    /// on its way, and one confirmed after that logic went is sent no more.
    static Sending Send(const EventId& id, const std::string& record);

    /// Writes every dirty state now; true once that write holds the state of `type` as it stands at the call. A write
    /// that failed leaves the end off the disk: a start after a crash works it out again, and one after a later save
    /// that succeeded sends the kept record.
    static Task<bool> WriteNowAsync(std::shared_ptr<ISaveGame> save, const std::type_info& type, std::string reason);

    /// Adds the record of these parameters to `kept`, under an id of its own.
    static void Keep(std::vector<KeptEndRecord>& kept, const Json& parameters);
    /// Sends each of `kept` that this process has not sent, and forgets those that the collector has and those that
    /// cannot be read; true if it forgot one.
    static bool SendEach(std::vector<KeptEndRecord>& kept);
    /// Forgets the record of `id`; true if `kept` held it.
    static bool Forget(std::vector<KeptEndRecord>& kept, const EventId& id);
    /// Calls `delivered` with the id of each record that the collector confirms from now on, for as long as the
    /// process lives.
    static void OnEachDelivered(std::function<void(const EventId&)> delivered);
};

/// The end records that the saved state `T` keeps in its member `EndRecords`, for an event whose mark of its end is in
/// the same state: each is kept with the mark, written with it at once, sent once that write stands, and sent again at
/// each start until the collector has it.
template <class T>
class EndRecordsKeptIn {
public:
    /// Keeps the records with what is dirty of `T` now, and sends them once written. `then` runs after that, or as
    /// soon as the write ends without taking, such as the next instance's start record, which follows the end's. False,
    /// and nothing kept or run, when the state is not loaded.
    static bool KeepAndSend(const std::shared_ptr<ISaveGame>& save, const std::vector<Json>& records,
                            std::string reason, std::function<void()> then = {}) {
        const std::shared_ptr<T> state = save ? save->Get<T>() : nullptr;
        if (!state) return false;
        if (records.empty() && !then) return true;
        Watch(save);
        for (const Json& parameters : records)
            KeptEndRecords::Keep(state->EndRecords, parameters);
        if (!records.empty()) save->SetDirty<T>();
        SendOnceWrittenAsync(save, std::move(reason), std::move(then));
        return true;
    }

    /// Sends what the state keeps and the collector has not confirmed: at start, and once an end's write stands.
    static void SendKept(const std::shared_ptr<ISaveGame>& save) {
        const std::shared_ptr<T> state = save ? save->Get<T>() : nullptr;
        if (!state || state->EndRecords.empty()) return;
        Watch(save);
        if (KeptEndRecords::SendEach(state->EndRecords)) save->SetDirty<T>();
    }

private:
    static Task<> SendOnceWrittenAsync(std::shared_ptr<ISaveGame> save, std::string reason,
                                       std::function<void()> then) {
        // However the write ends, what waits for the records goes after them.
        const std::shared_ptr<void> after(nullptr, [then = std::move(then)](void*) {
            if (then) then();
        });
        if (co_await KeptEndRecords::WriteNowAsync(save, typeid(T), std::move(reason))) SendKept(save);
    }

    /// Forgets each record as the collector confirms it, in the save that the game has open then.
    static void Watch(const std::shared_ptr<ISaveGame>& save) {
        static std::weak_ptr<ISaveGame> watched;
        static const bool watching = [] {
            KeptEndRecords::OnEachDelivered([](const EventId& id) {
                const std::shared_ptr<ISaveGame> open = watched.lock();
                const std::shared_ptr<T> state = open ? open->Get<T>() : nullptr;
                if (state && KeptEndRecords::Forget(state->EndRecords, id)) open->SetDirty<T>();
            });
            return true;
        }();
        (void)watching;
        watched = save;
    }
};

} // namespace pitfold
