#pragma once

#include "core/time/DateTime.h"
#include "game/meta/shared/debug/EventDebugLog.h"

namespace pitfold {

class FlashEventManager;
class TextLabel;

/// The progression screen's panel for developers, shown in development builds only: time that passes for the entry
/// and its duel, and the configuration and the state in the log.
class UIFlashEventDebugTools final : public Component {
public:
    void Describe(Fields& fields) override;

    void Debug_Add1Hour();
    void Debug_Add6Hours();
    void Debug_AddTimeUntilOneMinuteBeforeEventTimesOut();
    void Debug_AddTimeUntilOneMinuteBeforeDuelTimesOut();
    void Debug_TimeOutEvent();
    void PrintConfig();
    void PrintState();
    /// Opens the event's log overlay, or hides it again.
    void ToggleLog();

    /// Whole minutes from now until `end`, rounded up so that moving them on reaches it.
    static int MinutesUntil(DateTime end, bool roundUp);

private:
    void OnEnable() override;
    void MoveTimeOn(int minutes);
    void ShowInfo();

    Ref<TextLabel> infoLabel;
};

/// The flash event's log overlay, for developers.
class UIFlashEventDebug final : public EventDebugLogOf<UIFlashEventDebug> {
public:
    static constexpr const char* TemplateKey = "screens/flashevent/debug_log";

    UIFlashEventDebug();
};

} // namespace pitfold
