#pragma once

#include "game/meta/shared/debug/EventDebugLog.h"

namespace pitfold {

class TextLabel;

/// The climb screen's panel for testers, which only development builds can open: it plays won, lost and quit
/// levels, brings the end of the window nearer, and says where the climb stands.
class UIRaceSoloDebugTools final : public Component {
public:
    void Describe(Fields& fields) override;

    void SimulateWon1Level() { SimulateLevels(Won, 1); }
    void SimulateWon5Levels() { SimulateLevels(Won, 5); }
    void SimulateWon10Levels() { SimulateLevels(Won, 10); }
    void SimulateLost1Level() { SimulateLevels(Lost, 1); }
    void SimulateLost5Levels() { SimulateLevels(Lost, 5); }
    void SimulateLost10Levels() { SimulateLevels(Lost, 10); }
    void SimulateQuit1Level() { SimulateLevels(Quit, 1); }
    void SimulateQuit5Levels() { SimulateLevels(Quit, 5); }
    void SimulateQuit10Levels() { SimulateLevels(Quit, 10); }
    void Debug_Add1Hour() { BringEndNearer(1); }
    void Debug_Add6Hours() { BringEndNearer(6); }
    void Debug_AddTimeUntilOneMinuteBeforeEventTimesOut();
    void Debug_TimeOutEvent();
    void PrintState();
    /// Opens the climb's log overlay, or hides it again.
    void ToggleLog();

private:
    enum Outcome { Won, Lost, Quit };

    void OnEnable() override;
    void SimulateLevels(Outcome outcome, int count);
    void BringEndNearer(int hours);
    void Redisplay();

    Ref<TextLabel> infoLabel;
};

/// The climb's log overlay, for developers.
class UIRaceSoloDebug final : public EventDebugLogOf<UIRaceSoloDebug> {
public:
    static constexpr const char* TemplateKey = "screens/racesolo/debug_log";

    UIRaceSoloDebug();
};

} // namespace pitfold
