/*
 * Drives coroutine tasks through waits, failures, cancellation, locks, worker jobs and events, and
 * checks when and in what order they resume. Time moves as the tests run frames, directly or
 * through Await, and sixty frames make one second, so moments of resumption can be counted
 * exactly. Much of it turns on lifetime: what becomes of a suspended coroutine, a posted call or a
 * subscription when the object it belongs to ends. Failures that nobody observed end up in the
 * log, from which TakeErrors collects them.
 */
#include "core/async/AsyncLock.h"
#include "core/async/Scheduler.h"
#include "core/async/Wait.h"
#include "core/async/Workers.h"
#include "core/time/Time.h"
#include "support/EngineTest.h"

#include <thread>

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using AsyncTest = EngineTest;

Task<int> ValueAfter(double seconds, int value) {
    co_await WaitSeconds(seconds);
    co_return value;
}

Task<> FailAfter(double seconds, std::string message) {
    co_await WaitSeconds(seconds);
    throw std::runtime_error(message);
}

// Holds the list by reference across its wait, so the caller's list must outlive the returned
// task.
Task<> Note(Task<> wait, std::vector<char>& notes, char note) {
    co_await wait;
    notes.push_back(note);
}

Task<> Until(std::function<bool()> condition) {
    co_await WaitUntil(std::move(condition));
}

// The base decides what a suspended member coroutine does to lifetimes: with Object it ends with
// its object, with Service it keeps the object alive until it is done.
template <class Base>
struct Waiter : Base {
    // The counter is taken by value, so the suspended frame owns a share of it and the use count
    // shows whether that frame still exists.
    Task<> Count(Task<> gate, std::shared_ptr<int> counter) {
        co_await gate;
        ++*counter;
    }

    // The lock is given back when `held` is destroyed, whether the wait ran out or the frame was
    // torn down along with its object.
    Task<> Hold(AsyncLock lock, double seconds, Action onEntry) {
        const auto held = co_await lock.Acquire();
        onEntry();
        co_await WaitSeconds(seconds);
    }
};

TEST_F(AsyncTest, WaitersResumeInsideTheCallThatCompletesAndOnlyOnce) {
    Waiter<Object> waiter;
    const auto counter = std::make_shared<int>();
    const CompletionSource<int> source;
    waiter.Count(source.GetTask(), counter);
    waiter.Count(source.GetTask(), counter);

    // No frame runs between this call and the check of the counter, so both waiters must have
    // resumed inside SetResult.
    EXPECT_TRUE(source.SetResult(7));
    EXPECT_EQ(*counter, 2);
    EXPECT_FALSE(source.SetResult(8));
    EXPECT_EQ(source.GetTask().Result(), 7);
}

TEST_F(AsyncTest, AMemberCoroutineEndsWithItsObjectButKeepsAServiceAlive) {
    const auto counter = std::make_shared<int>();
    // The temporary pointer is the only owner and dies at the end of this statement, while the
    // coroutine still waits for the next frame.
    const Task<> ofObject = std::make_shared<Waiter<Object>>()->Count(NextFrame(), counter);
    EXPECT_TRUE(ofObject.IsCancelled());
    EXPECT_EQ(counter.use_count(), 1) << "the frame was not freed";

    auto service = std::make_shared<Waiter<Service>>();
    const std::weak_ptr<Service> watched = service;
    const Task<> ofService = service->Count(NextFrame(), counter);
    // From here on only the suspended coroutine holds the service; once it has finished, the weak
    // pointer must find nothing.
    service.reset();
    Await(ofService);
    EXPECT_EQ(*counter, 1);
    EXPECT_TRUE(watched.expired());
}

TEST_F(AsyncTest, OnlyAFailureThatNobodySawIsLogged) {
    // The task is dropped here, and the frames run by the next Await let it fail. The failure
    // "seen" is rethrown to the caller, so it must not be logged as well.
    FailAfter(0, "dropped");
    EXPECT_THROW(Await(FailAfter(0, "seen")), std::runtime_error);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("dropped")));
}

