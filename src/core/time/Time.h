#pragma once

#include <cstdint>

/// Elapsed time, in seconds. The calendar is `Clock`.
namespace pitfold::Time {

/// Game time since the last frame; inside a fixed step, the step.
float Delta();
float UnscaledDelta();
/// Game time and unscaled time at the start of this frame.
double Now();
double Unscaled();
int64_t FrameCount();

float Scale();
void SetScale(float scale);
float FixedDelta();
void SetFixedDelta(float seconds);
/// The most game time that one frame may take.
float MaximumDelta();
void SetMaximumDelta(float seconds);
/// How far this frame lies between the last fixed step and the next, from 0 to 1.
float FixedStepFraction();

/// Since the process started, with and without the time spent in the background. Safe on any thread.
double Real();
double Foreground();
/// Since the process started, the time that the device spent asleep included, which `Real` leaves out: the time that
/// the calendar saw pass, had nobody moved it. Safe on any thread.
double Passed();

/// From now on real time stands still unless `AdvanceVirtual` moves it, and every other clock follows.
void UseVirtual();
bool IsVirtual();
void AdvanceVirtual(double seconds);
/// In virtual time, the device sleeps for that long: the calendar and `Passed` move on, while `Real` stands still.
void SleepVirtual(double seconds);

/// For the frame loop.
void BeginFrame(double unscaledDelta);
/// True if a fixed step is due, which then lasts until `EndFixedStep`.
bool BeginFixedStep();
void EndFixedStep();
void SetInBackground(bool inBackground);
void ResetFrameClocks();

} // namespace pitfold::Time
