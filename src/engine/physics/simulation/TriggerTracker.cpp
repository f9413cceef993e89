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

const TriggerTracker::Overlap* TriggerTracker::Seek(const std::vector<Overlap>& overlaps, size_t& at, uint64_t serial) {
    while (at < overlaps.size() && overlaps[at].serial < serial)
        ++at;
    return at < overlaps.size() && overlaps[at].serial == serial ? &overlaps[at] : nullptr;
}

void TriggerTracker::Gather(const Trigger& trigger, Simulation& simulation) {
    const Part& own = *trigger.part;
    const auto probe = uint32_t(_probes.size());
    const Bounds area = own.Shape.BoundsAt(_probes.emplace_back(&own, own.Frame()).frame);
    const LayerMask sees = simulation.LayerMatrix[own.Layer];

    const size_t first = _candidates.size();
    for (const btBroadphaseProxy* proxy :
         simulation.Pairs().TouchingInAnyOrder(ToBullet(area.Min()), ToBullet(area.Max())))
        for (const auto& other : Actor::Of(*proxy).Parts()) {
            if (!sees.Contains(other->Layer) || other->Holder == own.Holder) continue;
            if (!own.Holder->Settings() && !other->Holder->Settings()) continue;
            // Of two triggers, the older one keeps the record.
            if (other->IsTrigger && other->Serial < own.Serial) continue;
            _candidates.push_back({other.get(), other->Serial, own.Holder->Changes() + other->Holder->Changes(),
                                   own.Holder->TimesTurnedDynamic() + other->Holder->TimesTurnedDynamic(), probe,
                                   false});
        }

    // In the record's order, so that here and in `Compare` the two are walked side by side. No two parts share a
    // serial, so the order in which the tree gave them up does not matter.
    const auto found = std::span(_candidates).subspan(first);
    SortBySerial(found);
    size_t at = 0;
    for (Candidate& candidate : found) {
        const Overlap* known = Seek(trigger.overlaps, at, candidate.serial);
        candidate.known = known && known->changes == candidate.changes;
    }
}

/// A byte at a time from the lowest, since a trigger may hold thousands of parts and the serials are small numbers.
void TriggerTracker::SortBySerial(std::span<Candidate> candidates) {
    constexpr int DigitBits = 8;
    constexpr uint64_t DigitMask = (1 << DigitBits) - 1;
    uint64_t highest = 0;
    for (const Candidate& candidate : candidates)
        highest = std::max(highest, candidate.serial);
    _sorted.resize(candidates.size());
    std::span<Candidate> from = candidates;
    std::span<Candidate> to = _sorted;
    for (int shift = 0; shift < 64 && highest >> shift != 0; shift += DigitBits) {
        std::array<size_t, DigitMask + 1> places{};
        for (const Candidate& candidate : from)
            ++places[candidate.serial >> shift & DigitMask];
        size_t place = 0;
        for (size_t& count : places)
            place += std::exchange(count, place);
        for (const Candidate& candidate : from)
            to[places[candidate.serial >> shift & DigitMask]++] = candidate;
        std::swap(from, to);
    }
    if (from.data() != candidates.data()) std::ranges::copy(from, candidates.begin());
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
    auto goesOn = [](uint64_t serial, uint32_t timesTurnedDynamic, const std::vector<Overlap>& others, size_t& at) {
        const Overlap* same = Seek(others, at, serial);
        return same && same->timesTurnedDynamic == timesTurnedDynamic;
    };
    Part& own = *trigger.part;

    // The exits are listed after the enters here, yet told first, since each kind has a list of its own.
    _overlaps.clear();
    size_t old = 0;
    for (size_t i = first; i < end; ++i) {
        if (!_overlapping[i]) continue;
        const Candidate& found = _candidates[i];
        if (!goesOn(found.serial, found.timesTurnedDynamic, trigger.overlaps, old))
            Post(_enters, &Part::Listeners, own, *found.part);
        Post(_stays, &Part::StayListeners, own, *found.part);
        _overlaps.push_back({found.serial, found.part->Source, found.changes, found.timesTurnedDynamic});
    }
    size_t current = 0;
    for (const Overlap& gone : trigger.overlaps) {
        if (goesOn(gone.serial, gone.timesTurnedDynamic, _overlaps, current)) continue;
        // The collider may have been disabled or destroyed since, and its part with it.
        Part* other = gone.collider ? Simulation::PartOf(*gone.collider) : nullptr;
        if (other && other->Serial == gone.serial) Post(_exits, &Part::Listeners, own, *other);
    }
    std::swap(trigger.overlaps, _overlaps);
}

template <class Listener>
void TriggerTracker::Post(std::vector<Notice<Listener>>& notices,
                          const std::vector<Ref<Listener>>& (Part::*listeners)(), Part& trigger, Part& other) {
    for (const auto& listener : (trigger.*listeners)())
        notices.push_back({listener, trigger.Source, other.Source});
    for (const auto& listener : (other.*listeners)())
        notices.push_back({listener, other.Source, trigger.Source});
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