TEST_F(AsyncTest, ADroppedCompletionSourceReleasesItsWaiters) {
    const Task<> task = CompletionSource<>().GetTask();
    EXPECT_THROW(Await(task), TaskCancelled);
}

TEST_F(AsyncTest, WhenAllWaitsForEveryTaskAndWhenAnyForTheFirst) {
    const Task<int> slow = ValueAfter(2, 1);
    // "second" fails at 0.5 s and "first" at 1 s, yet "first" is reported: the order of the list
    // decides, not that of time. The failure is held back until `slow` ends at 2 s, which is why
    // `slow` has succeeded by then.
    const Task<> all = WhenAll({FailAfter(1, "first"), FailAfter(0.5, "second"), slow});
    // WhenAny gives the index of the task that ended: 1 is the wait of 0.1 s.
    EXPECT_EQ(Await(WhenAny({slow, WaitSeconds(0.1)})), 1u);
    EXPECT_THAT([&] { Await(all); }, testing::ThrowsMessage<std::runtime_error>("first"));
    EXPECT_TRUE(slow.IsSucceeded());
}

TEST_F(AsyncTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
    // At half scale a second of game time takes 120 frames, while a real second still takes 60.
    // Each wait is checked one frame before it is due and again on that frame.
    Time::SetScale(0.5f);
    const Task<> game = WaitSeconds(1);
    const Task<> real = Delay(1000);
    RunFrames(59);
    EXPECT_FALSE(real.IsDone());
    RunFrames(1);
    EXPECT_TRUE(real.IsDone());
    RunFrames(59);
    EXPECT_FALSE(game.IsDone());
    RunFrames(1);
    EXPECT_TRUE(game.IsDone());
}

TEST_F(AsyncTest, WaitsThatComeDueInOneFrameResumeInTheOrderTheyBegan) {
    std::vector<char> notes;
    // Frame 59 is at about 0.983 s and frame 60 at 1 s, so 'a', 'b' and 'c' all come due in frame
    // 60. They resume as they began, though 0.99 s lies before 1 s; 'd' was due at frame 30.
    const std::array waits{Note(WaitSeconds(1), notes, 'a'), Note(Until([] { return Time::Now() > 0.99; }), notes, 'b'),
                           Note(WaitSeconds(0.99), notes, 'c'), Note(WaitSeconds(0.5), notes, 'd')};
    RunFrames(59);
    EXPECT_THAT(notes, ElementsAre('d'));
    RunFrames(1);
    EXPECT_THAT(notes, ElementsAre('d', 'a', 'b', 'c'));
}

TEST_F(AsyncTest, CancellingASourceCancelsTheWaitsOfLinkedOnes) {
    const CancellationSource source;
    const CancellationSource linked = CancellationSource::Linked({source.Token()});
    const Task<> wait = Delay(5000, linked.Token());
    source.CancelAfter(1);
    EXPECT_THROW(Await(wait, 2), TaskCancelled);
    // A wait begun with a token that is already cancelled is cancelled from the start, without a
    // frame.
    EXPECT_TRUE(Delay(1, linked.Token()).IsCancelled());
}

TEST_F(AsyncTest, TheLockServesInOrderAndSurvivesAbandonedHolders) {
    const AsyncLock lock;
    std::vector<int> order;
    std::vector<std::unique_ptr<Waiter<Object>>> waiters;
    // The first waiter gets the lock at once and the other three queue up behind it.
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back(std::make_unique<Waiter<Object>>())->Hold(lock, 1, [&order, i] { order.push_back(i); });

    waiters[1].reset();
    // Waiter 1 has already left the queue, so ending the holder hands the lock straight to waiter
    // 2, before any frame runs. Waiter 3 follows a second later and is done after two, within the
    // three seconds run below.
    waiters[0].reset();
    EXPECT_THAT(order, ElementsAre(0, 2));
    RunSeconds(3);
    EXPECT_THAT(order, ElementsAre(0, 2, 3));
    EXPECT_FALSE(lock.IsLocked());
}

