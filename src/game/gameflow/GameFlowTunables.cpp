/*
 * Pairs each remote value, declared under Remote with its key and default, with a getter that
 * chooses between it and a local parameter. Plain values go through Select, JSON texts through
 * SelectDocument. The Remote functions hand out the observable itself; the getters return a copy
 * of the value at the time of the call.
 */
#include "game/gameflow/GameFlowTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::GameFlowTunables {

Observable<bool>& Remote::PersistentMainScene() {
    return DVR::Bool("PERSISTENT_MAIN_SCENE", false);
}
Observable<std::string>& Remote::PopupManagerConfig() {
    return DVR::Document("POPUP_MANAGER_CONFIG");
}
Observable<std::string>& Remote::PopupManagerPopupConfig() {
    return DVR::Document("POPUP_MANAGER_POPUP_CONFIG");
}
Observable<std::string>& Remote::PopupManagerSchedule() {
    return DVR::Document("POPUP_MANAGER_SCHEDULE");
}
Observable<int>& Remote::PopupManagerViewCounterResetHour() {
    // The default is the hour 8, so the view counters have an hour to start again even where no
    // remote value is set.
    return DVR::Int("POPUP_MANAGER_VIEW_COUNTER_RESET_HOUR", 8);
}
Observable<std::string>& Remote::UpdatePromptConfig() {
    return DVR::Document("UPDATE_PROMPT_CONFIG");
}
Observable<std::string>& Remote::ExtraTimePrice() {
    return DVR::Document("EXTRA_TIME_PRICE");
}

using namespace tunables;

// GameLoadingModule::Reload asks this on each reload: when false, the scene "Game" is unloaded
// along with "Gameplay".
bool PersistentMainScene(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->persistent_main_scene, Remote::PersistentMainScene());
}

std::string PopupManagerConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->PopupManagerConfig, Remote::PopupManagerConfig());
}

std::string PopupManagerSchedule(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->PopupManagerSchedule, Remote::PopupManagerSchedule());
}

std::string PopupManagerPopupConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->PopupManagerPopupConfig, Remote::PopupManagerPopupConfig());
}

int PopupManagerViewCounterResetHour(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->PopupManagerViewCounterResetHour,
                  Remote::PopupManagerViewCounterResetHour());
}

std::string UpdatePromptConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->updatePromptConfig, Remote::UpdatePromptConfig());
}

// Takes no local parameter: the list is found by its key alone, so the text here must stay equal
// to the key in Remote::ExtraTimePrice.
std::vector<int> ExtraTimePrice(const ABTestManager&) {
    return ReadArray<int>("EXTRA_TIME_PRICE");
}

} // namespace pitfold::GameFlowTunables
