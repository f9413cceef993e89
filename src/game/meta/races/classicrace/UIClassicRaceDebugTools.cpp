/*
 * Drives the running race by hand through its manager, for tests. The buttons for points and for
 * time each pass their amount to one shared method, and the label is then rewritten from the
 * manager's own description. The manager is fetched anew on each press, and without one the label
 * reads "No race". The log overlay is a type of its own that ties the shared event log to the
 * race's log tag.
 */
#include "game/meta/races/classicrace/UIClassicRaceDebugTools.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"

namespace pitfold {

REGISTER_TYPE(UIClassicRaceDebugTools);
REGISTER_HANDLER(UIClassicRaceDebugTools, Debug_Gain1Point);
REGISTER_HANDLER(UIClassicRaceDebugTools, Debug_Gain5Points);
REGISTER_HANDLER(UIClassicRaceDebugTools, Debug_Gain10Points);
REGISTER_HANDLER(UIClassicRaceDebugTools, Debug_Add1MinuteToBots);
REGISTER_HANDLER(UIClassicRaceDebugTools, Debug_Add1HourToBots);
REGISTER_HANDLER(UIClassicRaceDebugTools, Debug_Add6HoursToBots);
REGISTER_HANDLER(UIClassicRaceDebugTools, Debug_TimeOutEvent);
REGISTER_HANDLER(UIClassicRaceDebugTools, ToggleLog);

void UIClassicRaceDebugTools::Describe(Fields& fields) {
    fields("infoLabel", infoLabel);
}

void UIClassicRaceDebugTools::OnEnable() {
    ShowInfo();
}

void UIClassicRaceDebugTools::ShowInfo() {
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    infoLabel->SetText(manager ? manager->DebugDescribe() : std::string("No race"));
}

void UIClassicRaceDebugTools::GainPoints(int points) {
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    // Points go only to a race that is joined and not finished. Otherwise the press does nothing,
    // and the label stays as it is.
    if (!manager || !manager->IsParticipating() || manager->CurrentEntryIsFinished()) return;
    // As won levels would: the standings, the end of the race and the screen follow.
    manager->OnLevelWonIncreasePoints(points, [manager] {
        if (manager) manager->UpdateAndDisplayProgression();
    });
    // Follows the call directly and doesn't wait for the callback above, so the label tells how
    // the race stands at this moment.
    ShowInfo();
}

// Takes minutes, so the button for six hours passes 360. The label is rewritten even when there is
// no manager to move anything.
void UIClassicRaceDebugTools::MoveBotsOn(int minutes) {
    if (const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager()) manager->DebugFastForwardBots(minutes);
    ShowInfo();
}

void UIClassicRaceDebugTools::Debug_TimeOutEvent() {
    if (const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager()) manager->DebugTimeOut();
    ShowInfo();
}

void UIClassicRaceDebugTools::ToggleLog() {
    UIClassicRaceDebug::OpenOrToggle();
}

REGISTER_TYPE(UIClassicRaceDebug);

UIClassicRaceDebug::UIClassicRaceDebug() : EventDebugLogOf(ClassicRaceManager::LogTag) {}

} // namespace pitfold
