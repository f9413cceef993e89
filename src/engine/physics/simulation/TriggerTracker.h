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
    struct Notice {
        Ref<ITriggerListener> listener;
        Ref<Collider> own;
        Ref<Collider> other;
    };

    static const Overlap* Find(const std::vector<Overlap>& overlaps, uint64_t serial);
    static std::vector<Overlap> OverlapsOf(const Trigger& trigger, Simulation& simulation);
    static void Post(std::vector<Notice>& notices, Part& trigger, const Overlap& overlap);
    static void Deliver(std::vector<Notice>& notices, void (ITriggerListener::*callback)(Ref<Collider>));

    std::map<uint64_t, Trigger> _triggers;
    std::vector<Notice> _exits;
    std::vector<Notice> _enters;
    std::vector<Notice> _stays;
};

} // namespace pitfold::physics
