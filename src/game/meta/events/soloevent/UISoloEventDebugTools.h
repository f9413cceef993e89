#pragma once

#include "core/time/TimeSpan.h"
#include "game/meta/shared/debug/EventDebugLog.h"

namespace pitfold {

class SoloEventManager;
class TextLabel;

/// The event screen's panel for developers, shown in development builds only: points for the entry, time that passes
/// for it, and the whole state in the log.
class UISoloEventDebugTools final : public Component {
public:
    void Describe(Fields& fields) override;

    void Debug_Gain1Point();
    void Debug_Gain5Points();
    void Debug_Gain10Points();
    void Debug_Add1Hour();
    void Debug_Add6Hours();
    void Debug_AddTimeUntilOneMinuteBeforeEventTimesOut();
    void Debug_TimeOutEvent();
    void PrintState();
    /// Opens the event's log overlay, or hides it again.
    void ToggleLog();

    /// As if that much time had passed for the entry: its times move back by it.
    static void MoveEntryTimesBack(SoloEventManager& manager, TimeSpan span);

private:
    void OnEnable() override;
    void GainPoints(int points);
    void MoveTimeOn(TimeSpan span);
    void ShowInfo();

    Ref<TextLabel> infoLabel;
};

/// The solo event's log overlay, for developers.
class UISoloEventDebug final : public EventDebugLogOf<UISoloEventDebug> {
public:
    static constexpr const char* TemplateKey = "screens/soloevent/debug_log";

    UISoloEventDebug();
};

} // namespace pitfold
