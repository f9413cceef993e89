#include <pthread.h>
#include <thread>

#include <sched.h>
#include <time.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "core/async/Workers.h"

namespace pitfold {
namespace {

/// A physics step starts its passes a fraction of a millisecond apart, and a sleeping thread takes tens of
/// microseconds to wake, more than many a pass lasts. So a thread that took part in a pass stays awake this long after
/// it, unless the step says that it has no more passes to give. Longer waits made the physics no quicker, and took cores
/// that a software renderer wants.
constexpr std::chrono::microseconds AwakeAfterPass{100};
/// Past this the waiting threads give way to any other thread that wants their core.
constexpr std::chrono::microseconds SpinAlone{50};
/// More than this many threads on a pass are no quicker, and they take cores that the drawing needs.
constexpr int MostThreads = 8;
constexpr int PausesBetweenClockReads = 64;
/// A pass's ticket holds, from the top, the pass's number, its number of slices and the next slice to take.
constexpr int SliceBits = 20;
constexpr uint64_t SliceMask = (uint64_t(1) << SliceBits) - 1;
constexpr size_t MostSlices = SliceMask;
constexpr uint64_t PassMask = (uint64_t(1) << (64 - 2 * SliceBits)) - 1;

std::atomic<size_t> allowedThreads{std::numeric_limits<size_t>::max()};
/// While the waits are counted, the processor time that the crew's threads have spent awake between passes.
std::atomic<bool> waitsCounted{false};
std::atomic<int64_t> waitedNanoseconds{0};

int64_t ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/// The cores that this process may run on, which may be fewer than the machine has.
int UsableCores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(CPU_COUNT(&cores), 1);
    return int(std::max(std::thread::hardware_concurrency(), 1u));
}

uint64_t PassOf(uint64_t ticket) {
    return ticket >> (2 * SliceBits);
}

size_t SlicesOf(uint64_t ticket) {
    return size_t(ticket >> SliceBits & SliceMask);
}

size_t NextOf(uint64_t ticket) {
    return size_t(ticket & SliceMask);
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

/// Threads that share out the slices of one pass at a time with the thread that asked for it. Nobody waits for a
/// thread that is slow to come: the pass is over when its slices are, whoever took them.
class SliceCrew {
public:
    /// One thread fewer than the cores that the process may use, up to a limit, the asking thread being the last.
    static SliceCrew& Instance() {
        static SliceCrew& crew = *new SliceCrew(std::max(std::min(UsableCores(), MostThreads) - 1, 0));
        return crew;
    }

    int Size() const { return int(_threads.size()); }

    /// False, having done nothing, while another pass is under way: a pass started from within a pass, or from another
    /// thread, is left to its caller.
    bool Run(size_t count, size_t grain, const std::function<void(size_t, size_t)>& body,
             const std::function<void()>* meanwhile, int helpers) {
        if (_busy.exchange(true, std::memory_order_acquire)) return false;
        grain = std::max(grain, (count + MostSlices - 1) / MostSlices);
        const size_t slices = (count + grain - 1) / grain;
        _body = &body;
        _count = count;
        _grain = grain;
        _helpers.store(helpers, std::memory_order_relaxed);
        _finished.store(0, std::memory_order_relaxed);
        _resting.store(false, std::memory_order_relaxed);
        // Numbered from 1, since the crew starts out having seen pass 0.
        const uint64_t pass = _passes = _passes % PassMask + 1;
        // Whoever takes a slice of this pass sees the terms above. A thread about to sleep either sees the new ticket
        // or is woken.
        _ticket.store(pass << 2 * SliceBits | uint64_t(slices) << SliceBits);
        // Only the threads that the pass has slices for; the others sleep on.
        for (int i = 0; i < helpers; ++i)
            _beds[i].Wake();
        if (meanwhile) Guarded(*meanwhile);
        TakeSlices(pass);
        while (_finished.load(std::memory_order_acquire) < slices)
            Pause();
        const std::exception_ptr error = std::exchange(_error, nullptr);
        _busy.store(false, std::memory_order_release);
        if (error) std::rethrow_exception(error);
        return true;
    }

    /// Lets the threads sleep now rather than wait for another pass.
    void Rest() { _resting.store(true, std::memory_order_relaxed); }

private:
    /// Where a thread sleeps, on a cache line of its own.
    struct alignas(64) Bed {
        /// The thread stays asleep until the bell has rung since it lay down.
        void Sleep(uint32_t bell) {
            _bell.wait(bell);
            _asleep.store(false, std::memory_order_relaxed);
        }
        /// Returns the bell to sleep on, once the caller has looked once more for work.
        uint32_t LieDown() {
            const uint32_t bell = _bell.load();
            _asleep.store(true);
            return bell;
        }
        void Wake() {
            if (!_asleep.load() || !_asleep.exchange(false)) return;
            _bell.fetch_add(1);
            _bell.notify_one();
        }

    private:
        std::atomic<bool> _asleep = false;
        std::atomic<uint32_t> _bell = 0;
    };

    explicit SliceCrew(int size) : _beds(size) {
        for (int i = 0; i < size; ++i) {
            _threads.emplace_back(&SliceCrew::Serve, this, i);
            pthread_setname_np(_threads.back().native_handle(), CrewThreadName);
        }
    }

    void Serve(int index) {
        uint64_t seen = SleepUntilCalled(index, 0);
        for (;;) {
            TakeSlices(seen);
            const uint64_t next = AwaitPass(seen);
            seen = next != 0 && index < _helpers.load(std::memory_order_relaxed)
                       ? next
                       : SleepUntilCalled(index, next != 0 ? next : seen);
        }
    }

    /// The number of the next pass after `seen`, or 0 once the crew is told to rest or has waited long enough.
    uint64_t AwaitPass(uint64_t seen) {
        // The thread's own clock costs a call to the system, so it is read only while someone asks.
        const bool counted = waitsCounted.load(std::memory_order_relaxed);
        const int64_t cpuBefore = counted ? ThreadCpuNanoseconds() : 0;
        const uint64_t pass = WaitForPass(seen);
        if (counted) waitedNanoseconds.fetch_add(ThreadCpuNanoseconds() - cpuBefore, std::memory_order_relaxed);
        return pass;
    }

    uint64_t WaitForPass(uint64_t seen) {
        const auto start = std::chrono::steady_clock::now();
        for (int pauses = 1;; ++pauses) {
            if (const uint64_t pass = PassOf(_ticket.load(std::memory_order_acquire)); pass != seen) return pass;
            Pause();
            if (pauses % PausesBetweenClockReads != 0) continue;
            if (_resting.load(std::memory_order_relaxed)) return 0;
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited >= AwakeAfterPass) return 0;
            if (waited >= SpinAlone) std::this_thread::yield();
        }
    }

    /// The number of the next pass after `seen` that has slices for this thread.
    uint64_t SleepUntilCalled(int index, uint64_t seen) {
        Bed& bed = _beds[index];
        for (;;) {
            const uint32_t bell = bed.LieDown();
            // A pass that began before the bed was taken is seen here; one that begins after rings the bell.
            const uint64_t pass = PassOf(_ticket.load());
            if (pass != seen && index < _helpers.load(std::memory_order_relaxed)) {
                bed.Wake();
                return pass;
            }
            seen = pass;
            bed.Sleep(bell);
        }
    }

    /// The ticket names the pass and its size as well as the next slice, so that a thread late for one pass takes
    /// nothing of the next. Until all of its slices are done, a pass's terms stand.
    void TakeSlices(uint64_t pass) {
        uint64_t ticket = _ticket.load(std::memory_order_acquire);
        for (;;) {
            if (PassOf(ticket) != pass || NextOf(ticket) >= SlicesOf(ticket)) return;
            if (!_ticket.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acquire)) continue;
            const size_t begin = NextOf(ticket) * _grain;
            Guarded([&] { (*_body)(begin, std::min(_count, begin + _grain)); });
            _finished.fetch_add(1, std::memory_order_release);
            ++ticket;
        }
    }

