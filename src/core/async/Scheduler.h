#pragma once

/// What the frame loop calls to resume waiting work. Game code uses `Wait.h` and `Workers.h` instead.
namespace pitfold::Scheduler {

/// Runs posted calls and the deliveries of finished background jobs.
void DeliverResults();
/// Resumes whatever waited for this frame, for a time that has come or for a condition that now holds.
void ResumeFrameWaits();
void ResumeFixedStepWaits();
void ResumeEndOfFrameWaits();

int OpenJobCount();
/// In virtual time, waits until every open job has finished and then moves the clock on, so that work on other
/// threads sees the time at which it began, however the threads are scheduled. Does nothing in real time.
void AdvanceVirtualTime(double seconds);
/// Blocks until the workers have nothing left to do; their results are still delivered at the next frame. A driver in
/// virtual time calls it before it answers, so that whatever a frame handed to a worker, such as a file write, is
/// done by then.
void WaitForWorkers();
/// Waits for the workers, then drops every coroutine, wait and undelivered result without resuming any.
void Shutdown();

} // namespace pitfold::Scheduler
