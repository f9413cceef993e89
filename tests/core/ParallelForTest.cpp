/*
 * Checks that ParallelFor hands out each index exactly once, whatever the count, the slice size or
 * the caller. The slices report to a Tally, which several threads fill at the same time and the
 * test reads after the pass has returned. The tests also cover work done meanwhile by the caller,
 * a limit on threads, nested and competing passes, and a slice that throws. ParallelFor must not
 * return while a slice is running, since the slices refer to the caller's locals.
 */
#include <thread>


#include "core/async/Workers.h"

namespace pitfold {
namespace {

/// How often each index was handed out, and on how many threads.
struct Tally {
    explicit Tally(size_t count) : times(count) {}

    // Called from several threads at once. The counters are atomic and need no lock, while the set
    // of threads and the largest slice are guarded by the mutex.
    void Count(size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            ++times[i];
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        most = std::max(most, end - begin);
    }

    // Takes no lock, so it is meant for after the pass. With no indices it is true.
    bool EachOnce() const {
        return std::ranges::all_of(times, [](const std::atomic<int>& n) { return n == 1; });
    }

    std::vector<std::atomic<int>> times;
    std::mutex mutex;
    std::set<std::thread::id> threads;
    size_t most = 0;
};

TEST(ParallelForTest, HandsOutEveryIndexOnceInSlicesOfAtMostTheGrain) {
    // The pairs include an empty pass, one smaller than its grain, and 7 in slices of 3, which
    // does not divide evenly.
    for (const auto& [count, grain] : {std::pair<size_t, size_t>{0, 4}, {1, 4}, {7, 3}, {1000, 1}, {100'000, 64}}) {
        Tally tally(count);
        ParallelFor(count, grain, [&](size_t begin, size_t end) { tally.Count(begin, end); });
        EXPECT_TRUE(tally.EachOnce()) << count << " in slices of " << grain;
        EXPECT_LE(tally.most, grain);
    }
    // Small passes back to back, so that a thread still busy with one pass meets the next.
    constexpr size_t Passes = 20'000;
    const auto countOf = [](size_t pass) { return 1 + pass % 40; };
    // Running totals give every pass its own stretch of `times`: the first three passes have 1, 2
    // and 3 indices and start at 0, 1 and 3. An index lost or done twice therefore shows in the
    // end, whichever pass it came from.
    std::vector<size_t> offsets(Passes + 1);
    for (size_t pass = 0; pass < Passes; ++pass)
        offsets[pass + 1] = offsets[pass] + countOf(pass);
    std::vector<std::atomic<int>> times(offsets.back());
    for (size_t pass = 0; pass < Passes; ++pass) {
        const size_t count = countOf(pass);
        const size_t offset = offsets[pass];
        // Count and offset are copied into the slice function, so they stay those of this pass.
        // The min keeps a slice that reaches too far out of the next pass's stretch.
        ParallelFor(count, 1 + pass % 3, [&times, count, offset](size_t begin, size_t end) {
            for (size_t i = begin; i < std::min(end, count); ++i)
                ++times[offset + i];
        });
    }
    EXPECT_TRUE(std::ranges::all_of(times, [](const std::atomic<int>& n) { return n == 1; }));
}

TEST(ParallelForTest, CallsWhatIsToBeDoneMeanwhileOnThisThread) {
    for (const size_t count : {0, 1, 5'000}) {
        Tally tally(count);
        std::optional<std::thread::id> meanwhile;
        ParallelFor(
            count, 8, [&](size_t begin, size_t end) { tally.Count(begin, end); },
            [&] { meanwhile = std::this_thread::get_id(); });
        // This holds for a count of 0 as well: the call is made even when there are no slices to
        // hand out.
        EXPECT_EQ(meanwhile, std::this_thread::get_id());
        EXPECT_TRUE(tally.EachOnce());
    }
}

TEST(ParallelForTest, KeepsToTheLimitSetForTheProcess) {
    const ParallelismLimit limit(1);
    Tally tally(10'000);
    ParallelFor(10'000, 16, [&](size_t begin, size_t end) { tally.Count(begin, end); });
    EXPECT_TRUE(tally.EachOnce());
    // With a limit of one, the caller does all the slices itself, so its id is the only one noted.
    EXPECT_EQ(tally.threads, std::set{std::this_thread::get_id()});
}

TEST(ParallelForTest, CountsTheTimeThatItsThreadsStayAwakeForTheNextPassWhileAsked) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "There is no other thread to wait.";
    CountParallelWaits(true);
    const double before = ParallelWaitedSeconds();
    // Some thread other than this one takes part in a pass of many slices, and then waits for the next one.
    for (int pass = 0; pass < 50 && ParallelWaitedSeconds() == before; ++pass) {
        Tally tally(10'000);
        ParallelFor(10'000, 1, [&](size_t begin, size_t end) { tally.Count(begin, end); });
        // The caller sleeps between passes so that the other threads have a gap to wait through.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    CountParallelWaits(false);
    EXPECT_GT(ParallelWaitedSeconds(), before);
}

TEST(ParallelForTest, APassWithinAPassOrFromAnotherThreadIsDoneByItsCaller) {
    Tally outer(64);
    std::vector<std::unique_ptr<Tally>> inner;
    for (int i = 0; i < 64; ++i)
        inner.push_back(std::make_unique<Tally>(100));
    ParallelFor(64, 1, [&](size_t begin, size_t end) {
        outer.Count(begin, end);
        for (size_t i = begin; i < end; ++i)
            ParallelFor(100, 10, [&](size_t from, size_t to) { inner[i]->Count(from, to); });
    });
    EXPECT_TRUE(outer.EachOnce());
    EXPECT_TRUE(std::ranges::all_of(inner, [](const auto& tally) { return tally->EachOnce(); }));

    std::vector<std::unique_ptr<Tally>> apart;
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        apart.push_back(std::make_unique<Tally>(50'000));
    // Four threads call at the same time, each with ten passes of 5,000. Pass 3, for example,
    // counts from 15,000 up to 20,000, so the ten together fill a tally of 50,000 exactly once.
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&, i] {
            for (int pass = 0; pass < 10; ++pass)
                ParallelFor(5'000, 8, [&](size_t begin, size_t end) {
                    apart[i]->Count(begin + pass * 5'000, end + pass * 5'000);
                });
        });
    // The tallies may be read only once all callers have ended.
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_TRUE(std::ranges::all_of(apart, [](const auto& tally) { return tally->EachOnce(); }));
}

TEST(ParallelForTest, AFailingSliceReachesTheCallerAfterTheOthersHaveStopped) {
    std::atomic<int> running = 0;
    std::atomic<int> stillRunningAtTheEnd = 0;
    EXPECT_THROW(ParallelFor(10'000, 1,
                             [&](size_t begin, size_t) {
                                 ++running;
                                 // With a grain of 1 some slice begins at 5. It throws before the
                                 // decrement below, so it leaves exactly one count behind.
                                 if (begin == 5) throw std::runtime_error("slice 5");
                                 std::this_thread::sleep_for(std::chrono::microseconds(20));
                                 --running;
                             }),
                 std::runtime_error);
    // Read as soon as the call has thrown: a slice still asleep at this moment would make it more
    // than 1.
    stillRunningAtTheEnd = running.load();
    // Only the failed slice never finished; the pass does not return while another is still at work.
    EXPECT_EQ(stillRunningAtTheEnd, 1);

    // And the crew takes the next pass as usual.
    Tally tally(1000);
    ParallelFor(1000, 4, [&](size_t begin, size_t end) { tally.Count(begin, end); });
    EXPECT_TRUE(tally.EachOnce());
}

} // namespace
} // namespace pitfold
