#pragma once

#include "engine/physics/simulation/Part.h"

namespace pitfold::physics {

/// Remembers what lies in each trigger, and tells the listeners when that changes.
class TriggerTracker {
public:
    void Add(Part& trigger) { _triggers[trigger.Serial].part = &trigger; }
    void Remove(const Part& trigger) { _triggers.erase(trigger.Serial); }

    /// Compares the overlaps with those of the step before. Nobody is called yet.
    void Detect(Simulation& simulation);
    void Notify();

private:
    struct Overlap {
        uint64_t serial;
        Ref<Collider> collider;
        /// Each is the sum over both actors.
        uint32_t changes;
        uint32_t timesTurnedDynamic;
    };
    struct Trigger {
        Part* part = nullptr;
        /// By serial.
        std::vector<Overlap> overlaps;
    };
    /// A trigger where it is in this step.
    struct Probe {
        const Part* part;
        btTransform frame;
    };
    struct Candidate {
        Part* part;
        uint64_t serial;
        uint32_t changes;
        uint32_t timesTurnedDynamic;
        uint32_t probe;
        /// Neither it nor the trigger has changed since they were last found to overlap.
        bool known;
    };
    template <class Listener>
    struct Notice {
        Ref<Listener> listener;
        Ref<Collider> own;
        Ref<Collider> other;
    };

    /// Moves `at` up to `serial` in `overlaps`, which is by serial, and returns what is there if it has that serial.
    static const Overlap* Seek(const std::vector<Overlap>& overlaps, size_t& at, uint64_t serial);
    void Gather(const Trigger& trigger, Simulation& simulation);
    void SortBySerial(std::span<Candidate> candidates);
    void Test();
    void Compare(Trigger& trigger, size_t first, size_t end);
    template <class Listener>
    static void Post(std::vector<Notice<Listener>>& notices, const std::vector<Ref<Listener>>& (Part::*listeners)(),
                     Part& trigger, Part& other);
    template <class Listener>
    static void Deliver(std::vector<Notice<Listener>>& notices, void (Listener::*callback)(Ref<Collider>));

    std::map<uint64_t, Trigger> _triggers;
    /// Kept from step to step for their room.
    std::vector<Probe> _probes;
    std::vector<Candidate> _candidates;
    std::vector<Candidate> _sorted;
    std::vector<char> _overlapping;
    std::vector<Overlap> _overlaps;
    std::vector<Notice<ITriggerListener>> _exits;
    std::vector<Notice<ITriggerListener>> _enters;
    std::vector<Notice<ITriggerStayListener>> _stays;
};

} // namespace pitfold::physics
