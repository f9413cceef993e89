/*
 * Lets a tester drive the climb by hand: its handlers feed made-up level results to the manager or
 * move the end of the event, then redraw. Apart from ToggleLog, the handlers end in Redisplay,
 * which writes the manager's description to the label and has an active climb screen catch up. The
 * manager is fetched anew on each call and may be absent, in which case nothing is simulated and
 * the label says so.
 */
#include "game/meta/races/solorace/UIRaceSoloDebugTools.h"

#include "core/Log.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/RaceSoloServices.h"
#include "game/meta/races/solorace/UIRaceSoloScreen.h"

namespace pitfold {

REGISTER_TYPE(UIRaceSoloDebugTools);
REGISTER_HANDLER(UIRaceSoloDebugTools, SimulateWon1Level);
REGISTER_HANDLER(UIRaceSoloDebugTools, SimulateWon5Levels);
REGISTER_HANDLER(UIRaceSoloDebugTools, SimulateWon10Levels);
REGISTER_HANDLER(UIRaceSoloDebugTools, SimulateLost1Level);
REGISTER_HANDLER(UIRaceSoloDebugTools, SimulateLost5Levels);
REGISTER_HANDLER(UIRaceSoloDebugTools, SimulateLost10Levels);
REGISTER_HANDLER(UIRaceSoloDebugTools, SimulateQuit1Level);
REGISTER_HANDLER(UIRaceSoloDebugTools, SimulateQuit5Levels);
REGISTER_HANDLER(UIRaceSoloDebugTools, SimulateQuit10Levels);
REGISTER_HANDLER(UIRaceSoloDebugTools, Debug_Add1Hour);
REGISTER_HANDLER(UIRaceSoloDebugTools, Debug_Add6Hours);
REGISTER_HANDLER(UIRaceSoloDebugTools, Debug_AddTimeUntilOneMinuteBeforeEventTimesOut);
REGISTER_HANDLER(UIRaceSoloDebugTools, Debug_TimeOutEvent);
REGISTER_HANDLER(UIRaceSoloDebugTools, PrintState);
REGISTER_HANDLER(UIRaceSoloDebugTools, ToggleLog);

void UIRaceSoloDebugTools::Describe(Fields& fields) {
    fields("infoLabel", infoLabel);
}

void UIRaceSoloDebugTools::OnEnable() {
    Redisplay();
}

void UIRaceSoloDebugTools::Redisplay() {
    const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
    infoLabel->SetText(manager ? manager->DebugDescribe() : std::string("No climb"));
    // The screen digs through what the simulated levels did, as it would after real ones.
    if (const Ref<UIRaceSoloScreen> screen = RaceSoloServices::Screen(); screen && manager && screen->IsActive())
        screen->UpdateStateAndDisplayWithAnimation(*manager);
}

// Reports the levels to the manager one by one, through the calls named for each outcome, and
// redraws once after the last. Ten wins are thus ten OnLevelWon calls but a single update of the
// screen.
void UIRaceSoloDebugTools::SimulateLevels(Outcome outcome, int count) {
    const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
    if (!manager) return;
    for (int level = 0; level < count; ++level) {
        switch (outcome) {
        case Won: manager->OnLevelWon(); break;
        case Lost: manager->OnLevelLost(); break;
        case Quit: manager->OnLevelQuit(); break;
        }
    }
    Redisplay();
}

void UIRaceSoloDebugTools::BringEndNearer(int hours) {
    if (const Ref<RaceSoloManager> manager = RaceSoloServices::Manager())
        manager->DebugBringEndNearer(TimeSpan::FromHours(hours));
    Redisplay();
}

// Sets the end outright instead of shifting it: at a server time of 12:00 the event ends at 12:01,
// wherever its end was before. BringEndNearer, by contrast, passes on an amount of time.
void UIRaceSoloDebugTools::Debug_AddTimeUntilOneMinuteBeforeEventTimesOut() {
    if (const Ref<RaceSoloManager> manager = RaceSoloServices::Manager())
        manager->DebugSetEndTime(RaceSoloServices::ServerTime() + TimeSpan::FromMinutes(1));
    Redisplay();
}

// The end becomes the present server time. The screen offers its X on a finished climb only while
// the time is strictly before the end, so an end equal to now already counts as past there.
void UIRaceSoloDebugTools::Debug_TimeOutEvent() {
    if (const Ref<RaceSoloManager> manager = RaceSoloServices::Manager())
        manager->DebugSetEndTime(RaceSoloServices::ServerTime());
    Redisplay();
}

void UIRaceSoloDebugTools::PrintState() {
    const Ref<RaceSoloManager> manager = RaceSoloServices::Manager();
    // A manager can be there without a current entry, so both are checked before the contents are
    // written out.
    if (manager && manager->CurrentEntry())
        Log::Info("{}{}", RaceSoloManager::DEBUG_PREFIX, manager->CurrentEntry()->ContentsToString("  "));
    Redisplay();
}

void UIRaceSoloDebugTools::ToggleLog() {
    UIRaceSoloDebug::OpenOrToggle();
}

REGISTER_TYPE(UIRaceSoloDebug);

// The same prefix that PrintState puts before its line in the log.
UIRaceSoloDebug::UIRaceSoloDebug() : EventDebugLogOf(RaceSoloManager::DEBUG_PREFIX) {}

} // namespace pitfold
