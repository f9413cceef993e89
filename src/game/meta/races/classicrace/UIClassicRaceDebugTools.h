#pragma once

#include "game/meta/shared/debug/EventDebugLog.h"

namespace pitfold {

class TextLabel;

/// The race screen's panel for testers, which only development builds can open: it wins points, moves the opponents
/// on in time and runs the race out, and says where the race stands.
class UIClassicRaceDebugTools final : public Component {
public:
    void Describe(Fields& fields) override;

    void Debug_Gain1Point() { GainPoints(1); }
    void Debug_Gain5Points() { GainPoints(5); }
    void Debug_Gain10Points() { GainPoints(10); }
    void Debug_Add1MinuteToBots() { MoveBotsOn(1); }
    void Debug_Add1HourToBots() { MoveBotsOn(60); }
    void Debug_Add6HoursToBots() { MoveBotsOn(6 * 60); }
    void Debug_TimeOutEvent();
    /// Opens the race's log overlay, or hides it again.
    void ToggleLog();

private:
    void OnEnable() override;
    void GainPoints(int points);
    void MoveBotsOn(int minutes);
    void ShowInfo();

    Ref<TextLabel> infoLabel;
};

/// The race's log overlay, for developers.
class UIClassicRaceDebug final : public EventDebugLogOf<UIClassicRaceDebug> {
public:
    static constexpr const char* TemplateKey = "screens/races/classic/debug_log";

    UIClassicRaceDebug();
};

} // namespace pitfold
