#include "engine/physics/simulation/TriggerTracker.h"

#include "core/async/Workers.h"
#include "engine/physics/simulation/Simulation.h"

namespace pitfold::physics {
namespace {

/// Below this many exact tests, the threads would cost more than they save.
constexpr ptrdiff_t FewestTestsForWorkers = 128;
constexpr size_t CandidatesPerSlice = 32;

} // namespace

/// The candidates of every trigger are gathered first, so that all the exact tests share one trip to the threads.
void TriggerTracker::Detect(Simulation& simulation) {
    _probes.clear();
    _candidates.clear();
    std::vector<size_t> firsts;
    firsts.reserve(_triggers.size() + 1);
    for (const auto& [serial, trigger] : _triggers) {
        firsts.push_back(_candidates.size());
        Gather(trigger, simulation);
    }
    firsts.push_back(_candidates.size());
    Test();

    size_t index = 0;
    for (auto& [serial, trigger] : _triggers) {
        Compare(trigger, firsts[index], firsts[index + 1]);
        ++index;
    }
}

const TriggerTracker::Overlap* TriggerTracker::Find(const std::vector<Overlap>& overlaps, uint64_t serial) {
    auto found = std::ranges::lower_bound(overlaps, serial, {}, &Overlap::serial);
    return found != overlaps.end() && found->serial == serial ? &*found : nullptr;
}

void TriggerTracker::Gather(const Trigger& trigger, Simulation& simulation) {
    const Part& own = *trigger.part;
    const auto probe = uint32_t(_probes.size());
    const btTransform& frame = _probes.emplace_back(&own, own.Frame()).frame;
    LayerMask sees = simulation.LayerMatrix[own.Layer];

    for (Part* other : simulation.PartsNear(own.Shape.BoundsAt(frame), sees, QueryTriggers::Include)) {
        if (other->Holder == own.Holder || (!own.Holder->Settings() && !other->Holder->Settings())) continue;
        // Of two triggers, the older one keeps the record.
        if (other->IsTrigger && other->Serial < own.Serial) continue;

        uint32_t changes = own.Holder->Changes() + other->Holder->Changes();
        uint32_t timesTurnedDynamic = own.Holder->TimesTurnedDynamic() + other->Holder->TimesTurnedDynamic();
        const Overlap* known = Find(trigger.overlaps, other->Serial);
        _candidates.push_back({{other->Serial, other->Source, changes, timesTurnedDynamic},
                               other,
                               probe,
                               known && known->changes == changes});
    }
}

/// When much moves at once, these tests are most of the work.
void TriggerTracker::Test() {
    _overlapping.assign(_candidates.size(), 0);
    const auto test = [this](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const Candidate& candidate = _candidates[i];
            const Probe& probe = _probes[candidate.probe];
            _overlapping[i] = candidate.known ||
                              probe.part->Shape.Overlaps(probe.frame, candidate.part->Shape, candidate.part->Frame());
        }
    };
    if (std::ranges::count(_candidates, false, &Candidate::known) < FewestTestsForWorkers)
        test(0, _candidates.size());
    else
        ParallelFor(_candidates.size(), CandidatesPerSlice, test);
}

void TriggerTracker::Compare(Trigger& trigger, size_t first, size_t end) {
    _overlaps.clear();
    for (size_t i = first; i < end; ++i)
        if (_overlapping[i]) _overlaps.push_back(std::move(_candidates[i].overlap));
    std::ranges::sort(_overlaps, {}, &Overlap::serial);

    auto goesOn = [](const Overlap& overlap, const std::vector<Overlap>& others) {
        const Overlap* same = Find(others, overlap.serial);
        return same && same->timesTurnedDynamic == overlap.timesTurnedDynamic;
    };
    Part& own = *trigger.part;
    for (const Overlap& old : trigger.overlaps)
        if (!goesOn(old, _overlaps)) Post(_exits, &Part::Listeners, own, old);
    for (const Overlap& overlap : _overlaps) {
        if (!goesOn(overlap, trigger.overlaps)) Post(_enters, &Part::Listeners, own, overlap);
        Post(_stays, &Part::StayListeners, own, overlap);
    }
    std::swap(trigger.overlaps, _overlaps);
}

template <class Listener>
void TriggerTracker::Post(std::vector<Notice<Listener>>& notices,
                          const std::vector<Ref<Listener>>& (Part::*listeners)(), Part& trigger,
                          const Overlap& overlap) {
    Part* other = overlap.collider ? Simulation::PartOf(*overlap.collider) : nullptr;
    if (!other || other->Serial != overlap.serial) return;
    for (const auto& listener : (trigger.*listeners)())
        notices.push_back({listener, trigger.Source, other->Source});
    for (const auto& listener : (other->*listeners)())
        notices.push_back({listener, other->Source, trigger.Source});
}

void TriggerTracker::Notify() {
    Deliver(_exits, &ITriggerListener::OnTriggerExit);
    Deliver(_enters, &ITriggerListener::OnTriggerEnter);
    Deliver(_stays, &ITriggerStayListener::OnTriggerStay);
}

template <class Listener>
void TriggerTracker::Deliver(std::vector<Notice<Listener>>& notices, void (Listener::*callback)(Ref<Collider>)) {
    auto isOn = [](Ref<Collider> collider) { return collider && collider->IsActiveAndEnabled(); };
    for (const Notice<Listener>& notice : notices)
        if (notice.listener && isOn(notice.own) && isOn(notice.other))
            Log::Guarded([&] { ((*notice.listener).*callback)(notice.other); }, "in a trigger's listener");
    notices.clear();
}

} // namespace pitfold::physics
