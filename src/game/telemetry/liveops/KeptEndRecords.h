#pragma once

#include <typeinfo>

#include "core/async/Task.h"
#include "core/data/Fields.h"
#include "core/data/Json.h"
#include "game/save/ISaveGame.h"
#include "sdk/analytics/AnalyticsEvent.h"

namespace pitfold {

/// One end record, or start record, that a saved state keeps under its id until the collector confirms it.
struct KeptEndRecord {
    EventId Id;
    std::string Record;
    /// The record's name where it is not the end's, as for a start; an older file's records are all ends.
    std::string Name;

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
    static Sending Send(const EventId& id, const std::string& record, const std::string& name = {});

    /// Writes every dirty state now; true once that write holds the state of `type` as it stands at the call. A write
    /// that failed leaves the end off the disk: a start after a crash works it out again, and a later save that
    /// succeeds holds the kept record, which then goes.
    static Task<bool> WriteNowAsync(std::shared_ptr<ISaveGame> save, const std::type_info& type, std::string reason);

    /// Adds the record of these parameters to `kept`, under an id of its own and named `name`, or as an end's. It is
    /// held back until `Written` lets it go.
    static void Keep(std::vector<KeptEndRecord>& kept, const Json& parameters, const std::string& name = {});
    /// The name under which a start record is kept.
    static std::string StartName();
    /// Lets each of `kept` go: a write of the state that holds them has taken.
    static void Written(const std::vector<EventId>& kept);
    /// Holds each of `kept` back until a write of the state of `type` in `save`, as it stood at `change` or later,
    /// has taken: the write asked for them failed, and a later one, whatever asks for it, holds them as well.
    static void LetGoOnceWritten(const std::shared_ptr<ISaveGame>& save, const std::type_info& type,
                                 std::uint64_t change, std::vector<EventId> kept);
    /// Lets go the records of the state of `type` in `save` that `LetGoOnceWritten` held and a later write holds now;
    /// true if it let one go, which is then to be sent before anything recorded after it.
    static bool LetGoWhatLaterWritesHold(const std::shared_ptr<ISaveGame>& save, const std::type_info& type);
    /// Whether one of `kept` is held back until a write of its state.
    static bool AnyUnwritten(const std::vector<KeptEndRecord>& kept);
    /// Sends each of `kept` that this process has not sent, but for those held back until their write, and forgets
    /// those that the collector has and those that cannot be read; true if it forgot one.
    static bool SendEach(std::vector<KeptEndRecord>& kept);
    /// The most records of one kind, other than starts and ends, that a state keeps: while writes fail, the progress
    /// of every level played piles up behind a start.
    static constexpr size_t MaxOfOneKind = 50;
    /// Forgets the oldest records named `name` in `kept` until no more than `most` are left; starts and ends stay.
    static void KeepTheLatest(std::vector<KeptEndRecord>& kept, const std::string& name, size_t most);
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
    /// Keeps the records with what is dirty of `T` now, and sends them once written. False, and nothing kept, when the
    /// state is not loaded.
    static bool KeepAndSend(const std::shared_ptr<ISaveGame>& save, const std::vector<Json>& records,
                            std::string reason) {
        return KeepAndSendNamed(save, records, {}, std::move(reason));
    }

    /// As `KeepAndSend`, for an instance's start record: one kept after an end's goes after it. `afterwards` runs once
    /// the write is over, told whether it stood and the record is on its way: what the instance records next can wait
    /// for it there, so that it never comes ahead of the start.
    static bool KeepStartAndSend(const std::shared_ptr<ISaveGame>& save, const Json& record, std::string reason,
                                 std::function<void(bool written)> afterwards = {}) {
        return KeepAndSendNamed(save, {record}, KeptEndRecords::StartName(), std::move(reason), std::move(afterwards));
    }

    /// As `KeepAndSend`, for a record of the kind `name` that must not come ahead of one kept before it and still held
    /// back, as the progress made while an instance's start waits for its write: it goes after that one, once a write
    /// holds them both.
    static bool KeepAndSendAfterTheHeld(const std::shared_ptr<ISaveGame>& save, const Json& record,
                                        const std::string& name, std::string reason) {
        if (const std::shared_ptr<T> state = save ? save->Get<T>() : nullptr)
            KeptEndRecords::KeepTheLatest(state->EndRecords, name, KeptEndRecords::MaxOfOneKind - 1);
        return KeepAndSendNamed(save, {record}, name, std::move(reason));
    }

