#include "game/save/monitoring/SaveGameIndicator.h"

#include "engine/anim/Tween.h"
#include "engine/ui/text/TextLabel.h"
#include "game/save/monitoring/ISaveMonitor.h"

namespace pitfold {

REGISTER_TYPE(SaveGameIndicator);

void SaveGameIndicator::Describe(Fields& fields) {
    fields("_writeCountLabel", _writeCountLabel);
    fields("_icon", _icon);
}

void SaveGameIndicator::Start() {
    if (!_saveMonitor) return SetActive(false);
    _saveMonitor->StatesWriteFinished.Subscribe(this, &SaveGameIndicator::Show);
}

void SaveGameIndicator::Show(int statesWritten) {
    _writeCountLabel->SetText(fmt::to_string(statesWritten));
    _icon->SetActive(true);

    Tween::Kill(_icon);
    _icon->SetLocalScale(0);
    Tween::Scale(_icon, 1, 0.25f).Ease(Ease::OutBack);
    Tween::After(_icon, ShowingTimeSeconds, [icon = _icon] { icon->SetActive(false); });
}

} // namespace pitfold
