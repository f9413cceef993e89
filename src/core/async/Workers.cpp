#include "core/async/Workers.h"

#include <condition_variable>
#include <thread>

#include "core/Log.h"
#include "core/async/Scheduler.h"
#include "core/async/SchedulerParts.h"
#include "core/time/Time.h"

namespace pitfold {
namespace {

const std::thread::id mainThread = std::this_thread::get_id();

/// What is on its way to the main thread.
struct Inbox {
    struct Job {
        Action deliver;
        bool finished = false;
    };

    std::mutex mutex;
    std::condition_variable jobFinished;
    std::map<uint64_t, Job> jobs;
    std::vector<Action> posted;
    uint64_t lastJobId = 0;
};

Inbox& TheInbox() {
    static Inbox& inbox = *new Inbox;
    return inbox;
}

/// Threads of our own, since most jobs block on the disk, which a task-stealing pool does not expect.
class WorkerPool {
public:
    void Run(Action work) {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(work));
        if (++_unfinished > _threads && _threads < MaxThreads) {
            ++_threads;
            std::thread(&WorkerPool::Serve, this).detach();
        }
        _changed.notify_all();
    }

    void WaitUntilIdle() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _unfinished == 0; });
    }

private:
    static constexpr int MaxThreads = 4;

    void Serve() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _changed.wait(lock, [this] { return !_queue.empty(); });
            const Action work = std::move(_queue.front());
            _queue.pop_front();
            lock.unlock();
            work();
            lock.lock();
            --_unfinished;
            _changed.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Action> _queue;
    int _threads = 0;
    int _unfinished = 0;
};

WorkerPool& ThePool() {
    static WorkerPool& pool = *new WorkerPool;
    return pool;
}

/// In virtual time, until every open job has finished; at once otherwise.
void AwaitOpenJobs(std::unique_lock<std::mutex>& lock) {
    if (!Time::IsVirtual()) return;
    Inbox& inbox = TheInbox();
    inbox.jobFinished.wait(lock, [&] {
        return std::ranges::all_of(inbox.jobs, [](const auto& entry) { return entry.second.finished; });
    });
}

std::vector<Action> TakeReadyCalls() {
    Inbox& inbox = TheInbox();
    std::unique_lock lock(inbox.mutex);
    AwaitOpenJobs(lock);

    std::vector<Action> ready = std::exchange(inbox.posted, {});
    for (auto& [id, job] : inbox.jobs)
        if (job.finished) ready.push_back(std::move(job.deliver));
    std::erase_if(inbox.jobs, [](const auto& entry) { return entry.second.finished; });
    return ready;
}

} // namespace

void PostToMain(Action call) {
    std::lock_guard lock(TheInbox().mutex);
    TheInbox().posted.push_back(std::move(call));
}

void PostToMain(Owner owner, Action call) {
    PostToMain([owner, call = std::move(call)] {
        if (owner.IsAlive()) call();
    });
}

bool IsMainThread() {
    return std::this_thread::get_id() == mainThread;
}

BackgroundJob::BackgroundJob(Action deliver) {
    Inbox& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    _id = ++inbox.lastJobId;
    inbox.jobs[_id].deliver = std::move(deliver);
}

void BackgroundJob::Finish() const {
    Inbox& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    if (auto job = inbox.jobs.find(_id); job != inbox.jobs.end()) job->second.finished = true;
    inbox.jobFinished.notify_all();
}

Task<> detail::RunOnWorker(Action work) {
    struct Call {
        Action work;
        std::exception_ptr error;
    };
    // The delivery owns the call, so that whatever it captured is destroyed on the main thread.
    const auto call = std::make_shared<Call>(std::move(work));
    const CompletionSource<> done;
    const BackgroundJob job([call, done] { call->error ? done.SetError(call->error) : done.SetResult(); });
    ThePool().Run([job, call = call.get()] {
        try {
            call->work();
        } catch (...) {
            call->error = std::current_exception();
        }
        job.Finish();
    });
    return done.GetTask();
}

void Scheduler::DeliverResults() {
    for (Action& ready : TakeReadyCalls())
        if (const Action call = std::exchange(ready, nullptr)) Log::Guarded(call, "In a posted call");
}

int Scheduler::OpenJobCount() {
    std::lock_guard lock(TheInbox().mutex);
    return int(TheInbox().jobs.size());
}

void Scheduler::AdvanceVirtualTime(double seconds) {
    if (!Time::IsVirtual()) return;
    // A job that is still open, such as one that a delivery has just begun, could otherwise read the clock on
    // either side of the move, as the threads happen to run.
    std::unique_lock lock(TheInbox().mutex);
    AwaitOpenJobs(lock);
    lock.unlock();
    Time::AdvanceVirtual(seconds);
}

void Scheduler::WaitForWorkers() {
    ThePool().WaitUntilIdle();
}

void detail::DropResults() {
    Inbox& inbox = TheInbox();
    // Destroying a delivery can post another, so they go outside the lock, until none is left.
    for (;;) {
        std::unique_lock lock(inbox.mutex);
        const auto jobs = std::exchange(inbox.jobs, {});
        const auto posted = std::exchange(inbox.posted, {});
        lock.unlock();
        if (jobs.empty() && posted.empty()) return;
    }
}

} // namespace pitfold