TEST_F(AsyncTest, APostedCallOfAnOwnerThatEndsFirstIsDropped) {
    auto owner = std::make_unique<Object>();
    std::vector<std::string> calls;
    PostToMain(owner.get(), [&] { calls.push_back("gone"); });
    PostToMain(Forever, [&] { calls.push_back("kept"); });
    owner.reset();
    RunFrames(2);
    EXPECT_THAT(calls, ElementsAre("kept"));
}

TEST_F(AsyncTest, AnOwnedCallbackEndsWithItsOwnerAndAnEmptyOneStaysEmpty) {
    auto owner = std::make_unique<Object>();
    int calls = 0;
    const Action owned = Owned(owner.get(), Action([&] { ++calls; }));
    owned();
    owner.reset();
    owned();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Owned(Forever, Action())) << "so that an API can still tell that none was given";
}

TEST_F(AsyncTest, WorkersDeliverInTheOrderTheyBeganAndPassFailuresOn) {
    // This job begins first and sleeps, so the failing one is finished long before it. Results
    // still arrive in the order of beginning, so WhenAny gives 1, the place of `slow` in its list.
    const Task<bool> slow = RunOnWorker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return IsMainThread();
    });
    const Task<> failing = RunOnWorker([] { throw std::out_of_range("on a worker"); });
    EXPECT_EQ(Await(WhenAny({failing, slow})), 1u);
    // The job returned IsMainThread(), so false proves that it ran on another thread.
    EXPECT_FALSE(slow.Result());
    EXPECT_THROW(failing.Result(), std::out_of_range);
}

/// Begins a job once `first` has ended, there and then, which reads the clock only after a while, as a busy machine
/// might; gives the times at which it began and at which it read.
Task<std::pair<double, double>> ReadTheClockLateAfter(Task<> first) {
    co_await first;
    const double begun = Time::Real();
    const double read = co_await RunOnWorker([] {
        // The sleep is in real time, which leaves the test room to move the virtual clock before
        // the job reads it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Time::Real();
    });
    co_return std::pair(begun, read);
}

TEST_F(AsyncTest, InVirtualTimeWorkSeesTheClockAtWhichItBeganHoweverLateItRuns) {
    const struct {
        const char* name;
        /// The first job; the late one begins as its result arrives.
        std::function<Task<>()> first;
        std::function<void()> moveTheClock;
    } cases[] = {
        // Delivered at the start of a frame, just before the frame's own step of time.
        {"begun by a delivery", [] { return RunOnWorker([] {}); }, [] { RunFrames(1); }},
        {"before a jump of the clock", [] { return Task<>::Completed(); },
         [] { Scheduler::AdvanceVirtualTime(3600); }},
    };
    for (const auto& each : cases) {
        const Task<std::pair<double, double>> reading = ReadTheClockLateAfter(each.first());
        each.moveTheClock();
        const auto [begun, read] = Await(reading);
        EXPECT_EQ(read, begun) << each.name;
        EXPECT_LT(begun, Time::Real()) << each.name << ": the clock did not move";
    }
}

TEST_F(AsyncTest, AnEventRunsOverASnapshotAndGoesOnAfterAThrow) {
    Event<int> event;
    std::vector<std::string> calls;
    auto mortal = std::make_shared<Object>();
    // While the event is being raised, this handler adds another, ends the owner of the next and
    // throws. "late" was not in the snapshot and "dead" has lost its owner, so neither runs, but
    // "last" does. The handlers without a parameter show that the value may be left out.
    event.Subscribe(Forever, [&](int value) {
        calls.push_back(std::to_string(value));
        event.Subscribe(Forever, [&] { calls.push_back("late"); });
        mortal.reset();
        throw std::runtime_error("thrown");
    });
    event.Subscribe(mortal, [&] { calls.push_back("dead"); });
    event.Subscribe(Forever, [&] { calls.push_back("last"); });

    event.Raise(3);
    EXPECT_THAT(calls, ElementsAre("3", "last"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("thrown")));
}

} // namespace
} // namespace pitfold
