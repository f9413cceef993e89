/*
 * Lets a developer move the running flash event entry on in time, and shows the result. The time
 * handlers work out a number of minutes and hand it to MoveTimeOn, which shifts the entry's own
 * times back instead of changing the clock, then redraws the label. RunningEntry guards that path,
 * while the two print handlers need only a manager.
 */
#include "game/meta/events/flashevent/UIFlashEventDebugTools.h"

#include <cmath>

#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventServices.h"

namespace pitfold {
namespace {

constexpr const char* Prefix = FlashEventManager::DEBUG_PREFIX;

// Gives the manager only while an entry is joined and not finished, and otherwise null with a
// warning logged, so callers just stop on null.
Ref<FlashEventManager> RunningEntry() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!manager || !manager->IsParticipating() || manager->CurrentEntryIsFinished()) {
        Log::Warning("{}Debug: there is no running entry to change.", Prefix);
        return nullptr;
    }
    return manager;
}

} // namespace

REGISTER_TYPE(UIFlashEventDebugTools);
REGISTER_HANDLER(UIFlashEventDebugTools, Debug_Add1Hour);
REGISTER_HANDLER(UIFlashEventDebugTools, Debug_Add6Hours);
REGISTER_HANDLER(UIFlashEventDebugTools, Debug_AddTimeUntilOneMinuteBeforeEventTimesOut);
REGISTER_HANDLER(UIFlashEventDebugTools, Debug_AddTimeUntilOneMinuteBeforeDuelTimesOut);
REGISTER_HANDLER(UIFlashEventDebugTools, Debug_TimeOutEvent);
REGISTER_HANDLER(UIFlashEventDebugTools, PrintConfig);
REGISTER_HANDLER(UIFlashEventDebugTools, PrintState);
REGISTER_HANDLER(UIFlashEventDebugTools, ToggleLog);

void UIFlashEventDebugTools::Describe(Fields& fields) {
    fields("infoLabel", infoLabel);
}

void UIFlashEventDebugTools::OnEnable() {
    ShowInfo();
}

// With 90.5 minutes left, rounding down gives 90 and rounding up 91. An end already past gives
// zero or a negative number, which callers must handle.
int UIFlashEventDebugTools::MinutesUntil(DateTime end, bool roundUp) {
    const double minutes = (end - FlashEventServices::ServerTime()).TotalMinutes();
    return int(roundUp ? std::ceil(minutes) : std::floor(minutes));
}

void UIFlashEventDebugTools::Debug_Add1Hour() {
    MoveTimeOn(60);
}

void UIFlashEventDebugTools::Debug_Add6Hours() {
    MoveTimeOn(6 * 60);
}

void UIFlashEventDebugTools::Debug_AddTimeUntilOneMinuteBeforeEventTimesOut() {
    if (const Ref<FlashEventManager> manager = RunningEntry())
        MoveTimeOn(MinutesUntil(manager->CurrentEntryEndTimeUtc(), false) - 1);
}

void UIFlashEventDebugTools::Debug_AddTimeUntilOneMinuteBeforeDuelTimesOut() {
    const Ref<FlashEventManager> manager = RunningEntry();
    if (!manager) return;
    if (!manager->CurrentEntryIsParticipatingInDuel() || manager->CurrentEntryCurrentDuelIsFinished())
        return Log::Warning("{}Debug: no duel is running.", Prefix);
    // Rounding down before taking one off leaves at least a minute: 10.5 minutes left moves 9 and
    // leaves 1.5.
    MoveTimeOn(MinutesUntil(manager->CurrentEntryCurrentDuelEndTime(), false) - 1);
}

void UIFlashEventDebugTools::Debug_TimeOutEvent() {
    // Rounding up makes the move reach or pass the end: 0.2 minutes left moves a whole minute.
    if (const Ref<FlashEventManager> manager = RunningEntry())
        MoveTimeOn(MinutesUntil(manager->CurrentEntryEndTimeUtc(), true));
}

void UIFlashEventDebugTools::MoveTimeOn(int minutes) {
    const Ref<FlashEventManager> manager = RunningEntry();
    if (!manager) return;
    // With less than two minutes left, the handlers that stop a minute before an end arrive here
    // with zero or less, and nothing is moved.
    if (minutes <= 0) return Log::Warning("{}Debug: the entry is already that far on.", Prefix);
    manager->MoveEntryTimesBack(minutes);
    ShowInfo();
}

void UIFlashEventDebugTools::PrintConfig() {
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager())
        Log::Info("{}{}", Prefix, ToJson(manager->Config()).Dump(true));
}

void UIFlashEventDebugTools::PrintState() {
    if (const Ref<FlashEventManager> manager = FlashEventServices::Manager())
        Log::Info("{}{}", Prefix, ToJson(manager->State()).Dump(true));
}

void UIFlashEventDebugTools::ToggleLog() {
    UIFlashEventDebug::OpenOrToggle();
}

// Runs on enable and after each successful move, so the minutes shown do not count down by
// themselves.
void UIFlashEventDebugTools::ShowInfo() {
    const Ref<FlashEventManager> manager = FlashEventServices::Manager();
    if (!infoLabel || !manager) return;
    if (!manager->IsParticipating()) return infoLabel->SetPlainText("Not joined");
    // An end 30 seconds ago rounds down to -1, which is shown as 0.
    std::string text = fmt::format("Entry: {} min left", std::max(0, MinutesUntil(manager->CurrentEntryEndTimeUtc(), false)));
    if (manager->CurrentEntryIsParticipatingInDuel() && !manager->CurrentEntryCurrentDuelIsFinished())
        text += fmt::format(" · duel: {} min, {} to {}", std::max(0, MinutesUntil(manager->CurrentEntryCurrentDuelEndTime(), false)),
                            manager->CurrentEntryCurrentDuelPlayerScore(), manager->GetBotScore());
    infoLabel->SetPlainText(text);
}

REGISTER_TYPE(UIFlashEventDebug);

UIFlashEventDebug::UIFlashEventDebug() : EventDebugLogOf(Prefix) {}

} // namespace pitfold
