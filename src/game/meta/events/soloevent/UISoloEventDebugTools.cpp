/*
 * Lets a developer push the current solo event entry along by hand, by adding points or letting
 * time pass, and shows the outcome in one label. The point and time handlers end in GainPoints and
 * MoveTimeOn, which refuse when nobody is participating, change the manager directly, log the
 * result and rewrite the label. No clock is touched: the entry's own times are moved into the
 * past, so the distance to the server time shrinks. The label is written on enable and after a
 * successful change, so it does not count down by itself.
 */
#include "game/meta/events/soloevent/UISoloEventDebugTools.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/meta/events/soloevent/UISoloEventScreen.h"

namespace pitfold {
namespace {

constexpr TimeSpan OneMinute = TimeSpan::FromTicks(TimeSpan::TicksPerMinute);

// Null stands for both a missing manager and a player who has not joined. The warning is logged
// here, so callers just return.
Ref<SoloEventManager> RunningEntry() {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    if (!manager || !manager->IsParticipating()) {
        SoloEventLog::LogWarning("Debug: there is no entry to change.");
        return nullptr;
    }
    return manager;
}

// Negative once the end has passed by the server's clock; ShowInfo shows that as 0 and MoveTimeOn
// refuses it.
TimeSpan TimeLeft(const SoloEventManager& manager) {
    return manager.CurrentEndTimeUtc() - SoloEventServices::ServerTime();
}

} // namespace

REGISTER_TYPE(UISoloEventDebugTools);
REGISTER_HANDLER(UISoloEventDebugTools, Debug_Gain1Point);
REGISTER_HANDLER(UISoloEventDebugTools, Debug_Gain5Points);
REGISTER_HANDLER(UISoloEventDebugTools, Debug_Gain10Points);
REGISTER_HANDLER(UISoloEventDebugTools, Debug_Add1Hour);
REGISTER_HANDLER(UISoloEventDebugTools, Debug_Add6Hours);
REGISTER_HANDLER(UISoloEventDebugTools, Debug_AddTimeUntilOneMinuteBeforeEventTimesOut);
REGISTER_HANDLER(UISoloEventDebugTools, Debug_TimeOutEvent);
REGISTER_HANDLER(UISoloEventDebugTools, PrintState);
REGISTER_HANDLER(UISoloEventDebugTools, ToggleLog);

void UISoloEventDebugTools::Describe(Fields& fields) {
    fields("infoLabel", infoLabel);
}

void UISoloEventDebugTools::OnEnable() {
    ShowInfo();
}

void UISoloEventDebugTools::Debug_Gain1Point() {
    GainPoints(1);
}

void UISoloEventDebugTools::Debug_Gain5Points() {
    GainPoints(5);
}

void UISoloEventDebugTools::Debug_Gain10Points() {
    GainPoints(10);
}

void UISoloEventDebugTools::GainPoints(int points) {
    const Ref<SoloEventManager> manager = RunningEntry();
    if (!manager) return;
    // As a won level would: a finished entry takes no more.
    if (manager->CurrentIsEventFinished()) return SoloEventLog::LogWarning("Debug: the entry is over.");
    manager->IncreaseScore(points);
    SoloEventLog::Log(fmt::format("Debug: gained {} points, now {}.", points, manager->CurrentLocalPlayerScore()));
    // The screen draws from a snapshot of its own, so an existing one is handed the new state; the
    // score changes with or without it.
    if (const Ref<UISoloEventScreen> screen = SoloEventServices::Screen())
        screen->UpdateStateAndDisplay(*manager->State());
    ShowInfo();
}

void UISoloEventDebugTools::Debug_Add1Hour() {
    MoveTimeOn(TimeSpan::FromHours(1));
}

void UISoloEventDebugTools::Debug_Add6Hours() {
    MoveTimeOn(TimeSpan::FromHours(6));
}

void UISoloEventDebugTools::Debug_AddTimeUntilOneMinuteBeforeEventTimesOut() {
    // With 45 minutes left the entry moves 44 minutes on. With a minute or less left the span is
    // zero or negative, and MoveTimeOn only warns.
    if (const Ref<SoloEventManager> manager = RunningEntry()) MoveTimeOn(TimeLeft(*manager) - OneMinute);
}

void UISoloEventDebugTools::Debug_TimeOutEvent() {
    // The span is the whole time left, so the end lands on the server time read here.
    if (const Ref<SoloEventManager> manager = RunningEntry()) MoveTimeOn(TimeLeft(*manager));
}

void UISoloEventDebugTools::MoveTimeOn(TimeSpan span) {
    const Ref<SoloEventManager> manager = RunningEntry();
    if (!manager) return;
    // Subtracting a negative span would push the times into the future and give the entry more
    // time.
    if (span <= TimeSpan::Zero()) return SoloEventLog::LogWarning("Debug: the entry is already that far on.");
    MoveEntryTimesBack(*manager, span);
    SoloEventLog::Log(fmt::format("Debug: moved {} minutes on; the entry ends at {}.", int(span.TotalMinutes()),
                                  manager->CurrentEndTimeUtc().ToString()));
    ShowInfo();
}

void UISoloEventDebugTools::MoveEntryTimesBack(SoloEventManager& manager, TimeSpan span) {
    // The manager notices an end that has passed at its next frame, as it would with the real clock.
    manager.SetCurrentStartTimeUtc(manager.CurrentStartTimeUtc() - span);
    // The three times move by the same span, so the entry keeps its length and the join keeps its
    // place within it.
    manager.SetCurrentJoinTimeUtc(manager.CurrentJoinTimeUtc() - span);
    manager.SetCurrentEndTimeUtc(manager.CurrentEndTimeUtc() - span);
}

void UISoloEventDebugTools::PrintState() {
    if (const Ref<SoloEventManager> manager = SoloEventServices::Manager())
        SoloEventLog::Log(manager->StateToStringFull());
}

void UISoloEventDebugTools::ToggleLog() {
    UISoloEventDebug::OpenOrToggle();
}

void UISoloEventDebugTools::ShowInfo() {
    const Ref<SoloEventManager> manager = SoloEventServices::Manager();
    if (!infoLabel || !manager) return;
    if (!manager->IsParticipating()) return infoLabel->SetPlainText("Not joined");
    const TimeSpan left = TimeLeft(*manager);
    // The cast drops the fraction: 90 seconds left reads as 1 minute.
    infoLabel->SetPlainText(fmt::format("Score {} · {} min left", manager->CurrentLocalPlayerScore(),
                                        std::max(0, int(left.TotalMinutes()))));
}

REGISTER_TYPE(UISoloEventDebug);

UISoloEventDebug::UISoloEventDebug() : EventDebugLogOf(SoloEventLog::Prefix) {}

} // namespace pitfold