    /// As `KeepAndSendAfterTheHeld`, where the state keeps a record that no write of this process has held yet; false,
    /// and nothing kept, where it keeps none, and the caller sends the record now.
    static bool KeepBehindTheHeld(const std::shared_ptr<ISaveGame>& save, const Json& record, const std::string& name,
                                  std::string reason) {
        return HoldsOneBack(save) && KeepAndSendAfterTheHeld(save, record, name, std::move(reason));
    }

    /// Whether the state keeps a record that no write of this process has held yet. Those that a later write holds,
    /// where their own failed, go first, so that what the caller sends for want of one held comes after them.
    static bool HoldsOneBack(const std::shared_ptr<ISaveGame>& save) {
        const std::shared_ptr<T> state = save ? save->Get<T>() : nullptr;
        if (!state) return false;
        if (KeptEndRecords::LetGoWhatLaterWritesHold(save, typeid(T))) SendKept(save);
        return KeptEndRecords::AnyUnwritten(state->EndRecords);
    }

    /// Sends what the state keeps and the collector has not confirmed: at start, once an end's write stands, and once
    /// a later write holds one whose own write failed.
    static void SendKept(const std::shared_ptr<ISaveGame>& save) {
        const std::shared_ptr<T> state = save ? save->Get<T>() : nullptr;
        if (!state || state->EndRecords.empty()) return;
        KeptEndRecords::LetGoWhatLaterWritesHold(save, typeid(T));
        Watch(save);
        if (KeptEndRecords::SendEach(state->EndRecords)) save->SetDirty<T>();
    }

    /// As `SendKept`, and where the state keeps a record that no write has held yet, as one kept where no write could be
    /// asked for, writes it now and sends that record once the write stands.
    static void WriteAndSendKept(const std::shared_ptr<ISaveGame>& save, std::string reason) {
        const std::shared_ptr<T> state = save ? save->Get<T>() : nullptr;
        if (!state || state->EndRecords.empty()) return;
        SendKept(save);
        if (!KeptEndRecords::AnyUnwritten(state->EndRecords)) return;
        save->SetDirty<T>();
        std::vector<EventId> held;
        for (const KeptEndRecord& record : state->EndRecords)
            held.push_back(record.Id);
        SendOnceWrittenAsync(save, std::move(held), std::move(reason), {});
    }

private:
    static bool KeepAndSendNamed(const std::shared_ptr<ISaveGame>& save, const std::vector<Json>& records,
                                 const std::string& name, std::string reason,
                                 std::function<void(bool written)> afterwards = {}) {
        const std::shared_ptr<T> state = save ? save->Get<T>() : nullptr;
        if (!state) return false;
        if (records.empty()) return true;
        Watch(save);
        for (const Json& parameters : records)
            KeptEndRecords::Keep(state->EndRecords, parameters, name);
        save->SetDirty<T>();
        // What the write holds: each record kept so far. One kept after it waits for a write of its own, which may
        // end later, as another end's may: sent before it, a kill would leave a record for what the disk does not hold.
        std::vector<EventId> held;
        for (const KeptEndRecord& record : state->EndRecords)
            held.push_back(record.Id);
        SendOnceWrittenAsync(save, std::move(held), std::move(reason), std::move(afterwards));
        return true;
    }

    static Task<> SendOnceWrittenAsync(std::shared_ptr<ISaveGame> save, std::vector<EventId> held, std::string reason,
                                       std::function<void(bool written)> afterwards) {
        const std::uint64_t change = save ? save->LastChange(typeid(T)) : 0;
        const bool written = co_await KeptEndRecords::WriteNowAsync(save, typeid(T), std::move(reason));
        if (written) {
            KeptEndRecords::Written(held);
            SendKept(save);
        } else if (save) {
            KeptEndRecords::LetGoOnceWritten(save, typeid(T), change, std::move(held));
        }
        if (afterwards) afterwards(written);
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