    /// Keeps the first exception for the caller, since the others' slices still refer to the pass's terms.
    void Guarded(const std::function<void()>& work) {
        try {
            work();
        } catch (...) {
            std::lock_guard lock(_errorMutex);
            if (!_error) _error = std::current_exception();
        }
    }

    std::vector<std::thread> _threads;
    std::atomic<bool> _busy = false;
    std::atomic<uint64_t> _ticket = 0;
    std::atomic<size_t> _finished = 0;
    std::atomic<int> _helpers = 0;
    std::vector<Bed> _beds;
    std::atomic<bool> _resting = false;
    uint64_t _passes = 0;
    // The terms of the pass under way, written before its ticket.
    const std::function<void(size_t, size_t)>* _body = nullptr;
    size_t _count = 0;
    size_t _grain = 1;
    std::mutex _errorMutex;
    std::exception_ptr _error;
};

} // namespace

void ParallelFor(size_t count, size_t grain, const std::function<void(size_t, size_t)>& body,
                 const std::function<void()>& meanwhile) {
    grain = std::max<size_t>(grain, 1);
    const size_t slices = (count + grain - 1) / grain;
    // A limit set for the process, as the tests set it to compare one thread with many, holds here too.
    const size_t allowed = allowedThreads.load(std::memory_order_relaxed);
    SliceCrew& crew = SliceCrew::Instance();
    const size_t helpers = std::max<size_t>(std::min({slices, allowed, size_t(crew.Size()) + 1}), 1) - 1;
    if (helpers > 0 && crew.Run(count, grain, body, meanwhile ? &meanwhile : nullptr, int(helpers))) return;
    if (meanwhile) meanwhile();
    if (count > 0) body(0, count);
}

void ParallelRest() {
    SliceCrew::Instance().Rest();
}

void CountParallelWaits(bool counted) {
    waitsCounted.store(counted, std::memory_order_relaxed);
}

double ParallelWaitedSeconds() {
    return double(waitedNanoseconds.load(std::memory_order_relaxed)) / 1e9;
}

void ParallelFor(size_t count, size_t grain, const std::function<void(size_t, size_t)>& body) {
    if (count > 0) ParallelFor(count, grain, body, nullptr);
}

ParallelismLimit::ParallelismLimit(size_t threads)
    : _before(allowedThreads.exchange(std::max<size_t>(threads, 1), std::memory_order_relaxed)) {}

ParallelismLimit::~ParallelismLimit() {
    allowedThreads.store(_before, std::memory_order_relaxed);
}

} // namespace pitfold
