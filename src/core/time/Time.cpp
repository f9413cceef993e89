/*
 * Keeps two families of clocks. The frame clocks in `frame` advance in `BeginFrame`, and
 * `BeginFixedStep` pays their game time out in equal steps, so a loop calls `BeginFrame` once,
 * then `BeginFixedStep` and `EndFixedStep` in turn until the former gives false. `Real`, `Passed`
 * and `Foreground` read the system clocks, or the virtual counters after `UseVirtual`. `frame` has
 * neither lock nor atomics, so its callers must share one thread; the other state is atomic or
 * under `backgroundMutex`.
 */
#include "core/time/Time.h"

#include <ctime>

namespace pitfold::Time {
namespace {

constexpr float DefaultFixedDelta = 0.02f;
constexpr float MinFixedDelta = 0.001f;
/// After a hitch the game slows down rather than jumps.
constexpr double MaxFrameSeconds = 0.1;

struct FrameClocks {
    double now = 0;
    double unscaled = 0;
    double unstepped = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    float fixedDelta = DefaultFixedDelta;
    double maxDelta = MaxFrameSeconds;
    int64_t frame = 0;
    bool inFixedStep = false;
};
constinit FrameClocks frame;

// Must hold its value before any code runs, since `startOfProcess` below calls `Real`, which reads
// it while the program still loads.
constinit std::atomic<bool> isVirtual = false;
constinit std::atomic<double> virtualSeconds = 0;
constinit std::atomic<double> virtualAsleep = 0;

constinit std::mutex backgroundMutex;
constinit double backgroundSeconds = 0;
constinit std::optional<double> backgroundSince;

/// The count of the time that passed, asleep or awake.
double SecondsPassed() {
#ifdef CLOCK_BOOTTIME
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reading the clocks once while the program loads makes that moment their zero.
[[maybe_unused]] const double startOfProcess = Real();
[[maybe_unused]] const double passedAtStart = Passed();

} // namespace

float Delta() {
    return frame.inFixedStep ? frame.fixedDelta : frame.delta;
}

float UnscaledDelta() {
    return frame.unscaledDelta;
}

double Now() {
    return frame.now;
}

double Unscaled() {
    return frame.unscaled;
}

int64_t FrameCount() {
    return frame.frame;
}

float Scale() {
    return frame.scale;
}

void SetScale(float scale) {
    if (std::isfinite(scale) && scale >= 0) frame.scale = scale;
}

float FixedDelta() {
    return frame.fixedDelta;
}

void SetFixedDelta(float seconds) {
    // The floor keeps the step above zero: with a step of zero `BeginFixedStep` would be due for
    // ever, and `FixedStepFraction` divides by it.
    if (std::isfinite(seconds)) frame.fixedDelta = std::max(seconds, MinFixedDelta);
}

float MaximumDelta() {
    return float(frame.maxDelta);
}

void SetMaximumDelta(float seconds) {
    if (std::isfinite(seconds)) frame.maxDelta = std::max(seconds, frame.fixedDelta);
}

float FixedStepFraction() {
    return std::clamp(float(frame.unstepped / frame.fixedDelta), 0.0f, 1.0f);
}

double Real() {
    static const auto start = std::chrono::steady_clock::now();
    if (isVirtual) return virtualSeconds;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Passed() {
    static const double start = SecondsPassed();
    if (isVirtual) return virtualSeconds + virtualAsleep;
    return SecondsPassed() - start;
}

double Foreground() {
    std::lock_guard lock(backgroundMutex);
    // While in the background this clock stands at the moment of entry. Away from 10 s to 25 s, it
    // gives 10 throughout; at 30 s it gives 30 - 15 = 15.
    return backgroundSince.value_or(Real()) - backgroundSeconds;
}

void UseVirtual() {
    isVirtual = true;
}

bool IsVirtual() {
    return isVirtual;
}

void AdvanceVirtual(double seconds) {
    if (seconds > 0) virtualSeconds += seconds;
}

void SleepVirtual(double seconds) {
    if (isVirtual && seconds > 0) virtualAsleep += seconds;
}

void BeginFrame(double unscaledDelta) {
    // The cap comes before the scale. A hitch of 0.5 s at scale 2 gives min(0.5, 0.1) * 2 = 0.2 s
    // of game time, ten default steps, while `unscaled` still gains the full 0.5.
    const double gameDelta = std::min(unscaledDelta, frame.maxDelta) * frame.scale;
    ++frame.frame;
    frame.unscaledDelta = float(unscaledDelta);
    frame.unscaled += unscaledDelta;
    frame.delta = float(gameDelta);
    frame.now += gameDelta;
    frame.unstepped += gameDelta;
}

bool BeginFixedStep() {
    frame.inFixedStep = frame.unstepped >= frame.fixedDelta;
    if (frame.inFixedStep) frame.unstepped -= frame.fixedDelta;
    return frame.inFixedStep;
}

void EndFixedStep() {
    frame.inFixedStep = false;
}

void SetInBackground(bool inBackground) {
    std::lock_guard lock(backgroundMutex);
    if (inBackground == backgroundSince.has_value()) return;
    if (backgroundSince) backgroundSeconds += Real() - *backgroundSince;
    backgroundSince = inBackground ? std::optional(Real()) : std::nullopt;
}

void ResetFrameClocks() {
    // Scale, step and cap return to their defaults too; the real, virtual and background clocks
    // are left alone.
    frame = {};
}

} // namespace pitfold::Time
