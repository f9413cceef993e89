/*
 * Pops up an icon with the number of states written when the monitor reports a finished batch, and
 * holds the monitor that it listens to. Set has to come before Start, which switches the component
 * off when it finds no monitor.
 */
#include "game/save/monitoring/SaveGameIndicator.h"

#include "engine/anim/Tween.h"
#include "engine/ui/text/TextLabel.h"
#include "game/save/monitoring/ISaveMonitor.h"
#include "game/save/monitoring/ShownSaveMonitor.h"

namespace pitfold {

namespace {

std::shared_ptr<ISaveMonitor> shown;

} // namespace

void ShownSaveMonitor::Set(std::shared_ptr<ISaveMonitor> monitor) {
    shown = std::move(monitor);
}

const std::shared_ptr<ISaveMonitor>& ShownSaveMonitor::Get() {
    return shown;
}

REGISTER_TYPE(SaveGameIndicator);

void SaveGameIndicator::Describe(Fields& fields) {
    fields("_writeCountLabel", _writeCountLabel);
    fields("_icon", _icon);
}

void SaveGameIndicator::Start() {
    const std::shared_ptr<ISaveMonitor>& monitor = ShownSaveMonitor::Get();
    if (!monitor) return SetActive(false);
    monitor->StatesWriteFinished.Subscribe(this, &SaveGameIndicator::Show);
}

void SaveGameIndicator::Show(int statesWritten) {
    _writeCountLabel->SetText(fmt::to_string(statesWritten));
    _icon->SetActive(true);

    // Ends what an earlier showing left running before a new one begins: after saves at 0 s and 2
    // s, the hiding due from the first would otherwise come at 3 s, only one second into the
    // second showing.
    Tween::Kill(_icon);
    _icon->SetLocalScale(0);
    Tween::Scale(_icon, 1, 0.25f).Ease(Ease::OutBack);
    // Captures the icon itself and not the component, so the callback does not depend on this
    // object.
    Tween::After(_icon, ShowingTimeSeconds, [icon = _icon] { icon->SetActive(false); });
}

} // namespace pitfold
