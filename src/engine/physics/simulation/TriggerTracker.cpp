#include "engine/physics/simulation/TriggerTracker.h"

#include "core/async/Workers.h"
#include "engine/physics/simulation/Simulation.h"

namespace pitfold::physics {
namespace {

/// Below this many exact tests, the threads would cost more than they save.
constexpr ptrdiff_t FewestTestsForWorkers = 128;
constexpr size_t CandidatesPerSlice = 32;

} // namespace

void TriggerTracker::Detect(Simulation& simulation) {
    for (auto& [serial, trigger] : _triggers) {
        std::vector<Overlap> overlaps = OverlapsOf(trigger, simulation);
        auto goesOn = [](const Overlap& overlap, const std::vector<Overlap>& others) {
            const Overlap* same = Find(others, overlap.serial);
            return same && same->timesTurnedDynamic == overlap.timesTurnedDynamic;
        };
        for (const Overlap& old : trigger.overlaps)
            if (!goesOn(old, overlaps)) Post(_exits, *trigger.part, old);
        for (const Overlap& overlap : overlaps) {
            if (!goesOn(overlap, trigger.overlaps)) Post(_enters, *trigger.part, overlap);
            Post(_stays, *trigger.part, overlap);
        }
        trigger.overlaps = std::move(overlaps);
    }
}

const TriggerTracker::Overlap* TriggerTracker::Find(const std::vector<Overlap>& overlaps, uint64_t serial) {
    auto found = std::ranges::lower_bound(overlaps, serial, {}, &Overlap::serial);
    return found != overlaps.end() && found->serial == serial ? &*found : nullptr;
}

std::vector<TriggerTracker::Overlap> TriggerTracker::OverlapsOf(const Trigger& trigger, Simulation& simulation) {
    const Part& own = *trigger.part;
    btTransform frame = own.Frame();
    LayerMask sees = simulation.LayerMatrix[own.Layer];

    struct Candidate {
        Overlap overlap;
        const Part* part;
        /// Neither it nor the trigger has changed since they were last found to overlap.
        bool known;
    };
    std::vector<Candidate> candidates;
    for (Part* other : simulation.PartsNear(own.Shape.BoundsAt(frame), sees, QueryTriggers::Include)) {
        if (other->Holder == own.Holder || (!own.Holder->Settings() && !other->Holder->Settings())) continue;
        // Of two triggers, the older one keeps the record.
        if (other->IsTrigger && other->Serial < own.Serial) continue;

        uint32_t changes = own.Holder->Changes() + other->Holder->Changes();
        uint32_t timesTurnedDynamic = own.Holder->TimesTurnedDynamic() + other->Holder->TimesTurnedDynamic();
        const Overlap* known = Find(trigger.overlaps, other->Serial);
        candidates.push_back(
            {{other->Serial, other->Source, changes, timesTurnedDynamic}, other, known && known->changes == changes});
    }

    // When much moves at once, these tests are most of the work.
    std::vector<char> overlapping(candidates.size());
    const auto test = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const Candidate& candidate = candidates[i];
            overlapping[i] =
                candidate.known || own.Shape.Overlaps(frame, candidate.part->Shape, candidate.part->Frame());
        }
    };
    if (std::ranges::count(candidates, false, &Candidate::known) < FewestTestsForWorkers)
        test(0, candidates.size());
    else
        ParallelFor(candidates.size(), CandidatesPerSlice, test);
    std::vector<Overlap> overlaps;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (overlapping[i]) overlaps.push_back(std::move(candidates[i].overlap));
    std::ranges::sort(overlaps, {}, &Overlap::serial);
    return overlaps;
}

void TriggerTracker::Post(std::vector<Notice>& notices, Part& trigger, const Overlap& overlap) {
    Part* other = overlap.collider ? Simulation::PartOf(*overlap.collider) : nullptr;
    if (!other || other->Serial != overlap.serial) return;
    for (const auto& listener : trigger.Listeners())
        notices.push_back({listener, trigger.Source, other->Source});
    for (const auto& listener : other->Listeners())
        notices.push_back({listener, other->Source, trigger.Source});
}

void TriggerTracker::Notify() {
    Deliver(_exits, &ITriggerListener::OnTriggerExit);
    Deliver(_enters, &ITriggerListener::OnTriggerEnter);
    Deliver(_stays, &ITriggerListener::OnTriggerStay);
}

void TriggerTracker::Deliver(std::vector<Notice>& notices, void (ITriggerListener::*callback)(Ref<Collider>)) {
    auto isOn = [](Ref<Collider> collider) { return collider && collider->IsActiveAndEnabled(); };
    for (const Notice& notice : notices)
        if (notice.listener && isOn(notice.own) && isOn(notice.other))
            Log::Guarded([&] { ((*notice.listener).*callback)(notice.other); }, "in a trigger's listener");
    notices.clear();
}

} // namespace pitfold::physics
